// The run frame of the classic benchmarks and the configuration recorder.
#include "frame.h"

#include "build_description.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Drives the console dialogue and the results-file text of six programs from constant profiles, so
// one set of functions serves them all. Answers travel from ask_configuration_details through a
// config_fields to write_configuration_lines, which write_results_block_head calls after the
// separator, title and run date. The input switch is shared state: read_input_switch sets it and
// open_results_file reads it, so the switch must be read first. Likewise init_config_fields must
// come before the questions, and read_run_date before a block head.
const int dhrystone_separator[] = {20, 35, 0};
const int whetstone_separator[] = {17, 29, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0};
const int linpack_separator[] = {17, 17, 9, 9, 9, 0};
// Eight groups with seven spaces between them make a line of 74 characters; the closing 0 is the
// end mark and must stay.
const int livermore_separator[] = {12, 2, 13, 5, 7, 4, 22, 2, 0};

} // namespace

// The values are matched to the fields of frame_profile by position. Many neighbours are strings,
// so two swapped entries still compile and only show up as text in the wrong place.
const frame_profile dhrystone_1_1_profile = {"Dhry.txt",
                                             "DHRY.TXT",
                                             21,
                                             "H/W Options",
                                             "E-Mail address",
                                             dhrystone_separator,
                                             "Dhrystone Benchmark  Version 1.1 (Language: C or C++)\n\n",
                                             "Compiler        %s\n",
                                             "Optimisation    %s\n",
                                             "\n",
                                             "Can not open Dhry.txt\n\n",
                                             "Press any key\n",
                                             false};

// Shares its results file with the 1.1 profile, so runs of both versions collect in one file, and
// the title tells their blocks apart.
const frame_profile dhrystone_2_1_profile = {"Dhry.txt",
                                             "DHRY.TXT",
                                             21,
                                             "Options",
                                             "Mail",
                                             dhrystone_separator,
                                             "Dhrystone Benchmark  Version 2.1 (Language: C++)\n\n",
                                             "Compiler        %s\n",
                                             "Optimisation    %s\n",
                                             "Register option not selected\n\n",
                                             "Can not open Dhry.txt\n\n",
                                             "Press any key\n",
                                             false};

// The only title with a "%s", which write_title fills. Both build formats start with a newline, so
// the first ends whatever line is open on the screen and the second ends the compiler line.
const frame_profile whetstone_profile = {"Whets.txt",
                                         "WHETS.TXT",
                                         18,
                                         "H/W Options",
                                         "E-mail address",
                                         whetstone_separator,
                                         "Whetstone %s  Precision Benchmark in C/C++\n\n",
                                         "\n                  %s",
                                         "\n                  %s\n",
                                         "",
                                         "Cannot open results file \n\n",
                                         "Press any key\n",
                                         false};

const frame_profile linpack_profile = {"Linpack.txt",
                                       "LINPACK.TXT",
                                       18,
                                       "Options",
                                       "E-mail",
                                       linpack_separator,
                                       "LINPACK BENCHMARK FOR PCs 'C/C++'    n @ 100\n\n",
                                       "Compiler     %s\n",
                                       "Optimisation %s\n\n",
                                       "",
                                       "Cannot open results file \n\n",
                                       "Press any key\n",
                                       false};

const frame_profile livermore_profile = {"LLloops.txt",
                                         "LLLOOPS.TXT",
                                         16,
                                         "Options",
                                         "E-mail",
                                         livermore_separator,
                                         "PC BENCHMARK    LLNL  MFLOPS  'C'\n\n",
                                         "Compiler     %s\n",
                                         "Optimisation %s\n\n",
                                         "",
                                         "Cannot open results file LLloops.txt\n\n",
                                         "Press any key\n",
                                         false};

// With no separator list and no title, this profile suits write_configuration_lines but not
// write_results_block_head, whose first step reads the list.
const frame_profile recorder_profile = {"benchsys.txt",
                                        "BENCHSYS.TXT",
                                        18,
                                        "H/W Options",
                                        "E-mail address",
                                        nullptr,
                                        "",
                                        "",
                                        "",
                                        "",
                                        "Cannot open results file \n\n",
                                        "Press RETURN to exit\n",
                                        true};

void init_config_fields(config_fields& fields)
{
    // Zeroing the whole struct makes each row an empty string, so a row left unanswered prints as
    // a bare label.
    std::memset(&fields, 0, sizeof fields);
    std::strcpy(fields.row[0], " ");
}

namespace
{

// Whether the run takes keys at all: a failed results write pauses only then.
int frame_interactive = 1;

} // namespace

// Looks only at the first character of the first argument: "N", "no" and "None" give 0, while an
// empty argument or none at all gives 1. The result is returned and also kept for
// open_results_file.
int read_input_switch(int argc, char* argv[])
{
    frame_interactive = argc > 1 && (argv[1][0] == 'N' || argv[1][0] == 'n') ? 0 : 1;
    return frame_interactive;
}

void print_mode_line(int interactive)
{
    std::printf(interactive ? "With run time input data\n\n" : "No run time input data\n\n");
}

// The profile strings serve as printf formats, so each may hold at most one "%s" and no other
// conversion. The recorder's formats are empty and print nothing, the unused argument being
// ignored.
void print_screen_build_description(const frame_profile& profile)
{
    std::printf(profile.screen_compiler, compiler_text);
    std::printf(profile.screen_optimisation, optimisation_text);
    std::fputs(profile.screen_trailer, stdout);
}

std::FILE* open_results_file(const frame_profile& profile)
{
    // A results file that cannot be opened always ends with the key; a later failure, only
    // when the run takes keys.
    platform_set_failure_pause(profile.failure_key_request);
    std::FILE* file = platform_open_results(profile.results_file);
    if (file == nullptr) {
        std::fputs(profile.failure_text, stdout);
        // Takes no argument, so the key request must already have been set above. It must not
        // return, or the null file would reach the caller.
        platform_end_failed_run();
    }
    platform_set_failure_pause(frame_interactive ? profile.failure_key_request : nullptr);
    return file;
}

// Prompts are looked up by row number while a second table sets the order of asking, so the
// sequence can change without moving any answer to another row.
void ask_configuration_details(const frame_profile& profile, config_fields& fields)
{
    static const char* const prompts[CONFIG_ROWS] = {
        "E-mail address        ? ", "PC Supplier/model     ? ", "CPU chip              ? ",
        "Clock MHz             ? ", "Cache size            ? ", "Chipset & H/W options ? ",
        "OS/DOS version        ? ", "Your name             ? ", "Company/Location      ? "};
    // The machine comes first and the e-mail address, row 0, last, as in the results block. Each
    // row number has to appear once, or a question is repeated or skipped.
    static const int order[CONFIG_ROWS] = {1, 2, 3, 4, 5, 6, 7, 8, 0};

    if (profile.recorder) {
        std::printf("Enter the following benchmark configuration details\n");
        std::printf("which will be added to file BENCHSYS.TXT\n\n");
    } else {
        std::printf("Enter the following which will be added with results to file %s\n",
                    profile.name_in_texts);
        std::printf("When submitting a number of results you need only provide details once\n");
        std::printf("but a cross reference such as an abbreviated CPU type would be useful.\n");
        std::printf("You can kill (exit or close) the program now and no data will be added.\n\n");
    }
    // At end of input every read leaves its row as it is (end of input stays set), so the
    // remaining prompts are still shown and their rows keep their initial values.
    for (int row : order) {
        std::fputs(prompts[row], stdout);
        platform_read_line(fields.row[row], CONFIG_FIELD_ROOM);
    }
}

// Needs a non-null list ended by 0. For {20, 35, 0} it writes 20 dashes, a space, 35 dashes and a
// newline: 56 characters before the line end.
void write_separator(std::FILE* file, const frame_profile& profile)
{
    for (const int* group = profile.separator_groups; *group != 0; ++group) {
        if (group != profile.separator_groups) {
            std::fputc(' ', file);
        }
        for (int i = 0; i < *group; ++i) {
            std::fputc('-', file);
        }
    }
    std::fputc('\n', file);
}

namespace
{

// Pads the label on the right to the width: at 21, "CPU" is followed by 18 spaces. A label longer
// than the width is not cut but pushes its text to the right.
void write_labelled(std::FILE* file, int width, const char* label, const char* text)
{
    std::fprintf(file, "%-*s%s\n", width, label, text);
}

// The title with the precision word in place of its "%s".
void write_title(std::FILE* file, const char* title, const char* word)
{
    // Finds only the first "%s". In the Whetstone title it is at offset 10, so ten characters, the
    // word and then everything after the two-character slot are written; no printf formatting
    // takes place.
    const char* slot = std::strstr(title, "%s");
    // A title without a slot is written whole and the word is ignored.
    if (slot == nullptr) {
        std::fputs(title, file);
        return;
    }
    std::fwrite(title, 1, static_cast<std::size_t>(slot - title), file);
    std::fputs(word, file);
    std::fputs(slot + 2, file);
}

} // namespace

void write_configuration_lines(std::FILE* file, const frame_profile& profile, const config_fields& fields)
{
    const int width = profile.label_width;
    write_labelled(file, width, "PC model", fields.row[1]);
    write_labelled(file, width, "CPU", fields.row[2]);
    write_labelled(file, width, "Clock MHz", fields.row[3]);
    write_labelled(file, width, "Cache", fields.row[4]);
    write_labelled(file, width, profile.row5_label, fields.row[5]);
    write_labelled(file, width, "OS/DOS", fields.row[6]);
    if (!profile.recorder) {
        write_labelled(file, width, "Compiler", compiler_text);
        write_labelled(file, width, "OptLevel", optimisation_text);
    }
    write_labelled(file, width, "Run by", fields.row[7]);
    write_labelled(file, width, "From", fields.row[8]);
    write_labelled(file, width, profile.row0_label, fields.row[0]);
    std::fputc('\n', file);
}

void write_results_block_head(std::FILE* file, const frame_profile& profile, const config_fields& fields,
                              const char* precision_word)
{
    write_separator(file, profile);
    write_title(file, profile.title, precision_word);
    // run_month is an 8-bit number, but passed to a variadic function it is promoted to int, which
    // is what "%d" expects. Both values stay 0 until read_run_date has run, and the line would
    // then read 0/0.
    std::fprintf(file, "%-*s%d/%d\n", profile.label_width, "Month run", run_month,
                 static_cast<int>(run_year));
    write_configuration_lines(file, profile, fields);
}

void print_closing_text(const frame_profile& profile, int interactive)
{
    std::printf("\n");
    if (profile.recorder) {
        std::printf("New results files will have been created in the same directory as the\n");
        std::printf(".EXE files if they did not already exist. If you made a mistake on input, \n");
    } else {
        std::printf("A new results file will have been created in the same directory as the\n");
        std::printf(".EXE files if one did not already exist. If you made a mistake on input, \n");
    }
    std::printf("you can use a text editor to correct it, delete the results or copy \n");
    std::printf("them to a different file name. If you intend to run multiple tests you\n");
    if (profile.recorder) {
        std::printf("you may wish to rename files with more informative titles.\n\n");
    } else {
        std::printf("you may wish to rename %s with a more informative title.\n\n", profile.name_in_texts);
    }
    std::printf("Please submit feedback and results files to the maintainers of this suite,\n");
    std::printf("through the issue tracker of its source repository.\n\n");
    // The recorder waits for a key even when interactive is 0; the benchmarks then return without
    // a pause.
    if (interactive || profile.recorder) {
        std::printf("Press any key to exit\n");
        platform_read_key();
        std::printf("\nIf this is displayed you must close the window in the normal way\n");
    }
}
