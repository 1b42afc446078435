// A quick build of tambleplain or tamblefast (STALLED_PROGRAM) whose clock jumps 20 seconds
// forward once, as a stop of a fifth of a second would on the quick clock: in the first, the
// last but one or the last matgen overhead round, in the first pass-count round, or in either
// half of the matgen2 measure. Each run measures about the matgen cost, the pass count and the
// rates of a run without a stall, and prints no negative time or rate.
#include "linpack_lines.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace
{

constexpr int STALL_HUNDREDTHS = 2000;

// The figures of one run's standard error.
struct run_figures {
    std::vector<double> matgen_rounds;  // seconds of each matgen overhead round
    std::vector<double> pass_rounds;    // seconds of each pass-count round
    std::vector<double> matgen_seconds; // the two overhead figures
    int passes = 0;
    std::vector<double> time_figures; // every figure of the eleven time rows
    std::vector<double> averages;
    double headline = -1.0;
};

run_figures read_run(const std::string& err)
{
    static const std::regex round_line(R"( *\d+ times +(-?[0-9.]+) seconds)");
    static const std::regex overhead_line(R"(Overhead for 1 matgen +(-?[0-9.]+) seconds)");
    static const std::regex passes_line(R"(Passes used +(\d+) )");
    static const std::regex average_line(R"(Average +(-?[0-9.]+))");
    static const std::regex headline_line(R"(Rolled Double  Precision +(-?[0-9.]+) Mflops )");
    static const std::regex time_row(linpack_lines::field(11, 5) + linpack_lines::field(11, 5) +
                                     linpack_lines::field(11, 5) + linpack_lines::field(11, 2) +
                                     linpack_lines::field(11, 4) + linpack_lines::field(11, 4));
    run_figures figures;
    std::smatch m;
    for (const std::string& line : split_lines(err)) {
        if (std::regex_match(line, m, round_line)) {
            (figures.matgen_seconds.empty() ? figures.matgen_rounds : figures.pass_rounds)
                .push_back(std::atof(m[1].str().c_str()));
        } else if (std::regex_match(line, m, overhead_line)) {
            figures.matgen_seconds.push_back(std::atof(m[1].str().c_str()));
        } else if (std::regex_match(line, m, passes_line)) {
            figures.passes = std::atoi(m[1].str().c_str());
        } else if (std::regex_match(line, m, average_line)) {
            figures.averages.push_back(std::atof(m[1].str().c_str()));
        } else if (std::regex_match(line, m, headline_line)) {
            figures.headline = std::atof(m[1].str().c_str());
        } else if (std::regex_match(line, time_row)) {
            const auto rows = linpack_lines::words_of(line + "\n", ".*");
            for (const std::string& word : rows[0]) {
                figures.time_figures.push_back(std::atof(word.c_str()));
            }
        }
    }
    return figures;
}

// Clock readings before the given point of a run with r1 matgen rounds and r2 pass-count
// rounds: the single pass reads the clock 4 times, every calibration round twice, every column
// of a timed set 4 times, and each half of the matgen2 measure twice.
enum class stall_point { matgen_round, pass_round, matgen2_first_half, matgen2_second_half };
unsigned long reading_at_end_of(stall_point point, int round, int r1, int r2)
{
    switch (point) {
    case stall_point::matgen_round:
        return 4 + 2 * round;
    case stall_point::pass_round:
        return 4 + 2 * r1 + 2 * round;
    case stall_point::matgen2_first_half:
        return 4 + 2 * r1 + 2 * r2 + 5 * 4 + 2;
    case stall_point::matgen2_second_half:
        return 4 + 2 * r1 + 2 * r2 + 5 * 4 + 4;
    }
    return 0;
}

class LinpackStall : public temp_directory_test
{
  protected:
    run_figures run(unsigned long stall_at_reading)
    {
        renew_directory();
        setenv("STALL_AT_READING", std::to_string(stall_at_reading).c_str(), 1);
        setenv("STALL_HUNDREDTHS", std::to_string(STALL_HUNDREDTHS).c_str(), 1);
        run_options options = in_batch();
        options.deadline_seconds = 120;
        const batch_result result = run_batch({STALLED_PROGRAM, "N"}, options);
        unsetenv("STALL_AT_READING");
        unsetenv("STALL_HUNDREDTHS");
        EXPECT_FALSE(result.timed_out) << "stall at reading " << stall_at_reading;
        EXPECT_EQ(result.exit_status, 0) << "stall at reading " << stall_at_reading;
        return read_run(result.err);
    }
};

void expect_near_factor_two(double figure, double quiet, const char* what)
{
    EXPECT_GT(figure, quiet / 2) << what << " " << figure << " against " << quiet;
    EXPECT_LT(figure, quiet * 2) << what << " " << figure << " against " << quiet;
}

TEST_F(LinpackStall, OneStallInTheMatgenMeasures)
{
    run_figures quiet = run(0);
    ASSERT_EQ(quiet.matgen_seconds.size(), 2u);
    ASSERT_EQ(quiet.averages.size(), 2u);
    ASSERT_GE(quiet.matgen_rounds.size(), 3u);
    const struct {
        stall_point point;
        int round; // 1 is the first; 0 and -1 the last and the last but one of the quiet run
        const char* name;
    } cases[] = {
        {stall_point::matgen_round, 1, "first matgen round"},
        {stall_point::matgen_round, -1, "last but one matgen round"},
        {stall_point::matgen_round, 0, "last matgen round"},
        {stall_point::pass_round, 1, "first pass-count round"},
        {stall_point::matgen2_first_half, 0, "first half of matgen2"},
        {stall_point::matgen2_second_half, 0, "second half of matgen2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The readings of the matgen2 measure lie after every calibration round: a run whose
        // calibrations took another number of rounds than the last one is run again.
        const bool after_calibration =
            c.point == stall_point::matgen2_first_half || c.point == stall_point::matgen2_second_half;
        run_figures guide = quiet;
        run_figures figures;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int r1 = static_cast<int>(guide.matgen_rounds.size());
            const int r2 = static_cast<int>(guide.pass_rounds.size());
            const int round = c.round > 0 ? c.round : r1 + c.round;
            figures = run(reading_at_end_of(c.point, round, r1, r2));
            if (!after_calibration || (static_cast<int>(figures.matgen_rounds.size()) == r1 &&
                                       static_cast<int>(figures.pass_rounds.size()) == r2)) {
                if (c.point == stall_point::matgen_round &&
                    static_cast<int>(figures.matgen_rounds.size()) >= round) {
                    EXPECT_GE(figures.matgen_rounds[round - 1], STALL_HUNDREDTHS / 100.0);
                }
                if (c.point == stall_point::pass_round) {
                    EXPECT_GE(figures.pass_rounds[0], STALL_HUNDREDTHS / 100.0);
                }
                break;
            }
            ASSERT_LT(attempt, 4) << "the calibrations never took the rounds of the run before";
            guide = figures;
        }
        ASSERT_EQ(figures.matgen_seconds.size(), 2u);
        ASSERT_EQ(figures.averages.size(), 2u);
        expect_near_factor_two(figures.matgen_seconds[0], quiet.matgen_seconds[0], "matgen 1");
        expect_near_factor_two(figures.matgen_seconds[1], quiet.matgen_seconds[1], "matgen 2");
        expect_near_factor_two(figures.passes, quiet.passes, "passes");
        expect_near_factor_two(figures.averages[0], quiet.averages[0], "first average");
        expect_near_factor_two(figures.averages[1], quiet.averages[1], "second average");
        // The stall adds at most one round to a calibration, and the noise of the clock another.
        EXPECT_LE(figures.matgen_rounds.size(), quiet.matgen_rounds.size() + 2);
        EXPECT_LE(figures.pass_rounds.size(), quiet.pass_rounds.size() + 2);
        ASSERT_EQ(figures.time_figures.size(), 66u);
        for (const double figure : figures.time_figures) {
            EXPECT_GE(figure, 0.0);
        }
        EXPECT_GE(figures.headline, 0.0);
    }
}

} // namespace
