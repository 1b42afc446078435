// The measured work of jostrel: nine groups of identities whose exact value is 1, each
// reduced to a digit sumcheck that later passes compare with the first.
#pragma once
#include <cstdio>

extern int first_pass_sumchecks[10]; // element g: group g's sumcheck in the first pass
extern int error_count;              // later-pass group results that differed from the first
extern std::FILE* results_file;      // opened by the driver

// One pass: the heading and the nine result lines. result_index is 1 in the first pass
// (store) and 11 in later passes (compare); outer_count is 1 to 50000.
void functions_test(int outer_count, int inner_count, int result_index);

// The sumcheck of an answer, its line on the screen and in the results file, and the store
// or comparison with the first pass.
void check_result(const char* label, double answer, int result_index, int example_pentium, int example_486);

// The weighted sum of the first 50 decimal digits of an answer.
int sumcheck(double answer);

// The exponential from F2XM1 and FSCALE, as the Exp groups use it.
double exponential(double v);

// The groups' answers; step is the outer loop's step of i (50000 / outer_count).
double sin_cos_answer(int step, int inner_count);
double exp_tanh_answer(int step, int inner_count);
double log_exp_answer(int step, int inner_count);
double log10_sqrt_answer(int step, int inner_count);
double complex_answer(int step, int inner_count);
double imag_real_answer(int step, int inner_count);
double max_min_answer(int step, int inner_count);
double atan_fmod_answer(int step, int inner_count);
double binomial_answer(int step, int inner_count); // uses neither count

// Max, Min group: the arrays set per outer value i, and one term (for slot k, 1 to 10),
// which also retires slot k. a and b are indexed 1 to 10.
void max_min_arrays(int i, double a[11], double b[11]);
double max_min_term(double a[11], double b[11], int k);

// Binomial group: row n (3 to 307) of the coefficients in C[1..n+1].
constexpr int BINOMIAL_LAST_ROW = 307;
void build_binomial_row(int n, double C[BINOMIAL_LAST_ROW + 2]);
