// The x87 instructions that the suite names, one small wrapper each. Results are long double
// (64-bit significand); arithmetic on them rounds as the control word says (0x127F: 53 bits).
#pragma once

// 53-bit precision, round to nearest, all exceptions masked.
constexpr unsigned short X87_CONTROL_WORD = 0x127F;

static inline void x87_load_control_word(unsigned short word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

static inline unsigned short x87_store_control_word()
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

static inline long double x87_fsin(long double x)
{
    long double r;
    asm volatile("fsin" : "=t"(r) : "0"(x));
    return r;
}

static inline long double x87_fcos(long double x)
{
    long double r;
    asm volatile("fcos" : "=t"(r) : "0"(x));
    return r;
}

static inline long double x87_fsqrt(long double x)
{
    long double r;
    asm volatile("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

// atan(y / x), with the quadrant of (x, y).
static inline long double x87_fpatan(long double y, long double x)
{
    long double r;
    asm volatile("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// y * log2(x).
static inline long double x87_fyl2x(long double y, long double x)
{
    long double r;
    asm volatile("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// 2^x - 1 for -1 <= x <= 1.
static inline long double x87_f2xm1(long double x)
{
    long double r;
    asm volatile("f2xm1" : "=t"(r) : "0"(x));
    return r;
}

// x * 2^trunc(e).
static inline long double x87_fscale(long double x, long double e)
{
    long double r;
    asm volatile("fscale" : "=t"(r) : "0"(x), "u"(e));
    return r;
}

// x rounded to an integer as the control word says (to nearest at 0x127F).
static inline long double x87_frndint(long double x)
{
    long double r;
    asm volatile("frndint" : "=t"(r) : "0"(x));
    return r;
}

static inline long double x87_fldl2e()
{
    long double r;
    asm volatile("fldl2e" : "=t"(r));
    return r;
}

static inline long double x87_fldl2t()
{
    long double r;
    asm volatile("fldl2t" : "=t"(r));
    return r;
}

static inline long double x87_fldln2()
{
    long double r;
    asm volatile("fldln2" : "=t"(r));
    return r;
}

static inline long double x87_fldlg2()
{
    long double r;
    asm volatile("fldlg2" : "=t"(r));
    return r;
}

static inline long double x87_fldpi()
{
    long double r;
    asm volatile("fldpi" : "=t"(r));
    return r;
}
