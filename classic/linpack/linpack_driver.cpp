// The steps of the Linpack benchmark's run that main calls, with its global data.
#include "linpack_driver.h"

#include "linpack_kernels.h"

#include "clock_seconds.h"
#include "grown_count.h"
#include "overhead_rounds.h"

#include <climits>
#include <cmath>
#include <cstdio>

double matrix_a[201 * MATRIX_ROOM];
double matrix_aa[MATRIX_ROOM * MATRIX_ROOM];
double vector_b[MATRIX_ROOM];
double vector_x[MATRIX_ROOM];
int pivot_index[MATRIX_ROOM];
int zero_pivot_index;
int order_n;
int lead_dim_a;
int lead_dim_aa;
int passes;
double time_table[TIME_ROWS][TIME_COLUMNS];

double linpack_flop_count(int n)
{
    int n3 = n * n * n;
    int n2 = n * n;
#if defined(LINPACK_MULTIPLIED_CONSTANTS)
    return 2.0 * n3 * 0.3333333333333333 + 2.0 * n2;
#else
    return 2.0 * n3 / 3.0 + 2.0 * n2;
#endif
}

double average_of_five(double sum)
{
#if defined(LINPACK_MULTIPLIED_CONSTANTS)
    return sum * 0.2;
#else
    return sum / 5.0;
#endif
}

void complete_time_column(int column, double flop_count)
{
    double total = time_table[0][column] + time_table[1][column];
    time_table[2][column] = total;
    if (total > 0.0) {
        time_table[3][column] = flop_count / (1.0e6 * total);
        time_table[4][column] = 2.0 / time_table[3][column];
    } else {
        time_table[3][column] = 0.0;
        time_table[4][column] = 0.0;
    }
    time_table[5][column] = total / reference_seconds;
}

void print_time_row(int column)
{
    std::fprintf(stderr, "%11.5f%11.5f%11.5f%11.2f%11.4f%11.4f\n", time_table[0][column],
                 time_table[1][column], time_table[2][column], time_table[3][column], time_table[4][column],
                 time_table[5][column]);
}

residual_figures check_solution(int n)
{
    residual_figures f{};
    for (int i = 0; i < n; i++) {
        vector_x[i] = vector_b[i];
    }
    matgen(matrix_a, lead_dim_a, n, vector_b, f.matrix_norm);
    for (int i = 0; i < n; i++) {
        vector_b[i] = -vector_b[i];
    }
    matvec_accumulate(n, vector_b, n, lead_dim_a, vector_x, matrix_a);

    f.resid = 0.0;
    f.solution_norm = 0.0;
    for (int i = 0; i < n; i++) {
        if (std::fabs(vector_b[i]) > f.resid) {
            f.resid = std::fabs(vector_b[i]);
        }
        if (std::fabs(vector_x[i]) > f.solution_norm) {
            f.solution_norm = std::fabs(vector_x[i]);
        }
    }
    f.machep = machine_epsilon(1.0);
    f.norm_resid = f.resid / (n * f.matrix_norm * f.solution_norm * f.machep);
    f.x0_minus_1 = vector_x[0] - 1.0;
    f.xn1_minus_1 = vector_x[n - 1] - 1.0;
    return f;
}

void add_round(resolved_rounds& resolved, timed_round round)
{
    if (!resolves_cost(round.seconds)) {
        return;
    }
    resolved.rounds = resolved.rounds + 1;
    if (resolved.rounds == 1 ||
        round.seconds / round.count < resolved.cheapest.seconds / resolved.cheapest.count) {
        resolved.cheapest = round;
    }
}

timed_round calibrate(int& count, void (*round)(int count))
{
    // run_state counts the rounds up from -20; a round over 5 seconds with another round of 1
    // second or more before it sets it to 0.
    int run_state = -20;
    resolved_rounds resolved;
    timed_round last{count, 0.0};
    do {
        double start = clock_seconds();
        run_state = run_state + 1;
        round(count);
        last = {count, clock_seconds() - start};
        std::fprintf(stderr, "%10d times %6.2f seconds\n", count, last.seconds);
        add_round(resolved, last);
        // A stop or a busy moment can make any round last over 5 seconds, the first one
        // included; with a second long round beside it the cost never rests on that round alone.
        if (last.seconds > 5.0 && resolved.rounds >= 2) {
            run_state = 0;
        }
        if (run_state < 0) {
            count = grown_count(count, last.seconds < 0.1 ? 10 : 2);
        }
    } while (run_state < 0);
    // A stall only ever lengthens a round, so the cheapest long round is the least disturbed.
    return resolved.rounds > 0 ? resolved.cheapest : last;
}

double half_rounds_cost(int count, void (*round)(int count))
{
    // One stop or busy moment lengthens one half; the other still gives the cost.
    const int halves[2] = {count / 2, count - count / 2};
    double cost = HUGE_VAL;
    for (const int calls : halves) {
        if (calls == 0) {
            continue;
        }
        double start = clock_seconds();
        round(calls);
        const double seconds = clock_seconds() - start;
        if (seconds / calls < cost) {
            cost = seconds / calls;
        }
    }
    return cost;
}

int passes_for_five_seconds(int passes, double elapsed)
{
    // A round that took no measurable time cannot be scaled, so its count stays; a quotient
    // beyond the integer range is held at its largest value.
    if (!(elapsed > 0.0)) {
        return passes;
    }
    const double quotient = (passes * 5.0) / elapsed;
    const int scaled = quotient < INT_MAX ? static_cast<int>(quotient) : INT_MAX;
    return scaled == 0 ? 1 : scaled;
}

void run_timed_set(double* matrix, int lda, int first_column, double matgen_seconds, double flop_count)
{
    // Every factorisation needs a fresh matrix; the measured cost of matgen is taken off.
    double overhead = passes * matgen_seconds;
    int average_column = first_column + 5;
    double norm = 0.0;
    time_table[3][average_column] = 0.0;
    for (int j = first_column; j < first_column + 5; j++) {
        double start = clock_seconds();
        for (int p = 0; p < passes; p++) {
            matgen(matrix, lda, order_n, vector_b, norm);
            dgefa(matrix, lda, order_n, pivot_index, zero_pivot_index);
        }
        time_table[0][j] = net_seconds(clock_seconds() - start, overhead) / passes;

        // Each solve works on the vector the previous one left.
        start = clock_seconds();
        for (int p = 0; p < passes; p++) {
            dgesl(matrix, lda, order_n, pivot_index, vector_b, 0);
        }
        time_table[1][j] = (clock_seconds() - start) / passes;

        complete_time_column(j, flop_count);
        time_table[3][average_column] = time_table[3][average_column] + time_table[3][j];
        print_time_row(j);
    }
    time_table[3][average_column] = average_of_five(time_table[3][average_column]);
}

double headline_rating(double first_average, double second_average)
{
    double rating = first_average;
    if (second_average < first_average) {
        rating = second_average;
    }
    return rating;
}
