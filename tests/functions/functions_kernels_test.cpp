// jostrel's sumcheck, its groups of identities and the driver's rules for the run time.
#include "functions_driver.h"
#include "functions_kernels.h"

#include "platform/console.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{

// The kernels expect the program's x87 control word.
class Functions : public ::testing::Test
{
  protected:
    void SetUp() override { platform_start(); }
};

TEST_F(Functions, SumcheckWeighsTheFirstFiftyDigits)
{
    struct {
        double answer;
        int sum;
    } cases[] = {
        {1.0, 10}, // digits 10, 0, 0, ...
        {0.5, 5},
        {std::nextafter(1.0, 2.0), 5186},  // 1 + 2^-52
        {std::nextafter(1.0, 0.0), -5166}, // 1 - 2^-53: first digit 10, the rest negative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sumcheck(c.answer), c.sum) << c.answer;
    }
}

// Every identity's exact value is 1: an answer far from 1 is a fault in a term's formula.
// (The Complex group's last argument passes pi/2, where the principal logarithm turns
// the last ten terms into pi / 2x; hence the bound of 1e-4.)
TEST_F(Functions, EveryGroupsAnswerIsCloseToOne)
{
    struct {
        const char* group;
        double answer;
    } cases[] = {
        {"Sin, Cos", sin_cos_answer(1, 10)},  {"Exp, Tanh", exp_tanh_answer(1, 10)},
        {"Log, Exp", log_exp_answer(1, 10)},  {"Log10, Sqrt", log10_sqrt_answer(1, 10)},
        {"Complex", complex_answer(1, 10)},   {"Imag, Real", imag_real_answer(1, 10)},
        {"Max, Min", max_min_answer(1, 10)},  {"Atan, Fmod", atan_fmod_answer(1, 10)},
        {"Binomial", binomial_answer(1, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.answer, 1.0, 1e-4) << c.group;
    }
}

// The Max, Min group uses rounded arithmetic only, so it gives the example sumcheck.
TEST_F(Functions, MaxMinGroupGivesTheExampleSumcheck)
{
    EXPECT_EQ(sumcheck(max_min_answer(1, 10)), -6210);
}

TEST_F(Functions, MaxMinTermsAreOneAfterTheFirstInnerStep)
{
    for (int i : {1, 2, 9, 10, 11, 4321, 50001}) {
        double a[11];
        double b[11];
        max_min_arrays(i, a, b);
        for (int k = 1; k <= 10; ++k) {
            double ik = static_cast<double>(i) * k;
            EXPECT_EQ(max_min_term(a, b, k), (1.0 / ik) * ik) << "i " << i << " k " << k;
        }
        for (int j = 2; j <= 10; ++j) {
            for (int k = 1; k <= 10; ++k) {
                EXPECT_EQ(max_min_term(a, b, k), 1.0) << "i " << i << " j " << j << " k " << k;
            }
        }
    }
}

TEST_F(Functions, BinomialRows)
{
    struct {
        int n;
        std::vector<double> row;
    } cases[] = {
        {3, {1, 3, 3, 1}},    // n odd: no middle element
        {4, {1, 4, 6, 4, 1}}, // n even: the middle from its own rule
        {5, {1, 5, 10, 10, 5, 1}},
        {6, {1, 6, 15, 20, 15, 6, 1}},
    };
    for (const auto& c : cases) {
        double C[BINOMIAL_LAST_ROW + 2] = {};
        build_binomial_row(c.n, C);
        std::vector<double> row(C + 1, C + c.n + 2);
        EXPECT_EQ(row, c.row) << "n " << c.n;
    }
}

TEST_F(Functions, ExtraPassesFillTheMinimumRunTime)
{
    struct {
        int minutes;
        double first_pass_seconds;
        int passes;
    } cases[] = {
        {2, 25.00, 5}, // trunc(120 / 25 + 1)
        {0, 25.00, 1}, // an answer of 0: one extra pass
        {1, 60.00, 2},
        {1, 0.70, 86},
        {-1, 25.00, 0}, // negative: none
        {-1, 100.00, 0},
        {1, 0.0, 6001}, // a first pass measured as 0.00 s counts as one tick
        {0, 0.0, 1},
        {INT_MIN, 0.0, 0},
        {40000000, 10.0, 240000001}, // the product does not wrap at 32 bits
        {35791394, 1.0, 2147483641}, // just below 2^31
        {35791395, 1.0, INT_MAX},    // 2^31 passes or more: held at the largest count
        {INT_MAX, 0.01, INT_MAX},    // never no pass at all
        {INT_MAX, 1e-300, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extra_pass_count(c.minutes, c.first_pass_seconds), c.passes)
            << c.minutes << " min, " << c.first_pass_seconds << " s";
    }
}

TEST_F(Functions, MinutesAreTheNumberATextStartsWith)
{
    struct {
        const char* text;
        int minutes;
    } cases[] = {
        {"2", 2},
        {"0", 0},
        {"-3", -3},
        {" 7", 7},
        {"+4", 4},
        {"12x", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minutes_from_text(c.text), c.minutes) << '"' << c.text << '"';
    }
}

} // namespace
