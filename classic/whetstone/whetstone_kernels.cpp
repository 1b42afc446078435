// The Whetstone modules N1 to N8, their procedures and record_module_result.
//
// Every statement is evaluated in double from operands held in the working precision and
// rounded to the working precision when it is assigned: the double(...) on the first operand
// widens the whole left-to-right chain, and the maths functions take double arguments. In
// the single-precision builds a plain float expression would be evaluated in float and give
// other check values.
#include "whetstone_kernels.h"

#include "clock_seconds.h"

#if defined(WHETSTONE_FAST)
#include "platform/order_barrier.h"
#include "platform/x87.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(WHETSTONE_DOUBLE)
const char precision_word[] = "Double";
#else
const char precision_word[] = "Single";
#endif

whet_real module_seconds[9];
whet_real module_mops[9];
whet_real module_mflops[9];
char module_titles[9][MODULE_TITLE_ROOM];
whet_real module_results[9];
whet_real check_sum;
whet_real total_seconds;

// N4's start indices. They live in a variable that other files could change, so that the
// optimiser cannot find N4's fixed point at build time and drop its loop.
int n4_start_indices[3] = {1, 2, 3};

#if defined(WHETSTONE_FAST)

// The optimised builds use a value just computed straight from the 53-bit registers in the
// statement after it, before it is rounded to the working precision; the plain build reads
// it back as stored.
#define JUST_COMPUTED(unrounded, stored) (unrounded)

// The x87 unit's own instructions, results with 64-bit significands.
static inline long double x87_atan(long double v)
{
    return x87_fpatan(v, 1.0L);
}

static inline long double x87_log(long double v)
{
    return x87_fyl2x(x87_fldln2(), v);
}

// e^v = 2^(whole + fraction), fraction within [-0.5, 0.5] as F2XM1 needs.
static inline long double x87_exp(long double v)
{
    const long double power = v * x87_fldl2e();
    const long double whole = x87_frndint(power);
    return x87_fscale(x87_f2xm1(power - whole) + 1.0L, whole);
}

#define WHET_SIN(v) x87_fsin(v)
#define WHET_COS(v) x87_fcos(v)
#define WHET_ATAN(v) x87_atan(v)
#define WHET_LOG(v) x87_log(v)
#define WHET_EXP(v) x87_exp(v)

// The optimiser would fold N3's three decisions into one toggle of j, and N4's
// k = l * k - (l - j) * k into k = j * k. A barrier on the value (no instruction) leaves it
// unknown to the optimiser, so every decision and product of those modules is done. In N3 the
// barrier sits in each arm: a barrier after the if would let the optimiser compute j without
// a branch, as one chain of set-on-condition instructions, slower than the predicted branches.
#define KEEP(value) order_barrier(value)
static inline int kept(int value)
{
    order_barrier(value);
    return value;
}
#define KEPT(expression) kept(expression)

#else

#define JUST_COMPUTED(unrounded, stored) double(stored)

// The library's double functions, one call per use.
#define WHET_SIN(v) std::sin(static_cast<double>(v))
#define WHET_COS(v) std::cos(static_cast<double>(v))
#define WHET_ATAN(v) std::atan(static_cast<double>(v))
#define WHET_LOG(v) std::log(static_cast<double>(v))
#define WHET_EXP(v) std::exp(static_cast<double>(v))

#define KEEP(value) ((void)0)
#define KEPT(expression) (expression)

#endif

// A call in every build; the optimiser expands n6_step and n7_shuffle into their loops.
__attribute__((noinline)) void n2_array_step(whet_real e[4], whet_real t, whet_real t2)
{
    for (int round = 0; round < 6; ++round) {
        const double e0 = (double(e[0]) + e[1] + e[2] - e[3]) * t;
        e[0] = e0;
        e[1] = (JUST_COMPUTED(e0, e[0]) + e[1] - e[2] + e[3]) * t;
        e[2] = (double(e[0]) - e[1] + e[2] + e[3]) * t;
        e[3] = (double(e[1]) - e[0] + e[2] + e[3]) / t2;
    }
}

void n6_step(whet_real& x, whet_real& y, whet_real& z, whet_real t, whet_real t1, whet_real t2)
{
    x = y;
    y = z;
    const double x_new = (double(x) + y) * t;
    x = x_new;
    y = (JUST_COMPUTED(x_new, x) + y) * t1;
    z = (double(x) + y) / t2;
}

void n7_shuffle(whet_real e[4], int j, int k, int l)
{
    e[j] = e[k];
    e[k] = e[l];
    e[l] = e[j];
}

void record_module_result(const char* title, float ops, int rate_kind, whet_real check, whet_real seconds,
                          int calibration_round, int module)
{
    check_sum = double(check_sum) + check;
    module_seconds[module] = seconds;
    std::snprintf(module_titles[module], MODULE_TITLE_ROOM, "%s", title);
    total_seconds = double(total_seconds) + seconds;
    if (calibration_round == 1) {
        module_results[module] = check;
    }
    if (calibration_round != 0) {
        return;
    }
    std::printf("%s %24.17f    ", module_titles[module], double(module_results[module]));
    // The clock moves in steps of 0.01 s: a module inside one step has no rate.
    const whet_real rate = seconds > 0 ? ops / (double(seconds) * 1000000.0) : 0.0;
    if (rate_kind == 1) {
        module_mops[module] = MFLOPS_MARKER;
        module_mflops[module] = rate;
        std::printf(" %9.3f          %9.3f\n", double(module_mflops[module]), double(seconds));
    } else {
        module_mops[module] = rate;
        module_mflops[module] = 0;
        std::printf("           %9.3f%9.3f\n", double(module_mops[module]), double(seconds));
    }
}

namespace
{

// A module's operations in this call: per pass times passes, in double, rounded to single.
float module_ops(int per_pass, int passes)
{
    return static_cast<float>(double(per_pass) * passes);
}

} // namespace

void run_whetstone_modules(int passes, int inner_scale, int calibration_round)
{
    const whet_real t0 = 0.49999975;
    const whet_real t1 = 0.50000025;
    const whet_real t2 = 2.0;
    whet_real t = t0;
    whet_real e[4] = {1.0, -1.0, -1.0, -1.0};
    whet_real x, y, z;
    int j, k, l;
    int count;
    // Start reading in the working precision; the end reading as clock_seconds gives it
    // (unrounded in the optimised builds), the difference taken in double.
    whet_real start;
    whet_real seconds;

    check_sum = 0;

    /* --- N1: floating point, array elements; ten counts per pass, time divided by 10 --- */
    count = 12 * inner_scale;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < 10 * count; ++i) {
            const double e0 = (double(e[0]) + e[1] + e[2] - e[3]) * t;
            e[0] = e0;
            e[1] = (JUST_COMPUTED(e0, e[0]) + e[1] - e[2] + e[3]) * t;
            e[2] = (double(e[0]) - e[1] + e[2] + e[3]) * t;
            e[3] = (double(e[1]) - e[0] + e[2] + e[3]) * t;
        }
        t = 1.0 - t;
    }
    t = t0;
    seconds = (double(clock_seconds()) - start) / 10.0;
    record_module_result("N1 floating point", module_ops(16 * count, passes), 1, e[3], seconds,
                         calibration_round, 1);

    /* --- N2: floating point, array as parameter --- */
    count = 14 * inner_scale;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            n2_array_step(e, t, t2);
        }
        t = 1.0 - t;
    }
    t = t0;
    seconds = double(clock_seconds()) - start;
    record_module_result("N2 floating point", module_ops(96 * count, passes), 1, e[3], seconds,
                         calibration_round, 2);

    /* --- N3: conditional jumps --- */
    count = 345 * inner_scale;
    j = 1;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            if (j == 1) {
                j = 2;
                KEEP(j);
            } else {
                j = 3;
                KEEP(j);
            }
            if (j > 2) {
                j = 0;
                KEEP(j);
            } else {
                j = 1;
                KEEP(j);
            }
            if (j < 1) {
                j = 1;
                KEEP(j);
            } else {
                j = 0;
                KEEP(j);
            }
        }
    }
    seconds = double(clock_seconds()) - start;
    record_module_result("N3 if then else  ", module_ops(3 * count, passes), 2, j, seconds, calibration_round,
                         3);

    /* --- N4: integer arithmetic, stored as floating point --- */
    count = 210 * inner_scale;
    j = n4_start_indices[0];
    k = n4_start_indices[1];
    l = n4_start_indices[2];
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            j = (k - j) * j * (l - k);
            k = KEPT(l * k) - (l - j) * k;
            l = (l - k) * (k + j);
            e[l - 2] = j + k + l;
            e[k - 2] = j * k * l;
        }
    }
    seconds = double(clock_seconds()) - start;
    record_module_result("N4 fixed point   ", module_ops(15 * count, passes), 2, double(e[0]) + e[1], seconds,
                         calibration_round, 4);

    /* --- N5: trigonometric functions; count - 1 iterations per pass --- */
    count = 32 * inner_scale;
    x = 0.5;
    y = 0.5;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 1; i < count; ++i) {
            const auto x_new = t * WHET_ATAN(t2 * WHET_SIN(x) * WHET_COS(x) /
                                             (WHET_COS(double(x) + y) + WHET_COS(double(x) - y) - 1.0));
            x = x_new;
            y = t * WHET_ATAN(t2 * WHET_SIN(y) * WHET_COS(y) /
                              (WHET_COS(JUST_COMPUTED(x_new, x) + y) + WHET_COS(double(x) - y) - 1.0));
        }
        t = 1.0 - t;
    }
    t = t0;
    seconds = double(clock_seconds()) - start;
    record_module_result("N5 sin,cos etc.  ", module_ops(26 * count, passes), 2, y, seconds,
                         calibration_round, 5);

    /* --- N6: floating point, procedure call --- */
    count = 899 * inner_scale;
    x = 1.0;
    y = 1.0;
    z = 1.0;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            n6_step(x, y, z, t, t1, t2);
        }
    }
    seconds = double(clock_seconds()) - start;
    record_module_result("N6 floating point", module_ops(6 * count, passes), 1, z, seconds, calibration_round,
                         6);

    /* --- N7: array references --- */
    count = 616 * inner_scale;
    j = 0;
    k = 1;
    l = 2;
    e[0] = 1.0;
    e[1] = 2.0;
    e[2] = 3.0;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            n7_shuffle(e, j, k, l);
        }
    }
    seconds = double(clock_seconds()) - start;
    record_module_result("N7 assignments   ", module_ops(3 * count, passes), 2, e[2], seconds,
                         calibration_round, 7);

    /* --- N8: standard functions, the division first --- */
    count = 93 * inner_scale;
    x = 0.75;
    start = clock_seconds();
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            x = WHET_EXP(WHET_LOG(x) / t1 * 0.5);
        }
    }
    seconds = double(clock_seconds()) - start;
    record_module_result("N8 exp,sqrt etc. ", module_ops(4 * count, passes), 2, x, seconds, calibration_round,
                         8);
}
