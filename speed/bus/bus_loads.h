// The bus read test's blocks of 64 loads, as inline assembly: every load is one 32-bit read
// at a constant displacement from the block pointer that no optimiser can remove, merge,
// widen or reorder. x86 reads unaligned words in hardware, so any byte offset is allowed.
#pragma once
#include <cstdint>

// A block's words as one memory operand, so the compiler knows what each asm reads.
using short_block = unsigned char[256];   // 64 consecutive words (Inc 4)
using stride_block = unsigned char[2048]; // one word every 32 bytes (Inc 32)

// Word k = 8b + j of a block: rows b of eight loads, 0 to 7. With Inc 4 a row is one
// 32-byte half of a 64-byte group: even rows hold data_pattern, odd rows alt_pattern.
// clang-format off
#define BUS_ROW(X, b) X(b, 0) X(b, 1) X(b, 2) X(b, 3) X(b, 4) X(b, 5) X(b, 6) X(b, 7)
#define BUS_BLOCK(X) \
    BUS_ROW(X, 0) BUS_ROW(X, 1) BUS_ROW(X, 2) BUS_ROW(X, 3) \
    BUS_ROW(X, 4) BUS_ROW(X, 5) BUS_ROW(X, 6) BUS_ROW(X, 7)
// Even rows AND, odd rows XOR.
#define BUS_AND_XOR_BLOCK(A, X) \
    BUS_ROW(A, 0) BUS_ROW(X, 1) BUS_ROW(A, 2) BUS_ROW(X, 3) \
    BUS_ROW(A, 4) BUS_ROW(X, 5) BUS_ROW(A, 6) BUS_ROW(X, 7)
// clang-format on

// Displacements of word k: 4k bytes with Inc 4, 32k bytes with Inc 32 (the assembler adds).
#define BUS_AT4(b, j) "32*" #b "+4*" #j "(%[p])"
#define BUS_AT32(b, j) "256*" #b "+32*" #j "(%[p])"

// With two registers even words go to the first and odd words to the second.
#define BUS_REG_0 "%[r1]"
#define BUS_REG_1 "%[r2]"
#define BUS_REG_2 "%[r1]"
#define BUS_REG_3 "%[r2]"
#define BUS_REG_4 "%[r1]"
#define BUS_REG_5 "%[r2]"
#define BUS_REG_6 "%[r1]"
#define BUS_REG_7 "%[r2]"

#define BUS_MOV1(b, j) "movl " BUS_AT4(b, j) ", %[r]\n\t"
#define BUS_MOV2(b, j) "movl " BUS_AT4(b, j) ", " BUS_REG_##j "\n\t"
#define BUS_AND1(b, j) "andl " BUS_AT4(b, j) ", %[r]\n\t"
#define BUS_AND2(b, j) "andl " BUS_AT4(b, j) ", " BUS_REG_##j "\n\t"
#define BUS_XOR1(b, j) "xorl " BUS_AT4(b, j) ", %[r]\n\t"
#define BUS_XOR2(b, j) "xorl " BUS_AT4(b, j) ", " BUS_REG_##j "\n\t"
#define BUS_STRIDE(b, j) "movl " BUS_AT32(b, j) ", %[r]\n\t"

// 64 words into one register, each load overwriting the last.
static inline void mov_block_1(const unsigned char* p)
{
    std::uint32_t r;
    asm volatile(BUS_BLOCK(BUS_MOV1)
                 : [r] "=&r"(r)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p)));
}

// 64 words into two registers, alternately.
static inline void mov_block_2(const unsigned char* p)
{
    std::uint32_t r1, r2;
    asm volatile(BUS_BLOCK(BUS_MOV2)
                 : [r1] "=&r"(r1), [r2] "=&r"(r2)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p)));
}

// r AND every word.
static inline std::uint32_t and_block_1(const unsigned char* p, std::uint32_t r)
{
    asm volatile(BUS_BLOCK(BUS_AND1)
                 : [r] "+r"(r)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p))
                 : "cc");
    return r;
}

// r1 AND the even words, r2 AND the odd words.
static inline void and_block_2(const unsigned char* p, std::uint32_t& r1, std::uint32_t& r2)
{
    asm volatile(BUS_BLOCK(BUS_AND2)
                 : [r1] "+r"(r1), [r2] "+r"(r2)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p))
                 : "cc");
}

// r AND the words of the first 32 bytes of every 64, XOR the words of the second 32.
static inline std::uint32_t and_xor_block_1(const unsigned char* p, std::uint32_t r)
{
    asm volatile(BUS_AND_XOR_BLOCK(BUS_AND1, BUS_XOR1)
                 : [r] "+r"(r)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p))
                 : "cc");
    return r;
}

// As and_xor_block_1, even words into r1 and odd words into r2.
static inline void and_xor_block_2(const unsigned char* p, std::uint32_t& r1, std::uint32_t& r2)
{
    asm volatile(BUS_AND_XOR_BLOCK(BUS_AND2, BUS_XOR2)
                 : [r1] "+r"(r1), [r2] "+r"(r2)
                 : [p] "r"(p), "m"(*reinterpret_cast<const short_block*>(p))
                 : "cc");
}

// 64 words, one every 32 bytes, into one register.
static inline void stride_block_1(const unsigned char* p)
{
    std::uint32_t r;
    asm volatile(BUS_BLOCK(BUS_STRIDE)
                 : [r] "=&r"(r)
                 : [p] "r"(p), "m"(*reinterpret_cast<const stride_block*>(p)));
}
