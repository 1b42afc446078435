// A quick build of tambleplain or tamblefast (STALLED_PROGRAM) whose clock jumps 50 seconds
// forward once, as a stop of half a second would on the quick clock: in the first, the
// last but one or the last matgen overhead round, in the first pass-count round, or in either
// half of the matgen2 measure. Each run takes the matgen cost from its clean rounds, gets about
// the same cost for both matrices, times its sets for about 5 seconds, and prints no negative
// time or rate. The figures are compared within each run, since the machine may be busier in one run
// than in another.
#include "linpack_lines.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace
{

constexpr int STALL_HUNDREDTHS = 5000;

// The figures of one run's standard error.
struct run_figures {
    std::vector<double> matgen_rounds;  // seconds of each matgen overhead round
    std::vector<double> matgen_counts;  // and its count of calls
    std::vector<double> pass_rounds;    // seconds of each pass-count round
    std::vector<double> matgen_seconds; // the two overhead figures
    int passes = 0;
    std::vector<double> time_figures; // every figure of the eleven time rows
    std::vector<double> averages;
    double headline = -1.0;
};

run_figures read_run(const std::string& err)
{
    static const std::regex round_line(R"( *(\d+) times +(-?[0-9.]+) seconds)");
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
                .push_back(std::atof(m[2].str().c_str()));
            if (figures.matgen_seconds.empty()) {
                figures.matgen_counts.push_back(std::atof(m[1].str().c_str()));
            }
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

void expect_within_factor(double figure, double other, double factor, const char* what)
{
    EXPECT_GT(figure, other / factor) << what << ": " << figure << " against " << other;
    EXPECT_LT(figure, other * factor) << what << ": " << figure << " against " << other;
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
        // The readings of the pass-count rounds lie after the matgen rounds, and those of the
        // matgen2 measure after both: a run whose calibrations took other numbers of rounds
        // than the run before is run again.
        const bool after_matgen = c.point != stall_point::matgen_round;
        const bool after_passes = after_matgen && c.point != stall_point::pass_round;
        run_figures guide = quiet;
        run_figures figures;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int r1 = static_cast<int>(guide.matgen_rounds.size());
            const int r2 = static_cast<int>(guide.pass_rounds.size());
            const int round = c.round > 0 ? c.round : r1 + c.round;
            figures = run(reading_at_end_of(c.point, round, r1, r2));
            if ((!after_matgen || static_cast<int>(figures.matgen_rounds.size()) == r1) &&
                (!after_passes || static_cast<int>(figures.pass_rounds.size()) == r2)) {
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
        ASSERT_EQ(figures.time_figures.size(), 66u);
        // Taken from a stalled round, matgen's cost would be several times that of the clean
        // rounds of 1 second or more, of the other matrix, and of the sets' timed spans.
        double clean_cost = HUGE_VAL;
        const int stalled_round = c.point != stall_point::matgen_round ? 0
                                  : c.round > 0                        ? c.round
                                                : static_cast<int>(guide.matgen_rounds.size()) + c.round;
        for (std::size_t r = 0; r < figures.matgen_rounds.size(); ++r) {
            if (figures.matgen_rounds[r] >= 1.0 && static_cast<int>(r) + 1 != stalled_round) {
                clean_cost = std::min(clean_cost, figures.matgen_rounds[r] / figures.matgen_counts[r]);
            }
        }
        EXPECT_LT(clean_cost, HUGE_VAL);
        EXPECT_LT(figures.matgen_seconds[0], 1.5 * clean_cost);
        // The two matrices cost about the same; the rates of the sets, timed a moment apart on
        // a machine that may be busy, are not compared.
        expect_within_factor(figures.matgen_seconds[1], figures.matgen_seconds[0], 2.5,
                             "matgen 2 against matgen 1");
        // A pass count scaled from a stalled round would time the sets for a small fraction of
        // 5 s (the machine may be quieter in the sets than in the calibration).
        for (int column = 1; column <= 10; ++column) {
            const double span = figures.passes * (figures.time_figures[6 * column] +
                                                  figures.matgen_seconds[column <= 5 ? 0 : 1]);
            EXPECT_GT(span, 1.0) << "column " << column;
        }
        // The stall adds at most one round to a calibration, and a busier or quieter machine
        // than in the quiet run another.
        EXPECT_LE(figures.matgen_rounds.size(), quiet.matgen_rounds.size() + 2);
        EXPECT_LE(figures.pass_rounds.size(), quiet.pass_rounds.size() + 2);
        for (const double figure : figures.time_figures) {
            EXPECT_GE(figure, 0.0);
        }
        EXPECT_GE(figures.headline, 0.0);
    }
}

} // namespace
