// The MMX instructions of velligant, each instruction or fixed sequence one asm statement on
// the %mm registers. (g++ maps the mmintrin.h intrinsics onto SSE registers on x86-64, so
// they would not measure MMX.) Every stretch of MMX work ends with mmx_end() before the clock
// is read or floating-point work is done, since the MMX registers are the x87 registers.
#pragma once
#include <cstdint>

using mmx_word = std::uint64_t;
using mmx_group = mmx_word[8];

// The memory operand of eight consecutive words, so that each asm statement names exactly
// the memory it reads and writes.
#define MMX_GROUP(p) (*reinterpret_cast<mmx_group*>(p))
#define MMX_CONST_GROUP(p) (*reinterpret_cast<const mmx_group*>(p))

// EMMS: empties the MMX state. Also a compiler barrier, so no MMX work moves past the
// clock readings around it.
static inline void mmx_end()
{
    asm volatile("emms" ::: "memory");
}

// R = 0, done with MMX (R XOR R).
static inline void mmx_clear(mmx_word& r)
{
    asm volatile("pxor %%mm0, %%mm0\n\t"
                 "movq %%mm0, %[r]"
                 : [r] "=m"(r)
                 :
                 : "mm0");
}

// One word of the check fold: R = R OR a; shifted = a >> count (64-bit logical shift);
// R = R OR shifted.
static inline void mmx_fold(mmx_word& r, mmx_word& shifted, const mmx_word& a, const mmx_word& count)
{
    asm volatile("movq %[r], %%mm0\n\t"
                 "movq %[a], %%mm1\n\t"
                 "por %%mm1, %%mm0\n\t"
                 "psrlq %[count], %%mm1\n\t"
                 "movq %%mm1, %[shifted]\n\t"
                 "por %[shifted], %%mm0\n\t"
                 "movq %%mm0, %[r]"
                 : [r] "+m"(r), [shifted] "=m"(shifted)
                 : [a] "m"(a), [count] "m"(count)
                 : "mm0", "mm1");
}

// R = R OR value.
static inline void mmx_or_into(mmx_word& r, const mmx_word& value)
{
    asm volatile("movq %[r], %%mm0\n\t"
                 "por %[value], %%mm0\n\t"
                 "movq %%mm0, %[r]"
                 : [r] "+m"(r)
                 : [value] "m"(value)
                 : "mm0");
}

// Standard Macros, one element: mm0 <- a; mm1 <- b; mm0 <- op(mm0, mm1); the result stored
// to its own temporary in memory, then copied from there to a as a plain 8-byte copy.
#define MMX_M_ELEMENT(name, op)                                                                              \
    static inline void name(mmx_word& a, const mmx_word& b, mmx_word& temporary)                             \
    {                                                                                                        \
        mmx_word copy;                                                                                       \
        asm volatile("movq %[a], %%mm0\n\t"                                                                  \
                     "movq %[b], %%mm1\n\t" op " %%mm1, %%mm0\n\t"                                           \
                     "movq %%mm0, %[temporary]\n\t"                                                          \
                     "movq %[temporary], %[copy]\n\t"                                                        \
                     "movq %[copy], %[a]"                                                                    \
                     : [a] "+m"(a), [temporary] "=m"(temporary), [copy] "=&r"(copy)                          \
                     : [b] "m"(b)                                                                            \
                     : "mm0", "mm1");                                                                        \
    }

MMX_M_ELEMENT(m_element_pcmpeqb, "pcmpeqb")
MMX_M_ELEMENT(m_element_pmaddwd, "pmaddwd")
MMX_M_ELEMENT(m_element_packuswb, "packuswb")
MMX_M_ELEMENT(m_element_por, "por")

// Standard Macros, shift element: as above, with the count 15 loaded into mm1 from a general
// register in place of b.
static inline void m_element_psraw(mmx_word& a, mmx_word& temporary)
{
    mmx_word copy;
    asm volatile("movq %[a], %%mm0\n\t"
                 "movd %[count], %%mm1\n\t"
                 "psraw %%mm1, %%mm0\n\t"
                 "movq %%mm0, %[temporary]\n\t"
                 "movq %[temporary], %[copy]\n\t"
                 "movq %[copy], %[a]"
                 : [a] "+m"(a), [temporary] "=m"(temporary), [copy] "=&r"(copy)
                 : [count] "r"(15)
                 : "mm0", "mm1");
}

// Extended Macros, one group of eight: mmN <- a[N] for N = 0 to 7; then mmN <- op(mmN, b[N])
// with b[N] a memory operand; then a[N] <- mmN.
#define MMX_E_GROUP(name, op)                                                                                \
    static inline void name(mmx_word* a, const mmx_word* b)                                                  \
    {                                                                                                        \
        asm volatile("movq 0(%[pa]), %%mm0\n\t"                                                              \
                     "movq 8(%[pa]), %%mm1\n\t"                                                              \
                     "movq 16(%[pa]), %%mm2\n\t"                                                             \
                     "movq 24(%[pa]), %%mm3\n\t"                                                             \
                     "movq 32(%[pa]), %%mm4\n\t"                                                             \
                     "movq 40(%[pa]), %%mm5\n\t"                                                             \
                     "movq 48(%[pa]), %%mm6\n\t"                                                             \
                     "movq 56(%[pa]), %%mm7\n\t" op " 0(%[pb]), %%mm0\n\t" op " 8(%[pb]), %%mm1\n\t" op      \
                     " 16(%[pb]), %%mm2\n\t" op " 24(%[pb]), %%mm3\n\t" op " 32(%[pb]), %%mm4\n\t" op        \
                     " 40(%[pb]), %%mm5\n\t" op " 48(%[pb]), %%mm6\n\t" op " 56(%[pb]), %%mm7\n\t"           \
                     "movq %%mm0, 0(%[pa])\n\t"                                                              \
                     "movq %%mm1, 8(%[pa])\n\t"                                                              \
                     "movq %%mm2, 16(%[pa])\n\t"                                                             \
                     "movq %%mm3, 24(%[pa])\n\t"                                                             \
                     "movq %%mm4, 32(%[pa])\n\t"                                                             \
                     "movq %%mm5, 40(%[pa])\n\t"                                                             \
                     "movq %%mm6, 48(%[pa])\n\t"                                                             \
                     "movq %%mm7, 56(%[pa])"                                                                 \
                     : "+m"(MMX_GROUP(a))                                                                    \
                     : [pa] "r"(a), [pb] "r"(b), "m"(MMX_CONST_GROUP(b))                                     \
                     : "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7");                              \
    }

MMX_E_GROUP(e_group_pcmpeqb, "pcmpeqb")
MMX_E_GROUP(e_group_pmaddwd, "pmaddwd")
MMX_E_GROUP(e_group_packuswb, "packuswb")
MMX_E_GROUP(e_group_por, "por")

// Extended Macros, shift group: psraw of each register by the immediate count 15, no b.
static inline void e_group_psraw(mmx_word* a)
{
    asm volatile("movq 0(%[pa]), %%mm0\n\t"
                 "movq 8(%[pa]), %%mm1\n\t"
                 "movq 16(%[pa]), %%mm2\n\t"
                 "movq 24(%[pa]), %%mm3\n\t"
                 "movq 32(%[pa]), %%mm4\n\t"
                 "movq 40(%[pa]), %%mm5\n\t"
                 "movq 48(%[pa]), %%mm6\n\t"
                 "movq 56(%[pa]), %%mm7\n\t"
                 "psraw $15, %%mm0\n\t"
                 "psraw $15, %%mm1\n\t"
                 "psraw $15, %%mm2\n\t"
                 "psraw $15, %%mm3\n\t"
                 "psraw $15, %%mm4\n\t"
                 "psraw $15, %%mm5\n\t"
                 "psraw $15, %%mm6\n\t"
                 "psraw $15, %%mm7\n\t"
                 "movq %%mm0, 0(%[pa])\n\t"
                 "movq %%mm1, 8(%[pa])\n\t"
                 "movq %%mm2, 16(%[pa])\n\t"
                 "movq %%mm3, 24(%[pa])\n\t"
                 "movq %%mm4, 32(%[pa])\n\t"
                 "movq %%mm5, 40(%[pa])\n\t"
                 "movq %%mm6, 48(%[pa])\n\t"
                 "movq %%mm7, 56(%[pa])"
                 : "+m"(MMX_GROUP(a))
                 : [pa] "r"(a)
                 : "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7");
}

// The whole timed loop of the 42-op test, as one sequence because mm4 to mm7 carry their
// values from element to element and from pass to pass: they start at zero, then `passes`
// sweeps over a[0] to a[count - 1], each element: mm0 <- low 32 bits of b[i] (movd), mm1 <- mm0,
// mm2 <- mm1, mm3 <- mm2, the 42 operations, a[i] <- mm3. Takes `passes` >= 1 and `count` >= 1;
// a and b are the test's whole arrays of `words` words.
template <int words>
static inline void mmx_42_op_sweeps(mmx_word (&a)[words], const mmx_word (&b)[words], long count, long passes)
{
    long i;
    asm volatile("pxor %%mm4, %%mm4\n\t"
                 "pxor %%mm5, %%mm5\n\t"
                 "pxor %%mm6, %%mm6\n\t"
                 "pxor %%mm7, %%mm7\n"
                 "1:\n\t"
                 "xor %[i], %[i]\n"
                 "2:\n\t"
                 "movd (%[pb],%[i],8), %%mm0\n\t"
                 "movq %%mm0, %%mm1\n\t"
                 "movq %%mm1, %%mm2\n\t"
                 "movq %%mm2, %%mm3\n\t"
                 "packssdw %%mm0, %%mm4\n\t"
                 "paddb %%mm1, %%mm5\n\t"
                 "packsswb %%mm2, %%mm6\n\t"
                 "paddd %%mm3, %%mm7\n\t"
                 "packuswb %%mm4, %%mm0\n\t"
                 "paddsb %%mm5, %%mm1\n\t"
                 "paddsw %%mm6, %%mm2\n\t"
                 "paddusb %%mm7, %%mm3\n\t"
                 "paddusw %%mm1, %%mm4\n\t"
                 "paddw %%mm2, %%mm5\n\t"
                 "pand %%mm3, %%mm6\n\t"
                 "pandn %%mm4, %%mm7\n\t"
                 "pcmpeqb %%mm5, %%mm0\n\t"
                 "pcmpeqd %%mm6, %%mm1\n\t"
                 "pcmpeqw %%mm7, %%mm2\n\t"
                 "pcmpgtb %%mm0, %%mm3\n\t"
                 "pcmpgtd %%mm1, %%mm4\n\t"
                 "pcmpgtw %%mm2, %%mm5\n\t"
                 "pmaddwd %%mm3, %%mm6\n\t"
                 "pmulhw %%mm4, %%mm7\n\t"
                 "por %%mm5, %%mm0\n\t"
                 "psllw %%mm6, %%mm7\n\t"
                 "pslld $2, %%mm0\n\t"
                 "psllq $3, %%mm1\n\t"
                 "psraw %%mm7, %%mm2\n\t"
                 "psrad %%mm0, %%mm3\n\t"
                 "psrlw $4, %%mm4\n\t"
                 "psrld %%mm1, %%mm5\n\t"
                 "psrlq %%mm2, %%mm6\n\t"
                 "psubb %%mm3, %%mm7\n\t"
                 "psubd %%mm4, %%mm0\n\t"
                 "psubsw %%mm5, %%mm1\n\t"
                 "psubusb %%mm6, %%mm2\n\t"
                 "psubusw %%mm7, %%mm3\n\t"
                 "psubw %%mm0, %%mm4\n\t"
                 "psubsb %%mm1, %%mm5\n\t"
                 "punpckhbw %%mm2, %%mm6\n\t"
                 "punpckhdq %%mm3, %%mm7\n\t"
                 "punpcklbw %%mm4, %%mm0\n\t"
                 "punpckldq %%mm5, %%mm1\n\t"
                 "punpcklwd %%mm6, %%mm2\n\t"
                 "pxor %%mm7, %%mm3\n\t"
                 "movq %%mm3, (%[pa],%[i],8)\n\t"
                 "inc %[i]\n\t"
                 "cmp %[count], %[i]\n\t"
                 "jb 2b\n\t"
                 "dec %[passes]\n\t"
                 "jnz 1b"
                 : "+m"(a), [i] "=&r"(i), [passes] "+r"(passes)
                 : [pa] "r"(a), [pb] "r"(b), [count] "r"(count), "m"(b)
                 : "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7", "cc");
}
