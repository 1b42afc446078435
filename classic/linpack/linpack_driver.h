// Data and steps of the Linpack benchmark's run: the matrices, the time table, the residual
// check, the calibrations and the timed sets. main in linpack_main.cpp follows the run.
#pragma once

constexpr int MATRIX_ROOM = 200; // largest order the arrays hold
constexpr int TIME_ROWS = 6;     // dgefa, dgesl, total, Mflops, unit, ratio
constexpr int TIME_COLUMNS = 13; // single pass, 5 repeats, average, 5 repeats, average

extern double matrix_a[201 * MATRIX_ROOM];          // used with leading dimension lead_dim_a
extern double matrix_aa[MATRIX_ROOM * MATRIX_ROOM]; // used with leading dimension lead_dim_aa
extern double vector_b[MATRIX_ROOM];                // right-hand side, then the solution or the residual
extern double vector_x[MATRIX_ROOM];                // copy of the first solution
extern int pivot_index[MATRIX_ROOM];
extern int zero_pivot_index; // dgefa's info, never inspected: matgen's matrix is regular
extern int order_n;
extern int lead_dim_a;
extern int lead_dim_aa;
extern int passes;
extern double time_table[TIME_ROWS][TIME_COLUMNS];

constexpr double reference_seconds = 0.056;

// 2 n^3 / 3 + 2 n^2 with the powers formed in integers (the optimised build multiplies
// by 0.3333333333333333 instead of dividing by 3).
double linpack_flop_count(int n);

// A sum of five figures divided by 5 (the optimised build multiplies by 0.2).
double average_of_five(double sum);

// Rows 2 to 5 of a column from its dgefa and dgesl seconds: total, Mflops, unit, ratio.
void complete_time_column(int column, double flop_count);

// Rows 0 to 5 of one column of time_table on standard error.
void print_time_row(int column);

// The figures of the residual check of the first solution.
struct residual_figures {
    double matrix_norm;
    double solution_norm;
    double resid;
    double machep;
    double norm_resid;
    double x0_minus_1;  // x[0]-1
    double xn1_minus_1; // x[n-1]-1
};

// Copies the solution in vector_b to vector_x, generates matrix_a again and leaves the
// residual A x - b in vector_b.
residual_figures check_solution(int n);

// A calibration round: its count of calls and its seconds.
struct timed_round {
    int count;
    double seconds;
};

// The calibration rounds long enough to resolve a cost per call (1 second, 100 clock steps, or
// more): how many there were, and the one of smallest cost per call.
struct resolved_rounds {
    int rounds = 0;
    timed_round cheapest{0, 0.0};
};
// Takes in a round when it is long enough.
void add_round(resolved_rounds& resolved, timed_round round);

// Runs round(count) with a growing count (x10 below 0.1 s, else x2, held at INT_MAX) until
// a round takes more than 5 seconds with another resolved round beside it, or 20 rounds have run,
// printing each round on standard error. count is left at the last round's count; returns the
// resolved round of smallest cost per call, or the last round when none was long enough.
timed_round calibrate(int& count, void (*round)(int count));

// The cost of one call of round, from count calls timed as two halves: the smaller cost per
// call of the two.
double half_rounds_cost(int count, void (*round)(int count));

// The pass count scaled from a calibration round to 5 seconds, at least 1 and at most
// INT_MAX; unchanged after a round of 0 seconds.
int passes_for_five_seconds(int passes, double elapsed);

// Five repeats of matgen + dgefa and of dgesl on one matrix into columns first_column to
// first_column + 4, each printed, and their average Mflops into column first_column + 5.
void run_timed_set(double* matrix, int lda, int first_column, double matgen_seconds, double flop_count);

// The headline: the first set's average unless the second one is smaller.
double headline_rating(double first_average, double second_average);
