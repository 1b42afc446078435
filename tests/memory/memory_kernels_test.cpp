// The loop forms' Results for given pass counts, and the calibration rule.
#include "memory_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

// The arrays start zeroed, as in a fresh run of the program.
class LoopForms : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::fill(std::begin(x_dbl), std::end(x_dbl), 0.0);
        std::fill(std::begin(y_dbl), std::end(y_dbl), 0.0);
        std::fill(std::begin(x_sng), std::end(x_sng), 0.0f);
        std::fill(std::begin(y_sng), std::end(y_sng), 0.0f);
        std::fill(std::begin(x_int), std::end(x_int), 0);
        std::fill(std::begin(y_int), std::end(y_int), 0);
    }
};

TEST_F(LoopForms, ResultsForGivenPassCounts)
{
    struct {
        int form; // 1 to 9
        int n;
        int passes;
        double result;
    } cases[] = {
        // In the program's order at the smallest size, whose last group of four runs two
        // elements past n = 250 in the double forms.
        {1, 250, 25600, 6400000},
        {2, 250, 100000, 50000000},
        {2, 250, 300000, 149336880},
        {2, 250, 1000000, 503894976},
        {3, 250, 1234, 1234},
        {4, 250, 777, 777},
        {5, 250, 1000, 1000},
        {6, 250, 999, 999},
        {7, 250, 3, 250},
        {8, 250, 3, 500},
        {9, 250, 3, 500},
        // The single-precision element stops growing at 2^24 (two elements, so it is quick).
        {5, 2, 16777216 + 100, 16777216},
        // The largest size, spare elements included.
        {7, 128000, 1, 128000},
        {8, 128000, 1, 256000},
        {9, 128000, 1, 256000},
    };
    for (const auto& c : cases) {
        const loop_form& form = loop_forms[c.form - 1];
        int element_count = form.elements_per_n * c.n;
        form.set_initial_values(element_count);
        form.run(element_count, c.passes);
        EXPECT_EQ(form.result(element_count), c.result)
            << "form " << c.form << ", n = " << c.n << ", " << c.passes << " passes";
    }
}

TEST(Calibration, StartAcceptAndNextPasses)
{
    EXPECT_EQ(start_passes(array_sizes[0]), 25600);
    EXPECT_EQ(start_passes(array_sizes[SIZE_COUNT - 1]), 50);
    EXPECT_TRUE(run_accepted(4.0));
    EXPECT_FALSE(run_accepted(3.99));

    struct {
        int passes;
        double t;
        int next;
    } cases[] = {
        {25600, 0.0, 256000},
        {25600, 0.49, 256000},
        {25600, 0.5, 256000}, // scaled by 5.0 / 0.5
        {3200, 1.0, 16000},
        {7, 3.0, 11}, // truncated toward zero
        // A clock that does not advance: the count stops at the top of its range.
        {300000000, 0.0, INT_MAX},
        {INT_MAX, 0.0, INT_MAX},
        {1000000000, 0.6, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_passes(c.passes, c.t), c.next) << c.passes << " passes, " << c.t << " s";
    }
}

TEST(Calibration, RateBeyondThe32BitElementCount)
{
    // 256000 x 20000 elements is past 2^31: the product is taken in double precision.
    EXPECT_DOUBLE_EQ(transfer_rate(256000, 20000, 4, 4.0), 5120.0);
    EXPECT_DOUBLE_EQ(transfer_rate(250, 25600, 16, 4.0), 25.6);
}

} // namespace
