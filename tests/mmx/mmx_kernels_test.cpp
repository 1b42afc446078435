// velligant's parts without its main: the command line, the texts, the processor check, the
// instruction tests' check values, the calibration rule and the report line.
#include "fake_seams.h"
#include "mmx_kernels.h"
#include "mmx_texts.h"

#include "build_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

/* --- command line --- */

TEST(CommandLine, ParametersTable)
{
    const std::string long_name(100, 'L');
    const std::string cut_in_a_character = std::string(78, 'a') + "\xC3\xA9" + "bbb"; // é at 79-80
    const std::string whole_at_the_cut = std::string(77, 'a') + "\xC3\xA9" + "bbb";   // é at 78-79
    struct {
        std::vector<const char*> parameters; // after the program name
        int close_mode;
        std::string results_file_name;
        int array_dim;
    } cases[] = {
        {{}, CLOSE_MODE_NOT_GIVEN, "MMXres.txt", 512},
        // Only the first character of CN counts, and only in upper case.
        {{"Close"}, CLOSE_MODE_CLOSE, "MMXres.txt", 512},
        {{"C"}, CLOSE_MODE_CLOSE, "MMXres.txt", 512},
        {{"Cx"}, CLOSE_MODE_CLOSE, "MMXres.txt", 512},
        {{"NoClose"}, CLOSE_MODE_NO_CLOSE, "MMXres.txt", 512},
        {{"N"}, CLOSE_MODE_NO_CLOSE, "MMXres.txt", 512},
        {{"c"}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        {{"n"}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        {{"x"}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        {{"-N"}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        {{""}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        // LF and DIM are read only after a recognised CN.
        {{"x", "log.txt", "1000"}, CLOSE_MODE_UNRECOGNISED, "MMXres.txt", 512},
        // LF: the first word.
        {{"C", "log.txt"}, CLOSE_MODE_CLOSE, "log.txt", 512},
        {{"C", "  two words"}, CLOSE_MODE_CLOSE, "two", 512},
        {{"C", ""}, CLOSE_MODE_CLOSE, "MMXres.txt", 512},
        {{"C", "   "}, CLOSE_MODE_CLOSE, "MMXres.txt", 512},
        {{"C", long_name.c_str()}, CLOSE_MODE_CLOSE, long_name.substr(0, 79), 512},
        // A cut name ends on a whole UTF-8 character.
        {{"C", cut_in_a_character.c_str()}, CLOSE_MODE_CLOSE, std::string(78, 'a'), 512},
        {{"C", whole_at_the_cut.c_str()}, CLOSE_MODE_CLOSE, whole_at_the_cut.substr(0, 79), 512},
        // DIM: a leading number in range, else 512.
        {{"N", "f", "511"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", "512"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", "131072"}, CLOSE_MODE_NO_CLOSE, "f", 131072},
        {{"N", "f", "131073"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", "1000x"}, CLOSE_MODE_NO_CLOSE, "f", 1000},
        {{"N", "f", "abc"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", ""}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", " +600"}, CLOSE_MODE_NO_CLOSE, "f", 600},
        {{"N", "f", "-600"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", "99999999999"}, CLOSE_MODE_NO_CLOSE, "f", 512},
        {{"N", "f", "4294968320"}, CLOSE_MODE_NO_CLOSE, "f", 512}, // 1024 modulo 2^32
        // Parameters after the third are ignored.
        {{"C", "f", "1001", "2048"}, CLOSE_MODE_CLOSE, "f", 1001},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"velligant"};
        argv.insert(argv.end(), c.parameters.begin(), c.parameters.end());
        int close_mode = CLOSE_MODE_NOT_GIVEN;
        int array_dim = DIM_MINIMUM;
        char name[NAME_FIELD];
        std::copy(default_results_file_name, default_results_file_name + NAME_FIELD, name);
        read_command_line(static_cast<int>(argv.size()), argv.data(), close_mode, name, array_dim);
        std::string shown = c.parameters.empty() ? "" : c.parameters[0];
        EXPECT_EQ(close_mode, c.close_mode) << "CN \"" << shown << "\"";
        EXPECT_EQ(std::string(name), c.results_file_name) << "CN \"" << shown << "\"";
        EXPECT_EQ(array_dim, c.array_dim)
            << "DIM \"" << (c.parameters.size() > 2 ? c.parameters[2] : "") << "\"";
    }
}

/* --- texts --- */

std::string printed(void (*print)(std::FILE*))
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    print(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(Texts, UsageAndStoredExample)
{
    EXPECT_EQ(printed(print_usage_text), usage_text);
    EXPECT_EQ(printed(print_stored_example), stored_example(compiler_text));
    EXPECT_EQ(printed(print_compiler_line),
              "  " + std::string(compiler_text) + ", M = Standard Macros, E = Extended Macros\n\n");
}

/* --- processor check --- */

TEST(ProcessorCheck, OnlyAPresentFlagCountsAsMmx)
{
    fake_set_cpu_mmx(cpu_mmx::absent);
    EXPECT_FALSE(mmx_detected());
    fake_set_cpu_mmx(cpu_mmx::no_cpuid);
    EXPECT_FALSE(mmx_detected());
    fake_set_cpu_mmx(cpu_mmx::present);
    EXPECT_TRUE(mmx_detected());
}

/* --- the instruction tests --- */

// The tests run on the program's own arrays, zero at start as in a fresh run.
class InstructionTests : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::fill(std::begin(mmx_array_a), std::end(mmx_array_a), 0);
        std::fill(std::begin(mmx_array_b), std::end(mmx_array_b), 0);
    }
    static std::uint32_t result() { return static_cast<std::uint32_t>(mmx_result); }
};

const std::uint32_t sound_results[MMX_TEST_COUNT] = {0xff0000ff, 0xff0000ff, 0x00000020, 0x00000020,
                                                     0xefffff00, 0xefffff00, 0xffffffff, 0xffffffff,
                                                     0xfff0f0ff, 0xfff0f0ff, 0xffffffff};

// Every pass count from 4 on (packuswb settles at the fourth pass; accepted rounds have at
// least 160).
TEST_F(InstructionTests, SoundResultsForEveryDimAndPassCount)
{
    for (int array_dim : {512, 1001, 131072}) {
        for (int passes : {4, 5, 160}) {
            for (int t = 0; t < MMX_TEST_COUNT; ++t) {
                run_round(mmx_tests[t], array_dim, passes);
                EXPECT_EQ(result(), sound_results[t])
                    << "test " << t + 1 << ", DIM " << array_dim << ", " << passes << " passes";
            }
        }
    }
}

TEST_F(InstructionTests, ElementsAfterEachPass)
{
    struct {
        int test; // 1 to 11
        int passes;
        mmx_word element; // every A[i], i < DIM
    } cases[] = {
        {1, 1, 0xFF000000FF0000FF},
        {2, 3, 0xFF000000FF0000FF},
        {3, 2, 0},
        {4, 2, 0},
        // packuswb: the low half packs A, the high half packs B.
        {5, 1, 0xEF0F1100EF0F1100},
        {5, 2, 0xEF0F110000FF00FF},
        {5, 3, 0xEF0F110000FFFFFF},
        {5, 4, 0xEF0F110000FFFF00},
        {5, 9, 0xEF0F110000FFFF00},
        {6, 1, 0xEF0F1100EF0F1100},
        {6, 2, 0xEF0F110000FF00FF},
        {6, 3, 0xEF0F110000FFFFFF},
        {6, 4, 0xEF0F110000FFFF00},
        {7, 2, pattern_all_ones},
        {8, 2, pattern_all_ones},
        {9, 2, pattern_compare},
        {10, 2, pattern_compare},
    };
    for (const auto& c : cases) {
        run_round(mmx_tests[c.test - 1], 512, c.passes);
        for (int i = 0; i < 512; ++i) {
            ASSERT_EQ(mmx_array_a[i], c.element)
                << "test " << c.test << ", " << c.passes << " passes, A[" << i << "]";
        }
    }
}

// The M form runs up to 3 and the E form up to 7 elements past DIM; they are processed but
// not set and not folded into the check value.
TEST_F(InstructionTests, GroupsReachPastDimWithoutCountingThere)
{
    const int array_dim = 1001;
    struct {
        int test;
        int processed_up_to; // elements below this index are processed
    } cases[] = {{9, 1004}, {10, 1008}};
    for (const auto& c : cases) {
        for (int i = array_dim; i < array_dim + 16; ++i) {
            mmx_array_a[i] = 0;
            mmx_array_b[i] = 0x100; // a bit that pattern_compare lacks
        }
        run_round(mmx_tests[c.test - 1], array_dim, 1);
        for (int i = array_dim; i < array_dim + 16; ++i) {
            EXPECT_EQ(mmx_array_a[i], i < c.processed_up_to ? 0x100u : 0u)
                << "test " << c.test << ", A[" << i << "]";
        }
        EXPECT_EQ(result(), 0xfff0f0ffu) << "test " << c.test;
    }
}

TEST_F(InstructionTests, ShiftTestsLeaveB)
{
    run_round(mmx_tests[5], 512, 1); // packuswb E sets B to pattern_pack
    run_round(mmx_tests[6], 512, 2);
    run_round(mmx_tests[7], 512, 2);
    EXPECT_TRUE(std::all_of(mmx_array_b, mmx_array_b + 512, [](mmx_word b) { return b == pattern_pack; }));
}

// From the fourth element on the 42-op elements repeat the cycle 0x0000000001010101,
// 0x00000000FFFFFFFF, 0, from pass to pass as well.
TEST_F(InstructionTests, FortyTwoOpElementsCycle)
{
    const mmx_word cycle[3] = {0x0000000001010101, 0x00000000FFFFFFFF, 0};
    for (int passes : {1, 2, 5}) {
        run_round(mmx_tests[10], 512, passes);
        EXPECT_EQ(result(), 0xffffffffu);
        const mmx_word* start = std::find(cycle, cycle + 3, mmx_array_a[3]);
        ASSERT_NE(start, cycle + 3) << std::hex << mmx_array_a[3];
        for (int i = 3; i < 512; ++i) {
            ASSERT_EQ(mmx_array_a[i], cycle[(start - cycle + i - 3) % 3])
                << passes << " passes, A[" << i << "]";
        }
    }
}

/* --- a model of the 42 operations in plain C++, lane by lane --- */

template <int bits> std::int64_t signed_lane(mmx_word x)
{
    return static_cast<std::int64_t>(x << (64 - bits)) >> (64 - bits);
}

// Applies f to each pair of lanes of `bits` bits; f gets and returns the lanes as integers.
template <int bits, typename F> mmx_word lanes(mmx_word d, mmx_word s, F f)
{
    const mmx_word mask = bits == 64 ? ~mmx_word{0} : (mmx_word{1} << bits) - 1;
    mmx_word r = 0;
    for (int k = 0; k < 64; k += bits) {
        r |= (static_cast<mmx_word>(f((d >> k) & mask, (s >> k) & mask)) & mask) << k;
    }
    return r;
}

std::int64_t clamp(std::int64_t v, std::int64_t low, std::int64_t high)
{
    return v < low ? low : v > high ? high : v;
}

template <int bits> mmx_word add(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) { return x + y; });
}
template <int bits> mmx_word sub(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) { return x - y; });
}
template <int bits> mmx_word add_signed_saturated(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) {
        return clamp(signed_lane<bits>(x) + signed_lane<bits>(y), -(1LL << (bits - 1)),
                     (1LL << (bits - 1)) - 1);
    });
}
template <int bits> mmx_word sub_signed_saturated(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) {
        return clamp(signed_lane<bits>(x) - signed_lane<bits>(y), -(1LL << (bits - 1)),
                     (1LL << (bits - 1)) - 1);
    });
}
template <int bits> mmx_word add_unsigned_saturated(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) {
        return clamp(static_cast<std::int64_t>(x + y), 0, (1LL << bits) - 1);
    });
}
template <int bits> mmx_word sub_unsigned_saturated(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) { return x > y ? x - y : 0; });
}
template <int bits> mmx_word equal(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) { return x == y ? ~mmx_word{0} : 0; });
}
template <int bits> mmx_word greater(mmx_word d, mmx_word s)
{
    return lanes<bits>(d, s, [](mmx_word x, mmx_word y) {
        return signed_lane<bits>(x) > signed_lane<bits>(y) ? ~mmx_word{0} : 0;
    });
}
// Shifts by the whole 64-bit count: beyond the lane width gives 0, or the sign everywhere.
template <int bits> mmx_word shift_left(mmx_word d, mmx_word count)
{
    return lanes<bits>(d, 0, [count](mmx_word x, mmx_word) { return count >= bits ? 0 : x << count; });
}
template <int bits> mmx_word shift_right(mmx_word d, mmx_word count)
{
    return lanes<bits>(d, 0, [count](mmx_word x, mmx_word) { return count >= bits ? 0 : x >> count; });
}
template <int bits> mmx_word shift_right_arithmetic(mmx_word d, mmx_word count)
{
    return lanes<bits>(d, 0, [count](mmx_word x, mmx_word) {
        return static_cast<mmx_word>(signed_lane<bits>(x) >> (count >= bits ? bits - 1 : count));
    });
}
// Packs the lanes of d, then those of s, each clamped, into lanes of half the width.
template <int bits> mmx_word pack(mmx_word d, mmx_word s, std::int64_t low, std::int64_t high)
{
    mmx_word r = 0;
    int k = 0;
    for (mmx_word source : {d, s}) {
        for (int j = 0; j < 64; j += bits, k += bits / 2) {
            std::int64_t v = clamp(signed_lane<bits>(source >> j), low, high);
            r |= (static_cast<mmx_word>(v) & ((mmx_word{1} << (bits / 2)) - 1)) << k;
        }
    }
    return r;
}
// Interleaves the lanes of the low (or high) halves of d and s, d's lane first.
template <int bits> mmx_word unpack(mmx_word d, mmx_word s, bool high)
{
    mmx_word r = 0;
    int from = high ? 32 : 0;
    for (int k = 0; k < 64; k += 2 * bits, from += bits) {
        mmx_word mask = bits == 32 ? 0xFFFFFFFFu : (mmx_word{1} << bits) - 1;
        r |= ((d >> from) & mask) << k;
        r |= ((s >> from) & mask) << (k + bits);
    }
    return r;
}
mmx_word multiply_add(mmx_word d, mmx_word s)
{
    mmx_word r = 0;
    for (int k = 0; k < 64; k += 32) {
        std::int64_t sum = signed_lane<16>(d >> k) * signed_lane<16>(s >> k) +
                           signed_lane<16>(d >> (k + 16)) * signed_lane<16>(s >> (k + 16));
        r |= (static_cast<mmx_word>(sum) & 0xFFFFFFFFu) << k;
    }
    return r;
}
mmx_word multiply_high(mmx_word d, mmx_word s)
{
    return lanes<16>(d, s, [](mmx_word x, mmx_word y) {
        return static_cast<mmx_word>((signed_lane<16>(x) * signed_lane<16>(y)) >> 16);
    });
}

// One element of the 42-op test in the model, in the order and registers of the program.
mmx_word model_42_ops(mmx_word (&mm)[8], mmx_word b)
{
    mm[0] = b & 0xFFFFFFFFu;
    mm[1] = mm[0];
    mm[2] = mm[1];
    mm[3] = mm[2];
    mm[4] = pack<32>(mm[4], mm[0], -32768, 32767);    // packssdw
    mm[5] = add<8>(mm[5], mm[1]);                     // paddb
    mm[6] = pack<16>(mm[6], mm[2], -128, 127);        // packsswb
    mm[7] = add<32>(mm[7], mm[3]);                    // paddd
    mm[0] = pack<16>(mm[0], mm[4], 0, 255);           // packuswb
    mm[1] = add_signed_saturated<8>(mm[1], mm[5]);    // paddsb
    mm[2] = add_signed_saturated<16>(mm[2], mm[6]);   // paddsw
    mm[3] = add_unsigned_saturated<8>(mm[3], mm[7]);  // paddusb
    mm[4] = add_unsigned_saturated<16>(mm[4], mm[1]); // paddusw
    mm[5] = add<16>(mm[5], mm[2]);                    // paddw
    mm[6] = mm[6] & mm[3];                            // pand
    mm[7] = ~mm[7] & mm[4];                           // pandn
    mm[0] = equal<8>(mm[0], mm[5]);                   // pcmpeqb
    mm[1] = equal<32>(mm[1], mm[6]);                  // pcmpeqd
    mm[2] = equal<16>(mm[2], mm[7]);                  // pcmpeqw
    mm[3] = greater<8>(mm[3], mm[0]);                 // pcmpgtb
    mm[4] = greater<32>(mm[4], mm[1]);                // pcmpgtd
    mm[5] = greater<16>(mm[5], mm[2]);                // pcmpgtw
    mm[6] = multiply_add(mm[6], mm[3]);               // pmaddwd
    mm[7] = multiply_high(mm[7], mm[4]);              // pmulhw
    mm[0] = mm[0] | mm[5];                            // por
    mm[7] = shift_left<16>(mm[7], mm[6]);             // psllw
    mm[0] = shift_left<32>(mm[0], 2);                 // pslld
    mm[1] = shift_left<64>(mm[1], 3);                 // psllq
    mm[2] = shift_right_arithmetic<16>(mm[2], mm[7]); // psraw
    mm[3] = shift_right_arithmetic<32>(mm[3], mm[0]); // psrad
    mm[4] = shift_right<16>(mm[4], 4);                // psrlw
    mm[5] = shift_right<32>(mm[5], mm[1]);            // psrld
    mm[6] = shift_right<64>(mm[6], mm[2]);            // psrlq
    mm[7] = sub<8>(mm[7], mm[3]);                     // psubb
    mm[0] = sub<32>(mm[0], mm[4]);                    // psubd
    mm[1] = sub_signed_saturated<16>(mm[1], mm[5]);   // psubsw
    mm[2] = sub_unsigned_saturated<8>(mm[2], mm[6]);  // psubusb
    mm[3] = sub_unsigned_saturated<16>(mm[3], mm[7]); // psubusw
    mm[4] = sub<16>(mm[4], mm[0]);                    // psubw
    mm[5] = sub_signed_saturated<8>(mm[5], mm[1]);    // psubsb
    mm[6] = unpack<8>(mm[6], mm[2], true);            // punpckhbw
    mm[7] = unpack<32>(mm[7], mm[3], true);           // punpckhdq
    mm[0] = unpack<8>(mm[0], mm[4], false);           // punpcklbw
    mm[1] = unpack<32>(mm[1], mm[5], false);          // punpckldq
    mm[2] = unpack<16>(mm[2], mm[6], false);          // punpcklwd
    mm[3] = mm[3] ^ mm[7];                            // pxor
    return mm[3];
}

// Every stored element of the 42-op test as the model computes it, mm4 to mm7 starting at
// zero as in the program and carried through the passes; B is not all ones here, so the
// early elements and the registers carried depend on every operation.
TEST_F(InstructionTests, FortyTwoOpsAgreeWithTheModel)
{
    const int array_dim = 512;
    const int passes = 2;
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    mmx_word b[array_dim];
    for (mmx_word& word : b) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        word = seed;
    }
    mmx_word mm[8] = {};
    mmx_word expected[array_dim];
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < array_dim; ++i) {
            expected[i] = model_42_ops(mm, b[i]);
        }
    }
    std::copy(b, b + array_dim, mmx_array_b);
    mmx_tests[10].timed_loop(passes, array_dim);
    mmx_end();
    for (int i = 0; i < array_dim; ++i) {
        ASSERT_EQ(mmx_array_a[i], expected[i]) << "A[" << i << "]";
    }
}

TEST_F(InstructionTests, TimedLoopOnlyBetweenTheClockReadings)
{
    fake_set_elapsed_hundredths(12345);
    EXPECT_EQ(run_round(mmx_tests[0], 512, 3), 0);
}

/* --- calibration and the report --- */

TEST(Calibration, RuleTable)
{
    struct {
        std::int32_t elapsed_ms;
        int passes;
        bool accepted;
        int next; // when not accepted
    } cases[] = {
        {4000, 1000, true, 0},
        {4010, 1000, true, 0},
        {3990, 1000, false, 1253}, // 5000 / 3990 x 1000, truncated
        {870, 87, false, 499},     // the quotient in double first: 5000 x 87 / 870 would be 500
        {800, 1000, false, 6250},
        {790, 1000, false, 2000},
        {100, 1000, false, 2000},
        {90, 1000, false, 10000},
        {0, 160, false, 1600},
        {-4293500, 160, false, 1600}, // measured across the restart of clock_ms
        // A clock that does not advance, or a very fast machine: the count stops at the top
        // of its 32-bit range.
        {0, 300000000, false, INT_MAX},
        {0, INT_MAX, false, INT_MAX},
        {500, 1500000000, false, INT_MAX},
        {800, 1000000000, false, INT_MAX},
        {3999, INT_MAX, false, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_accepted(c.elapsed_ms), c.accepted) << c.elapsed_ms << " ms";
        if (!c.accepted) {
            EXPECT_EQ(next_passes(c.passes, c.elapsed_ms), c.next) << c.elapsed_ms << " ms";
        }
    }
}

// The stored example's lines follow from its passes and seconds by the program's formulas
// and formats (without the example's leading blank).
TEST(Report, StoredExampleLinesFollowFromTheirFigures)
{
    for (int t = 0; t < MMX_TEST_COUNT; ++t) {
        std::string expected = std::string(example_test_lines[t] + 1) + "\n";
        const mmx_test& test = mmx_tests[t];
        // Its passes and seconds: the first two figures after the label of the line's format.
        const char* figures_start = expected.c_str() + std::strcspn(test.line_format, "%");
        char* seconds_start = nullptr;
        auto passes = static_cast<int>(std::strtol(figures_start, &seconds_start, 10));
        auto elapsed_ms = static_cast<std::int32_t>(std::strtod(seconds_start, nullptr) * 1000 + 0.5);
        mmx_figures figures = compute_figures(512, passes, test.ops_per_word, test.bytes_per_op, elapsed_ms);

        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        print_test_line(out, test, passes, figures, 0xABCD0000'00000000u | sound_results[t]);
        std::fclose(out);
        EXPECT_EQ(std::string(buffer, size), expected);
        std::free(buffer);
    }
}

TEST(Report, FiguresStayRightBeyondThe32BitRange)
{
    // 131072 x 50,000,000 words is far beyond 2^31.
    mmx_figures figures = compute_figures(131072, 50000000, 1, 16, 4000);
    EXPECT_DOUBLE_EQ(figures.mops, 1638400.0);
    EXPECT_DOUBLE_EQ(figures.mb_per_s, 26214400.0);
    EXPECT_DOUBLE_EQ(figures.secs, 4.0);
}

} // namespace
