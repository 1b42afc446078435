// The nine loop forms of the memory reading speed test: initial values, timed passes and
// Result. Every inner loop is unrolled by four with no remainder loop; where the element
// count is not a multiple of four the last group runs into the arrays' spare elements.
#include "memory_kernels.h"

#include "platform/order_barrier.h"

#include <climits>

const int array_sizes[SIZE_COUNT] = {250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000};

alignas(64) double x_dbl[DBL_ELEMENTS];
alignas(64) double y_dbl[DBL_ELEMENTS];
alignas(64) float x_sng[SNG_ELEMENTS];
alignas(64) float y_sng[SNG_ELEMENTS];
alignas(64) std::int32_t x_int[SNG_ELEMENTS];
alignas(64) std::int32_t y_int[SNG_ELEMENTS];

double sum_dbl;
float sum_sng;
std::int32_t sum_int;

namespace
{

/* --- 1: s=s+x[m]*y[m] in double --- */

void init_sum_dbl(int count)
{
    for (int i = 0; i < count; ++i) {
        x_dbl[i] = 1.0;
        y_dbl[i] = 1.0;
    }
    sum_dbl = 0.0;
}

void run_sum_dbl(int count, int passes)
{
    double s = sum_dbl;
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            s = s + x_dbl[m] * y_dbl[m];
            s = s + x_dbl[m + 1] * y_dbl[m + 1];
            s = s + x_dbl[m + 2] * y_dbl[m + 2];
            s = s + x_dbl[m + 3] * y_dbl[m + 3];
        }
    }
    sum_dbl = s;
}

double result_sum_dbl(int)
{
    return sum_dbl;
}

/* --- 2: s=s+x[m]*y[m] in single precision, summed in double within a pass --- */

void init_sum_sng(int count)
{
    for (int i = 0; i < count; ++i) {
        x_sng[i] = 1.0f;
        y_sng[i] = 1.0f;
    }
    sum_sng = 0.0f;
}

void run_sum_sng(int count, int passes)
{
    float s = sum_sng;
    for (int p = 0; p < passes; ++p) {
        double run = s;
        for (int m = 0; m < count; m += 4) {
            run = run + static_cast<double>(x_sng[m]) * y_sng[m];
            run = run + static_cast<double>(x_sng[m + 1]) * y_sng[m + 1];
            run = run + static_cast<double>(x_sng[m + 2]) * y_sng[m + 2];
            run = run + static_cast<double>(x_sng[m + 3]) * y_sng[m + 3];
        }
        // Once a pass the sum is rounded to single precision.
        s = static_cast<float>(run);
    }
    sum_sng = s;
}

double result_sum_sng(int)
{
    return sum_sng;
}

/* --- 3: s=s+x[m]+y[m] in 32-bit integers; only y[N-1] is 1, so s grows by one a pass --- */

void init_sum_int(int count)
{
    for (int i = 0; i < count; ++i) {
        x_int[i] = 0;
        y_int[i] = 0;
    }
    y_int[count - 1] = 1;
    sum_int = 0;
}

// One add of the form's serial chain: the running sum is kept, computed, in a register after
// every add, so the optimiser cannot split s = s + x[m] + y[m] into partial sums.
// Unsigned, so that the sum wraps as 32-bit two's complement does.
std::uint32_t chained_add(std::uint32_t s, std::int32_t v)
{
    s = s + static_cast<std::uint32_t>(v);
    order_barrier(s);
    return s;
}

void run_sum_int(int count, int passes)
{
    std::uint32_t s = static_cast<std::uint32_t>(sum_int);
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            s = chained_add(chained_add(s, x_int[m]), y_int[m]);
            s = chained_add(chained_add(s, x_int[m + 1]), y_int[m + 1]);
            s = chained_add(chained_add(s, x_int[m + 2]), y_int[m + 2]);
            s = chained_add(chained_add(s, x_int[m + 3]), y_int[m + 3]);
        }
    }
    sum_int = static_cast<std::int32_t>(s);
}

double result_sum_int(int)
{
    return sum_int;
}

/* --- 4 to 6: x[m]=x[m]+y[m]; y is 1, so every element grows by one a pass --- */

void init_add_dbl(int count)
{
    for (int i = 0; i < count; ++i) {
        x_dbl[i] = 0.0;
        y_dbl[i] = 1.0;
    }
}

void run_add_dbl(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_dbl[m] = x_dbl[m] + y_dbl[m];
            x_dbl[m + 1] = x_dbl[m + 1] + y_dbl[m + 1];
            x_dbl[m + 2] = x_dbl[m + 2] + y_dbl[m + 2];
            x_dbl[m + 3] = x_dbl[m + 3] + y_dbl[m + 3];
        }
    }
}

double result_add_dbl(int)
{
    return x_dbl[1];
}

void init_add_sng(int count)
{
    for (int i = 0; i < count; ++i) {
        x_sng[i] = 0.0f;
        y_sng[i] = 1.0f;
    }
}

// The sum of two singles in double, rounded to single on the store: from 2^24 on,
// adding 1 no longer changes an element.
void run_add_sng(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_sng[m] = static_cast<float>(static_cast<double>(x_sng[m]) + y_sng[m]);
            x_sng[m + 1] = static_cast<float>(static_cast<double>(x_sng[m + 1]) + y_sng[m + 1]);
            x_sng[m + 2] = static_cast<float>(static_cast<double>(x_sng[m + 2]) + y_sng[m + 2]);
            x_sng[m + 3] = static_cast<float>(static_cast<double>(x_sng[m + 3]) + y_sng[m + 3]);
        }
    }
}

double result_add_sng(int)
{
    return x_sng[1];
}

void init_add_int(int count)
{
    for (int i = 0; i < count; ++i) {
        x_int[i] = 0;
        y_int[i] = 1;
    }
}

void run_add_int(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_int[m] = x_int[m] + y_int[m];
            x_int[m + 1] = x_int[m + 1] + y_int[m + 1];
            x_int[m + 2] = x_int[m + 2] + y_int[m + 2];
            x_int[m + 3] = x_int[m + 3] + y_int[m + 3];
        }
    }
}

double result_add_int(int)
{
    return x_int[1];
}

/* --- 7 to 9: x[m]=y[m]; y[i] is i, four elements beyond N included --- */

void init_copy_dbl(int count)
{
    for (int i = 0; i < count + 4; ++i) {
        x_dbl[i] = 0.0;
        y_dbl[i] = i;
    }
}

void run_copy_dbl(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_dbl[m] = y_dbl[m];
            x_dbl[m + 1] = y_dbl[m + 1];
            x_dbl[m + 2] = y_dbl[m + 2];
            x_dbl[m + 3] = y_dbl[m + 3];
        }
    }
}

double result_copy_dbl(int count)
{
    return x_dbl[count - 1] + 1.0;
}

void init_copy_sng(int count)
{
    for (int i = 0; i < count + 4; ++i) {
        x_sng[i] = 0.0f;
        y_sng[i] = static_cast<float>(i);
    }
}

void run_copy_sng(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_sng[m] = y_sng[m];
            x_sng[m + 1] = y_sng[m + 1];
            x_sng[m + 2] = y_sng[m + 2];
            x_sng[m + 3] = y_sng[m + 3];
        }
    }
}

double result_copy_sng(int count)
{
    return x_sng[count - 1] + 1.0;
}

void init_copy_int(int count)
{
    for (int i = 0; i < count + 4; ++i) {
        x_int[i] = 0;
        y_int[i] = i;
    }
}

void run_copy_int(int count, int passes)
{
    for (int p = 0; p < passes; ++p) {
        for (int m = 0; m < count; m += 4) {
            x_int[m] = y_int[m];
            x_int[m + 1] = y_int[m + 1];
            x_int[m + 2] = y_int[m + 2];
            x_int[m + 3] = y_int[m + 3];
        }
    }
}

double result_copy_int(int count)
{
    return x_int[count - 1] + 1;
}

} // namespace

const loop_form loop_forms[FORM_COUNT] = {
    {"s=s+x[m]*y[m]    Dbl ", 1, 16, false, init_sum_dbl, run_sum_dbl, result_sum_dbl},
    {"s=s+x[m]*y[m]    Sng ", 2, 8, false, init_sum_sng, run_sum_sng, result_sum_sng},
    {"s=s+x[m]+y[m]    Int ", 2, 8, true, init_sum_int, run_sum_int, result_sum_int},
    {"x[m]=x[m]+y[m]   Dbl ", 1, 16, false, init_add_dbl, run_add_dbl, result_add_dbl},
    {"x[m]=x[m]+y[m]   Sng ", 2, 8, false, init_add_sng, run_add_sng, result_add_sng},
    {"x[m]=x[m]+y[m]   Int ", 2, 8, true, init_add_int, run_add_int, result_add_int},
    {"x[m]=y[m]        Dbl ", 1, 8, false, init_copy_dbl, run_copy_dbl, result_copy_dbl},
    {"x[m]=y[m]        Sng ", 2, 4, false, init_copy_sng, run_copy_sng, result_copy_sng},
    {"x[m]=y[m]        Int ", 2, 4, true, init_copy_int, run_copy_int, result_copy_int},
};

int next_passes(int passes, double t)
{
    double wanted = t < 0.5 ? passes * 10.0 : 5.0 / t * passes;
    // A clock that does not advance would otherwise drive the count past its range.
    return wanted >= INT_MAX ? INT_MAX : static_cast<int>(wanted);
}

double transfer_rate(int element_count, int passes, int bytes_per_element, double t)
{
    return static_cast<double>(element_count) * passes * bytes_per_element * 1e-6 / t;
}
