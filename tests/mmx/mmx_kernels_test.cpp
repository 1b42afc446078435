// velligant's parts without its main: the command line, the texts, the processor check, the
// instruction tests' check values, the calibration rule and the report line.
#include "fake_seams.h"
#include "mmx_kernels.h"
#include "mmx_texts.h"

#include "build_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

/* --- command line --- */

TEST(CommandLine, ParametersTable)
{
    const std::string long_name(100, 'L');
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
        {4000, 1000, true, 0},     {4010, 1000, true, 0},
        {3990, 1000, false, 1253}, // 5000 / 3990 x 1000, truncated
        {870, 87, false, 499},     // the quotient in double first: 5000 x 87 / 870 would be 500
        {800, 1000, false, 6250},  {790, 1000, false, 2000},
        {100, 1000, false, 2000},  {90, 1000, false, 10000},
        {0, 160, false, 1600},     {-4293500, 160, false, 1600}, // measured across the restart of clock_ms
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
        int passes = std::atoi(expected.c_str() + 25);
        auto elapsed_ms = static_cast<std::int32_t>(std::atof(expected.c_str() + 35) * 1000 + 0.5);
        const mmx_test& test = mmx_tests[t];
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
