// ostrelplain, ostrelfast: Dhrystone 2.1. Calibrates the number of runs until a pass lasts
// more than 5 seconds, prints the final values with their verdicts and, when the last pass
// lasted at least 2 seconds, reports it and appends it to Dhry.txt.
#include "dhry_calibration.h"
#include "dhrystone_2_1.h"

#include "clock_seconds.h"
#include "frame.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// These six values outlive the loop in main on purpose of order: each pass overwrites the two
// clock readings and user_time, so after the loop they describe the last pass. The three figures
// stay zero until main gets past the 2-second check.
double begin_time;
double end_time;
double user_time;
double microseconds;
double dhrystones_per_second;
double vax_mips;

// The register option line that main formats has 34 characters, so 35 leaves exactly one place for
// the terminator; a longer text would be cut by snprintf unless this grows with it.
constexpr int REGISTER_OPTION_ROOM = 35;
char register_option_text[REGISTER_OPTION_ROOM];

// Both answers are six characters wide, padded with blanks, so the value printed after them starts
// in the same column whichever one is chosen. A WRONG is only printed: it neither stops the run
// nor changes the exit code.
const char* verdict(bool ok)
{
    return ok ? "O.K.  " : "WRONG ";
}

// Compares the characters, not the pointers, so both texts must be terminated.
bool same_text(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Pointers are printed whole, as signed decimal integers of the pointer's width.
std::intptr_t address_of(const dhry_record* p)
{
    // The integer type matches the PRIdPTR format used by the callers. Being signed, it shows an
    // address with the top bit set as a negative number.
    return reinterpret_cast<std::intptr_t>(p);
}

// The final values on the screen: two items to a line where the first ends in blanks.
void print_final_values(const dhry_2_1_locals& l, std::int32_t run_count)
{
    // Ptr_Comp and Discr sit directly in the record, the other fields under part. Both record
    // pointers must be valid here, which is why main leaves early when set_up_records fails.
    const auto& first = Ptr_Glob->part;
    const auto& next = Next_Ptr_Glob->part;
    std::printf("\n");
    std::printf("Final values (* implementation-dependent):\n");
    std::printf("\n");
    std::printf("Int_Glob:      %s%d  ", verdict(Int_Glob == 5), Int_Glob);
    std::printf("Bool_Glob:     %s%d\n", verdict(Bool_Glob == 1), Bool_Glob);
    std::printf("Ch_1_Glob:     %s%c  ", verdict(Ch_1_Glob == 'A'), Ch_1_Glob);
    std::printf("Ch_2_Glob:     %s%c\n", verdict(Ch_2_Glob == 'B'), Ch_2_Glob);
    std::printf("Arr_1_Glob[8]: %s%d  ", verdict(Arr_1_Glob[8] == 7), Arr_1_Glob[8]);
    // The cell is set to 10 before each pass and counts the runs, so a pass of 10000 runs must
    // leave 10010. The sum cannot overflow, because the run count is held at INT32_MAX - 10 or
    // less.
    std::printf("Arr_2_Glob8/7: %s%10d\n", verdict(Arr_2_Glob[8][7] == run_count + 10), Arr_2_Glob[8][7]);
    std::printf("Ptr_Glob->            ");
    // Addresses depend on the machine and the allocation, so there is no expected value to judge
    // them by.
    std::printf("  Ptr_Comp:       *    %" PRIdPTR "\n", address_of(Ptr_Glob->Ptr_Comp));
    std::printf("  Discr:       %s%d  ", verdict(Ptr_Glob->Discr == ident_1), Ptr_Glob->Discr);
    std::printf("Enum_Comp:     %s%d\n", verdict(first.Enum_Comp == ident_3), first.Enum_Comp);
    std::printf("  Int_Comp:    %s%d ", verdict(first.Int_Comp == 17), first.Int_Comp);
    std::printf("Str_Comp:      %s%s\n", verdict(same_text(first.Str_Comp, "DHRYSTONE PROGRAM, SOME STRING")),
                first.Str_Comp);
    std::printf("Next_Ptr_Glob->       ");
    std::printf("  Ptr_Comp:       *    %" PRIdPTR " same as above\n", address_of(Next_Ptr_Glob->Ptr_Comp));
    std::printf("  Discr:       %s%d  ", verdict(Next_Ptr_Glob->Discr == ident_1), Next_Ptr_Glob->Discr);
    std::printf("Enum_Comp:     %s%d\n", verdict(next.Enum_Comp == ident_2), next.Enum_Comp);
    std::printf("  Int_Comp:    %s%d ", verdict(next.Int_Comp == 18), next.Int_Comp);
    std::printf("Str_Comp:      %s%s\n", verdict(same_text(next.Str_Comp, "DHRYSTONE PROGRAM, SOME STRING")),
                next.Str_Comp);
    std::printf("Int_1_Loc:     %s%d  ", verdict(l.Int_1_Loc == 5), l.Int_1_Loc);
    std::printf("Int_2_Loc:     %s%d\n", verdict(l.Int_2_Loc == 13), l.Int_2_Loc);
    std::printf("Int_3_Loc:     %s%d  ", verdict(l.Int_3_Loc == 7), l.Int_3_Loc);
    std::printf("Enum_Loc:      %s%d\n", verdict(l.Enum_Loc == ident_2), l.Enum_Loc);
    std::printf("Str_1_Loc:                             %s%s\n",
                verdict(same_text(l.Str_1_Loc, "DHRYSTONE PROGRAM, 1'ST STRING")), l.Str_1_Loc);
    std::printf("Str_2_Loc:                             %s%s\n",
                verdict(same_text(l.Str_2_Loc, "DHRYSTONE PROGRAM, 2'ND STRING")), l.Str_2_Loc);
    std::printf("\n");
}

// The final values in the results file: one item to a line.
void write_final_values(std::FILE* file, const dhry_2_1_locals& l, std::int32_t run_count)
{
    // The expected values are written out here a second time, so a change to a check in
    // print_final_values has to be made here as well, or screen and file will disagree.
    const auto& first = Ptr_Glob->part;
    const auto& next = Next_Ptr_Glob->part;
    std::fprintf(file, "Final values         (* implementation-dependent):\n");
    std::fprintf(file, "\n");
    std::fprintf(file, "Int_Glob:      %s%d\n", verdict(Int_Glob == 5), Int_Glob);
    std::fprintf(file, "Bool_Glob:     %s%d\n", verdict(Bool_Glob == 1), Bool_Glob);
    std::fprintf(file, "Ch_1_Glob:     %s%c\n", verdict(Ch_1_Glob == 'A'), Ch_1_Glob);
    std::fprintf(file, "Ch_2_Glob:     %s%c\n", verdict(Ch_2_Glob == 'B'), Ch_2_Glob);
    std::fprintf(file, "Arr_1_Glob[8]: %s%d\n", verdict(Arr_1_Glob[8] == 7), Arr_1_Glob[8]);
    std::fprintf(file, "Arr_2_Glob8/7: %s%10d\n", verdict(Arr_2_Glob[8][7] == run_count + 10),
                 Arr_2_Glob[8][7]);
    std::fprintf(file, "Ptr_Glob->  \n");
    std::fprintf(file, "  Ptr_Comp:       *  %" PRIdPTR "\n", address_of(Ptr_Glob->Ptr_Comp));
    std::fprintf(file, "  Discr:       %s%d\n", verdict(Ptr_Glob->Discr == ident_1), Ptr_Glob->Discr);
    std::fprintf(file, "  Enum_Comp:   %s%d\n", verdict(first.Enum_Comp == ident_3), first.Enum_Comp);
    std::fprintf(file, "  Int_Comp:    %s%d\n", verdict(first.Int_Comp == 17), first.Int_Comp);
    std::fprintf(file, "  Str_Comp:    %s%s\n",
                 verdict(same_text(first.Str_Comp, "DHRYSTONE PROGRAM, SOME STRING")), first.Str_Comp);
    std::fprintf(file, "Next_Ptr_Glob-> \n");
    std::fprintf(file, "  Ptr_Comp:       *  %" PRIdPTR " same as above\n",
                 address_of(Next_Ptr_Glob->Ptr_Comp));
    std::fprintf(file, "  Discr:       %s%d\n", verdict(Next_Ptr_Glob->Discr == ident_1),
                 Next_Ptr_Glob->Discr);
    std::fprintf(file, "  Enum_Comp:   %s%d\n", verdict(next.Enum_Comp == ident_2), next.Enum_Comp);
    std::fprintf(file, "  Int_Comp:    %s%d\n", verdict(next.Int_Comp == 18), next.Int_Comp);
    std::fprintf(file, "  Str_Comp:    %s%s\n",
                 verdict(same_text(next.Str_Comp, "DHRYSTONE PROGRAM, SOME STRING")), next.Str_Comp);
    std::fprintf(file, "Int_1_Loc:     %s%d\n", verdict(l.Int_1_Loc == 5), l.Int_1_Loc);
    std::fprintf(file, "Int_2_Loc:     %s%d\n", verdict(l.Int_2_Loc == 13), l.Int_2_Loc);
    std::fprintf(file, "Int_3_Loc:     %s%d\n", verdict(l.Int_3_Loc == 7), l.Int_3_Loc);
    std::fprintf(file, "Enum_Loc:      %s%d\n", verdict(l.Enum_Loc == ident_2), l.Enum_Loc);
    std::fprintf(file, "Str_1_Loc:     %s%s\n",
                 verdict(same_text(l.Str_1_Loc, "DHRYSTONE PROGRAM, 1'ST STRING")), l.Str_1_Loc);
    std::fprintf(file, "Str_2_Loc:     %s%s\n",
                 verdict(same_text(l.Str_2_Loc, "DHRYSTONE PROGRAM, 2'ND STRING")), l.Str_2_Loc);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start(); // x87 control word, console buffering

    /* --- switch, results file, records, banner --- */
    std::int32_t rounds_left = CALIBRATION_ROUNDS;
    config_fields fields;
    // Needed even without the dialogue: in a non-interactive run these initial contents are what
    // the results block head receives.
    init_config_fields(fields);
    int interactive = read_input_switch(argc, argv);
    std::FILE* results_file = open_results_file(dhrystone_2_1_profile);
    // The empty braces zero the locals, so the first pass does not start from indeterminate
    // values.
    dhry_2_1_locals locals{};
    if (!set_up_records(locals)) {
        std::printf("Not enough memory for the records\n");
        // Leaves before anything is timed, with a nonzero exit code to tell the caller that the
        // run failed.
        return 1;
    }
    Arr_2_Glob[8][7] = 10;
    std::printf("\n");
    std::printf("Dhrystone Benchmark, Version 2.1 (Language: C or C++)\n");
    std::printf("\n");
    print_mode_line(interactive);
    print_screen_build_description(dhrystone_2_1_profile);
    std::snprintf(register_option_text, sizeof register_option_text, "Register option      Not selected.");

    /* --- calibration passes: the last one is the measurement --- */
    std::int32_t run_count = CALIBRATION_START_COUNT;
    do {
        // Doubles the count before the pass, so the first pass has 10000 runs, not 5000.
        start_pass_2_1(run_count, rounds_left);
        // Without this reset the cell would carry on from the previous pass: after passes of 10000
        // and 100000 runs it would hold 110010, and the check against 100010 would fail.
        Arr_2_Glob[8][7] = 10;
        // The two clock readings enclose nothing but the runs; the progress line is printed after
        // the second one, so console output is not measured.
        begin_time = clock_seconds();
        execute_runs(run_count, locals);
        end_time = clock_seconds();
        user_time = end_time - begin_time;
        std::printf("%12.0f runs %6.2f seconds \n", static_cast<double>(run_count), user_time);
        // Example: 10000 runs in 0.05 seconds are multiplied by five here and doubled at the next
        // start, giving 100000. If those take 0.5 seconds, doubling alone leads through 200000,
        // 400000 and 800000 to 1600000 runs at about 8 seconds, which ends the loop. The count is
        // left alone after the last pass, so the check and the figures below use the number
        // actually run.
        judge_pass_2_1(run_count, rounds_left, user_time);
    } while (rounds_left > 0);

    /* --- final values; a pass under 2 seconds is not reported --- */
    print_final_values(locals, run_count);
    // Reached with a short time when the ten passes are used up or the count hits its limit.
    // Leaving here also keeps a zero time away from the division by user_time below.
    if (measured_time_too_small(user_time)) {
        std::printf("Measured time too small to obtain meaningful results\n");
        std::printf("Please increase number of runs\n");
        std::printf("\n");
        // Nothing is written; the results file is closed when the process ends.
        print_closing_text(dhrystone_2_1_profile, interactive);
        return 0;
    }

    /* --- figures --- */
    microseconds = user_time * 1000000.0 / run_count;
    dhrystones_per_second = run_count / user_time;
    vax_mips = vax_mips_rating(dhrystones_per_second);
    std::printf("Microseconds for one run through Dhrystone: %12.2lf \n", microseconds);
    std::printf("Dhrystones per Second:                      %10.0lf \n", dhrystones_per_second);
    std::printf("VAX  MIPS rating =                          %12.2lf \n", vax_mips);
    std::printf("\n");

    /* --- date, dialogue, results block --- */
    read_run_date();
    // The questions come after the timing, so waiting for answers cannot affect the measurement.
    if (interactive) {
        ask_configuration_details(dhrystone_2_1_profile, fields);
    }
    write_results_block_head(results_file, dhrystone_2_1_profile, fields);
    write_final_values(results_file, locals, run_count);
    std::fprintf(results_file, "\n");
    std::fprintf(results_file, "%s\n", register_option_text);
    std::fprintf(results_file, "\n");
    std::fprintf(results_file, "Microseconds 1 loop:  %12.2lf\n", microseconds);
    std::fprintf(results_file, "Dhrystones / second:  %10.0lf\n", dhrystones_per_second);
    std::fprintf(results_file, "VAX MIPS rating:      %12.2lf\n\n", vax_mips);
    // Closed before the closing text and its key pause, so the file is not held open while the
    // program waits for the user.
    platform_close_results(results_file);

    /* --- closing text and key pause --- */
    print_closing_text(dhrystone_2_1_profile, interactive);
}
