// The Whetstone modules and driver rules of one build (compiled once per build, with that
// build's WHETSTONE_* macros): check values, module lines and rates, the clock form,
// calibration, scaling and the MWIPS rating.
#include "whetstone_driver.h"
#include "whetstone_kernels.h"

#include "fake_seams.h"
#include "platform/console.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{

class Whetstone : public ::testing::Test
{
  protected:
    // The x87 control word of the programs: the optimised builds' maths instructions and
    // their 53-bit arithmetic depend on it.
    void SetUp() override
    {
        platform_start();
        fake_set_elapsed_hundredths(0);
    }
};

struct check_value {
    int module;
    double value;
    double relative_tolerance; // 0: exactly the nearest value of the working precision
};

// With inner_scale 100 and one pass.
#if defined(WHETSTONE_DOUBLE)
const check_value check_values[] = {
    {1, -1.123982556673919, 0},
    {2, -1.1218707988928442, 0},
    {3, 1, 0},
    {4, 12, 0},
    {6, 0.9999998789080281, 0},
    {7, 3, 0},
    // The x87 maths instructions: within rounding of the library functions' double figures.
    {5, 0.4990293728151826, 1e-12},
    {8, 0.7510016301845821, 1e-12}};
#elif defined(WHETSTONE_FAST)
// The unrounded intermediates and the x87 instructions move only the last digits.
const check_value check_values[] = {
    {1, -1.12475026, 1e-6}, {2, -1.12274754, 1e-6}, {3, 1, 0}, {4, 12, 0},
    {5, 0.499046594, 1e-6}, {6, 0.999999881, 1e-6}, {7, 3, 0}, {8, 0.751108646, 1e-6}};
#else
const check_value check_values[] = {{1, -1.12475026, 0}, {2, -1.12274754, 0}, {3, 1, 0}, {4, 12, 0},
                                    {5, 0.499046594, 0}, {6, 0.999999881, 0}, {7, 3, 0}, {8, 0.751108646, 0}};
#endif

TEST_F(Whetstone, CheckValuesOfOnePass)
{
    run_whetstone_modules(1, 100, 1);
    for (const check_value& c : check_values) {
        const double expected = static_cast<whet_real>(c.value);
        if (c.relative_tolerance == 0) {
            EXPECT_EQ(module_results[c.module], static_cast<whet_real>(c.value)) << "N" << c.module;
        } else {
            EXPECT_NEAR(module_results[c.module], expected, std::fabs(expected) * c.relative_tolerance)
                << "N" << c.module;
        }
    }
    EXPECT_STREQ(module_titles[5], "N5 sin,cos etc.  ");
}

#if !defined(WHETSTONE_DOUBLE)
// n6_step's second statement: the optimised single build adds the new x as computed, the
// plain build as stored in single precision; from these inputs the two give different y.
TEST_F(Whetstone, N6StepTakesTheNewXAsTheBuildSays)
{
    whet_real x = 0, y = 1.0f, z = 0.2f;
    n6_step(x, y, z, 0.49999975f, 0.50000025f, 2.0f);
    EXPECT_EQ(x, static_cast<float>((1.0 + double(0.2f)) * double(0.49999975f)));
#if defined(WHETSTONE_FAST)
    EXPECT_EQ(y, 0.400000036f);
#else
    EXPECT_EQ(y, 0.400000066f);
#endif
}
#endif

// N3's and N7's counts are even, so their check values are those of one pass for any count.
TEST_F(Whetstone, N3AndN7EndAsAfterOnePass)
{
    for (int passes : {2, 3}) {
        run_whetstone_modules(passes, 100, 1);
        EXPECT_EQ(module_results[3], 1) << passes << " passes";
        EXPECT_EQ(module_results[7], 3) << passes << " passes";
    }
}

TEST_F(Whetstone, CalibrationRoundsPrintNothingAndKeepTheFirstRoundsResults)
{
    run_whetstone_modules(1, 100, 1);
    std::vector<whet_real> first(module_results, module_results + 9);
    testing::internal::CaptureStdout();
    run_whetstone_modules(3, 100, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int module = 1; module <= 8; ++module) {
        EXPECT_EQ(module_results[module], first[module]) << "N" << module;
    }
    // Three passes end elsewhere than one: round 2 really ran them.
    EXPECT_NE(check_sum,
              double(first[1]) + first[2] + first[3] + first[4] + first[5] + first[6] + first[7] + first[8]);
}

// A module's start reading is kept in the working precision; the optimised single build
// takes its end reading unrounded, so a reading that single precision cannot hold shows up.
TEST_F(Whetstone, ModuleTimesFromTheBuildsClockForm)
{
    const std::uint32_t reading = 1234567;
    fake_set_elapsed_hundredths(reading);
    run_whetstone_modules(1, 100, 1);
#if defined(WHETSTONE_FAST) && !defined(WHETSTONE_DOUBLE)
    const double end = reading * double(0.01f);
    const float start = static_cast<float>(end);
    const float step = static_cast<float>(end - start);
    ASSERT_NE(step, 0.0f);
    EXPECT_EQ(module_seconds[1], static_cast<float>((end - start) / 10.0));
    EXPECT_EQ(module_seconds[8], step);
#else
    for (int module = 1; module <= 8; ++module) {
        EXPECT_EQ(module_seconds[module], 0) << "N" << module;
    }
#endif
}

struct module_line_case {
    int rate_kind;
    float ops;
    whet_real seconds;
    const char* line;
    double mops;
    double mflops;
};

TEST_F(Whetstone, ModuleLineShowsTheFirstRoundsResultAndTheRate)
{
    const module_line_case cases[] = {
        {1, 2e6f, 0.5, "N6 floating point      0.25000000000000000         4.000              0.500\n",
         MFLOPS_MARKER, 4},
        {2, 3e6f, 1.5, "N6 floating point      0.25000000000000000                   2.000    1.500\n", 2, 0},
        {1, 2e6f, 0, "N6 floating point      0.25000000000000000         0.000              0.000\n",
         MFLOPS_MARKER, 0},
        {2, 3e6f, 0, "N6 floating point      0.25000000000000000                   0.000    0.000\n", 0, 0},
    };
    for (const module_line_case& c : cases) {
        check_sum = 0;
        total_seconds = 0;
        record_module_result("N6 floating point", c.ops, c.rate_kind, 0.25, 1.0, 1, 6);
        testing::internal::CaptureStdout();
        record_module_result("N6 floating point", c.ops, c.rate_kind, 7.0, c.seconds, 0, 6);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(module_mops[6], c.mops) << c.line;
        EXPECT_EQ(module_mflops[6], c.mflops) << c.line;
        EXPECT_EQ(module_seconds[6], c.seconds);
        EXPECT_EQ(total_seconds, 1.0 + c.seconds);
        EXPECT_EQ(check_sum, 7.25);
    }
}

// Calibration from a table of round times.
std::vector<whet_real> round_times;
std::vector<int> passes_asked;
whet_real fake_round(int passes, int inner_scale, int calibration_round)
{
    EXPECT_EQ(inner_scale, 100);
    EXPECT_EQ(calibration_round, static_cast<int>(passes_asked.size()) + 1);
    passes_asked.push_back(passes);
    return round_times.at(passes_asked.size() - 1);
}

struct calibration_case {
    const char* name;
    std::vector<whet_real> times;
    int passes; // the count of the last round
    const char* last_line;
    int use; // the scaled count
};

TEST_F(Whetstone, CalibrationAndScaling)
{
    const std::vector<whet_real> ten_short(10, 0.5);
    const std::vector<whet_real> ten_empty(10, 0);
    const std::vector<whet_real> ten_tiny(10, 0.01);
    const calibration_case cases[] = {
        {"first round over 2 s", {2.5}, 1, "       2.50 Seconds          1   Passes (x 100)", 40},
        {"first round of 250 s", {250}, 1, "     250.00 Seconds          1   Passes (x 100)", 1},
        {"2.00 s is not enough",
         {0.1, 2.0, 2.01},
         25,
         "       2.01 Seconds         25   Passes (x 100)",
         1243},
        {"ten short rounds", ten_short, 1953125, "       0.50 Seconds    1953125   Passes (x 100)",
         390625000},
        {"ten empty rounds keep the count", ten_empty, 1953125,
         "       0.00 Seconds    1953125   Passes (x 100)", 1953125},
        {"a count beyond the integer range", ten_tiny, 1953125,
         "       0.01 Seconds    1953125   Passes (x 100)", INT_MAX},
    };
    for (const calibration_case& c : cases) {
        round_times = c.times;
        passes_asked.clear();
        whet_real seconds = -1;
        testing::internal::CaptureStdout();
        const int passes = calibrate_passes(fake_round, 100, seconds);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(passes, c.passes) << c.name;
        ASSERT_EQ(passes_asked.size(), c.times.size()) << c.name;
        for (std::size_t round = 1; round < passes_asked.size(); ++round) {
            EXPECT_EQ(passes_asked[round], 5 * passes_asked[round - 1]) << c.name;
        }
        EXPECT_EQ(seconds, c.times.back()) << c.name;
        const std::string last_line = c.last_line + std::string("\n");
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last_line.size())), last_line) << c.name;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), static_cast<long>(c.times.size())) << c.name;
        EXPECT_EQ(scale_passes(passes, seconds, 100), c.use) << c.name;
    }
}

struct rating_case {
    int passes;
    whet_real seconds;
    whet_real sum;
    const char* out;
    double rating;
};

TEST_F(Whetstone, MwipsRatingAndWrongAnswerNote)
{
    const rating_case cases[] = {
        {1000, 100.0, 1.5,
         "\nMWIPS                                            100.000            100.000\n\n", 100},
        {1000, 0, 1.5, "\nMWIPS                                              0.000              0.000\n\n",
         0},
        {1000, 100.0, 0.0,
         "\nMWIPS                                            100.000            100.000\n\nWrong answer  ",
         100},
        {1000, 100.0, -0.0,
         "\nMWIPS                                            100.000            100.000\n\nWrong answer  ",
         100},
        // The numerator passes x 100 is beyond the integer range and still exact.
        {97656250, 25.0, 1e-30,
         "\nMWIPS                                       39062500.000             25.000\n\n", 39062500},
    };
    for (const rating_case& c : cases) {
        total_seconds = c.seconds;
        check_sum = c.sum;
        testing::internal::CaptureStdout();
        print_mwips_rating(c.passes, 100);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(mwips_rating, static_cast<whet_real>(c.rating));
    }
}

} // namespace
