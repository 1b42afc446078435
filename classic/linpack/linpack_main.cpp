// tambleplain, tamblefast: the Linpack benchmark for order 100. One solve with its residual
// check on standard output, then calibrated timings of dgefa and dgesl on two leading
// dimensions on standard error, and a block of results appended to Linpack.txt.
#include "linpack_driver.h"
#include "linpack_kernels.h"

#include "clock_seconds.h"
#include "frame.h"
#include "run_date.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include <cstdio>

namespace
{

const char* const rolling = "Rolled ";
const char* const precision = "Double ";

double matrix_norm;

void print_time_heading()
{
    std::fprintf(stderr, "      dgefa      dgesl      total     Mflops       unit");
    std::fprintf(stderr, "      ratio\n");
}

// Calibration rounds: matgen alone (on either matrix), and matgen followed by dgefa.
void matgen_round(int count)
{
    for (int i = 0; i < count; i++) {
        matgen(matrix_a, lead_dim_a, order_n, vector_b, matrix_norm);
    }
}

void matgen2_round(int count)
{
    for (int i = 0; i < count; i++) {
        matgen(matrix_aa, lead_dim_aa, order_n, vector_b, matrix_norm);
    }
}

// A matgen cost measured in a busy stretch (every round slowed alike, so that none was
// cheaper) is larger than the cost of a check timed now: it is then measured again, and the
// smaller figure holds. A quiet run keeps its figure and prints nothing more: a check never
// costs four fifths of it or less.
double checked_matgen_seconds(double matgen_seconds, int matgen_loops)
{
    if (half_rounds_cost(matgen_loops / 4, matgen_round) >= 0.8 * matgen_seconds) {
        return matgen_seconds;
    }
    std::fprintf(stderr, "Calculating matgen overhead\n");
    int loops = 10;
    timed_round again = calibrate(loops, matgen_round);
    double measured = again.seconds / again.count;
    if (measured < matgen_seconds) {
        matgen_seconds = measured;
    }
    std::fprintf(stderr, "Overhead for 1 matgen %12.5f seconds\n\n", matgen_seconds);
    return matgen_seconds;
}

void matgen_dgefa_round(int count)
{
    for (int i = 0; i < count; i++) {
        matgen(matrix_a, lead_dim_a, order_n, vector_b, matrix_norm);
        dgefa(matrix_a, lead_dim_a, order_n, pivot_index, zero_pivot_index);
    }
}

void write_repeat_line(std::FILE* file, int column)
{
    std::fprintf(file, "Repeat seconds     %16.5f %9.5f %9.5f %9.2f\n", time_table[0][column],
                 time_table[1][column], time_table[2][column], time_table[3][column]);
}

} // namespace

int main(int argc, char* argv[])
{
    platform_start();

    /* --- switch, results file, banner --- */
    int interactive = read_input_switch(argc, argv);
    std::FILE* results_file = open_results_file(linpack_profile);
    lead_dim_a = 201;
    lead_dim_aa = 200;
    order_n = 100;
    int n = order_n;
    std::printf("%s", rolling);
    std::printf("%s", precision);
    std::printf("Precision Linpack Benchmark - PC Version in 'C/C++'\n\n");
    print_mode_line(interactive);
    print_screen_build_description(linpack_profile);
    double flop_count = linpack_flop_count(n);

    /* --- single pass and residual check --- */
    matgen(matrix_a, lead_dim_a, n, vector_b, matrix_norm);
    double start = clock_seconds();
    dgefa(matrix_a, lead_dim_a, n, pivot_index, zero_pivot_index);
    time_table[0][0] = clock_seconds() - start;
    start = clock_seconds();
    dgesl(matrix_a, lead_dim_a, n, pivot_index, vector_b, 0);
    time_table[1][0] = clock_seconds() - start;
    time_table[2][0] = time_table[0][0] + time_table[1][0];

    residual_figures check = check_solution(n);
    std::printf("norm resid      resid           machep");
    std::printf("         x[0]-1          x[n-1]-1\n");
    std::printf("%6.1f %17.8e%17.8e%17.8e%17.8e\n\n", check.norm_resid, check.resid, check.machep,
                check.x0_minus_1, check.xn1_minus_1);

    /* --- single pass times, from here on standard error --- */
    std::fprintf(stderr, "Times are reported for matrices of order        %5d\n", n);
    std::fprintf(stderr, "1 pass times for array with leading dimension of%5d\n\n", lead_dim_a);
    print_time_heading();
    complete_time_column(0, flop_count);
    print_time_row(0);

    /* --- calibration: matgen overhead and pass count --- */
    std::fprintf(stderr, "\nCalculating matgen overhead\n");
    int matgen_loops = 10;
    timed_round used = calibrate(matgen_loops, matgen_round);
    double matgen1_seconds = used.seconds / used.count;
    std::fprintf(stderr, "Overhead for 1 matgen %12.5f seconds\n\n", matgen1_seconds);

    std::fprintf(stderr, "Calculating matgen/dgefa passes for 5 seconds\n");
    passes = 10;
    // Scaled from the least disturbed round too: a stalled one would leave sets too short to time.
    used = calibrate(passes, matgen_dgefa_round);
    passes = passes_for_five_seconds(used.count, used.seconds);
    std::fprintf(stderr, "Passes used %10d \n\n", passes);
    matgen1_seconds = checked_matgen_seconds(matgen1_seconds, matgen_loops);

    /* --- first set, leading dimension 201 --- */
    std::fprintf(stderr, "Times for array with leading dimension of%4d\n\n", lead_dim_a);
    print_time_heading();
    run_timed_set(matrix_a, lead_dim_a, 1, matgen1_seconds, flop_count);
    std::fprintf(stderr, "Average                          %11.2f\n", time_table[3][6]);

    /* --- matgen overhead on the second matrix and second set, leading dimension 200 --- */
    std::fprintf(stderr, "\nCalculating matgen2 overhead\n");
    double matgen2_seconds = half_rounds_cost(matgen_loops, matgen2_round);
    std::fprintf(stderr, "Overhead for 1 matgen %12.5f seconds\n\n", matgen2_seconds);

    std::fprintf(stderr, "Times for array with leading dimension of%4d\n\n", lead_dim_aa);
    print_time_heading();
    run_timed_set(matrix_aa, lead_dim_aa, 7, matgen2_seconds, flop_count);
    std::fprintf(stderr, "Average                          %11.2f\n", time_table[3][12]);

    /* --- headline --- */
    double rating = headline_rating(time_table[3][6], time_table[3][12]);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr, "%s", rolling);
    std::fprintf(stderr, "%s", precision);
    std::fprintf(stderr, " Precision %11.2f Mflops \n\n", rating);

    /* --- date, dialogue and results block --- */
    read_run_date();
    config_fields fields;
    init_config_fields(fields);
    if (interactive) {
        ask_configuration_details(linpack_profile, fields);
    }
    write_results_block_head(results_file, linpack_profile, fields);
    std::fprintf(results_file, "Rolling            %s\n", rolling);
    std::fprintf(results_file, "Precision          %s\n", precision);
    std::fprintf(results_file, "norm. resid        %16.1f\n", check.norm_resid);
    std::fprintf(results_file, "resid              %16.8e\n", check.resid);
    std::fprintf(results_file, "machep             %16.8e\n", check.machep);
    std::fprintf(results_file, "x[0]-1             %16.8e\n", check.x0_minus_1);
    std::fprintf(results_file, "x[n-1]-1           %16.8e\n", check.xn1_minus_1);
    std::fprintf(results_file, "matgen 1 seconds   %16.5f\n", matgen1_seconds);
    std::fprintf(results_file, "matgen 2 seconds   %16.5f\n", matgen2_seconds);
    std::fprintf(results_file, "Repetitions        %16d\n", passes);
    std::fprintf(results_file, "Leading dimension  %16d\n", lead_dim_a);
    std::fprintf(results_file, "                              dgefa     dgesl     total    Mflops\n");
    std::fprintf(results_file, "1 pass seconds     %16.5f %9.5f %9.5f\n", time_table[0][0], time_table[1][0],
                 time_table[2][0]);
    for (int j = 1; j <= 5; j++) {
        write_repeat_line(results_file, j);
    }
    std::fprintf(results_file, "Average            %46.2f\n", time_table[3][6]);
    std::fprintf(results_file, "Leading dimension  %16d\n", lead_dim_aa);
    for (int j = 7; j <= 11; j++) {
        write_repeat_line(results_file, j);
    }
    std::fprintf(results_file, "Average            %46.2f\n\n", time_table[3][12]);

    /* --- closing --- */
    platform_close_results(results_file);
    print_closing_text(linpack_profile, interactive);
}
