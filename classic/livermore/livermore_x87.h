// Logarithms and the exponential of the optimised build, taken with the x87 unit's own
// instructions instead of the maths library. At control word 0x127F every result is rounded
// to 53 bits, so converting it to double changes nothing.
#pragma once
#include "platform/x87.h"

// log10(x) = log10(2) * log2(x).
static inline long double x87_log10(long double x)
{
    return x87_fyl2x(x87_fldlg2(), x);
}

// ln(x) = ln(2) * log2(x).
static inline long double x87_ln(long double x)
{
    return x87_fyl2x(x87_fldln2(), x);
}

// e^x = 2^(x log2(e)): 2^fraction - 1 from F2XM1 (the fraction lies in [-0.5, 0.5] after
// rounding to nearest), then scaled by the whole part.
static inline long double x87_exp(long double x)
{
    const long double power = x * x87_fldl2e();
    const long double whole = x87_frndint(power);
    const long double fraction = power - whole;
    return x87_fscale(x87_f2xm1(fraction) + 1.0L, whole);
}
