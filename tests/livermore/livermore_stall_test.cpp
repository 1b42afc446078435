// A quick build of harrowplain or harrowfast (STALLED_PROGRAM) whose clock jumps 50 seconds
// forward in one overhead round, as a stop of half a second would on the quick clock:
// first, a middle, the last but one and the last round. Each run takes its overhead from its
// other rounds, calibrates its parts in about as many rounds as a run without a stall, and
// prints no negative time or rate. The figures are compared within each run, since the machine
// may be busier in one run than in another.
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

struct overhead_round {
    long long count;
    double seconds;
};

// The figures of one run's screen.
struct run_figures {
    std::vector<overhead_round> overhead_rounds;
    double overhead = -1.0;
    int part_rounds[3] = {0, 0, 0};
    std::vector<double> kernel_seconds; // 72, parts in order
    std::vector<double> kernel_mflops;
    std::vector<double> statistics; // every figure of the rate statistic lines
    bool complete = false;          // the overall Do Span line was printed
};

run_figures read_run(const std::string& out)
{
    static const std::regex overhead_line(R"( *(\d+) times +(-?[0-9.]+) seconds)");
    static const std::regex overhead_figure(R"(Overhead for each loop +(\S+) seconds)");
    static const std::regex part_heading(R"(Calibrating part (\d) of 3)");
    static const std::regex loop_count(R"(Loop count +\d+ +-?[0-9.]+ seconds)");
    // Seconds and MFLOPS of a kernel line; a rate of 10000 or more runs into the seconds.
    static const std::regex kernel_line(
        R"(([ \d]\d) +\d+ x *\d+ +\d+ +\S+ +(-?\d+\.\d\d) *(-?[0-9.]+|inf|nan) +\d+ +\S+ +\d+)");
    static const std::regex statistic_line(
        R"( +(Maximum   Rate|Average   Rate|Geometric Mean|Harmonic  Mean|Minimum   Rate) *(\S+) )");
    run_figures figures;
    int part = -1;
    std::smatch m;
    for (const std::string& line : split_lines(out)) {
        if (part < 0 && std::regex_match(line, m, overhead_line)) {
            figures.overhead_rounds.push_back(
                {std::atoll(m[1].str().c_str()), std::atof(m[2].str().c_str())});
        } else if (std::regex_match(line, m, overhead_figure)) {
            figures.overhead = std::atof(m[1].str().c_str());
        } else if (std::regex_match(line, m, part_heading)) {
            part = std::atoi(m[1].str().c_str()) - 1;
        } else if (part >= 0 && std::regex_match(line, loop_count)) {
            ++figures.part_rounds[part];
        } else if (std::regex_match(line, m, kernel_line)) {
            figures.kernel_seconds.push_back(std::atof(m[2].str().c_str()));
            figures.kernel_mflops.push_back(std::strtod(m[3].str().c_str(), nullptr));
        } else if (std::regex_match(line, m, statistic_line)) {
            figures.statistics.push_back(std::strtod(m[2].str().c_str(), nullptr));
        } else if (line == "                     Do Span    167") {
            figures.complete = true;
        }
    }
    return figures;
}

class LivermoreStall : public temp_directory_test
{
  protected:
    // A whole run without questions; a stall of STALL_HUNDREDTHS at the given clock reading
    // (0: none).
    run_figures run(unsigned long stall_at_reading)
    {
        renew_directory();
        setenv("STALL_AT_READING", std::to_string(stall_at_reading).c_str(), 1);
        setenv("STALL_HUNDREDTHS", std::to_string(STALL_HUNDREDTHS).c_str(), 1);
        run_options options = in_batch();
        // A quiet run takes seconds; a calibration that ran away would take an hour.
        options.deadline_seconds = 240;
        const batch_result result = run_batch({STALLED_PROGRAM, "N"}, options);
        unsetenv("STALL_AT_READING");
        unsetenv("STALL_HUNDREDTHS");
        EXPECT_FALSE(result.timed_out) << "stall at reading " << stall_at_reading;
        EXPECT_EQ(result.exit_status, 0) << "stall at reading " << stall_at_reading;
        return read_run(result.out);
    }
};

TEST_F(LivermoreStall, OneStalledOverheadRound)
{
    const run_figures quiet = run(0);
    ASSERT_TRUE(quiet.complete);
    ASSERT_GT(quiet.overhead, 0.0);
    const int rounds = static_cast<int>(quiet.overhead_rounds.size());
    ASSERT_GE(rounds, 4);

    // Each overhead round reads the clock three times: at its start, at the end of the last
    // bookkeeping call and at its end. The jump at its second reading falls inside the round.
    std::vector<int> stalled_rounds{1, 4, rounds - 1, rounds};
    stalled_rounds.erase(std::unique(stalled_rounds.begin(), stalled_rounds.end()), stalled_rounds.end());
    for (const int stalled : stalled_rounds) {
        SCOPED_TRACE("stall in overhead round " + std::to_string(stalled));
        const run_figures figures = run(3 * stalled - 1);
        ASSERT_TRUE(figures.complete);
        // A run a little faster than the quiet one may need a round less; then the stall falls
        // in the first part's calibration, which is a stall worth surviving too.
        const bool in_overhead = static_cast<int>(figures.overhead_rounds.size()) >= stalled;
        if (in_overhead) {
            EXPECT_GE(figures.overhead_rounds[stalled - 1].seconds, STALL_HUNDREDTHS / 100.0);
        }
        // Taken from the stalled round, the overhead would be several times the cost of the
        // run's other rounds of 1 second or more (at least one of which always remains).
        double clean_cost = HUGE_VAL;
        for (std::size_t r = 0; r < figures.overhead_rounds.size(); ++r) {
            const overhead_round& round = figures.overhead_rounds[r];
            if (round.seconds >= 1.0 && !(in_overhead && static_cast<int>(r) == stalled - 1)) {
                clean_cost = std::min(clean_cost, round.seconds / round.count);
            }
        }
        EXPECT_LT(clean_cost, HUGE_VAL);
        EXPECT_LT(figures.overhead, 1.5 * clean_cost) << figures.overhead << " against " << clean_cost;
        // The parts calibrate in about as many rounds as in the quiet run, whose machine may
        // have been busier or quieter; a calibration that ran away takes all 20.
        for (int part = 0; part < 3; ++part) {
            EXPECT_LE(figures.part_rounds[part], quiet.part_rounds[part] + 2) << "part " << part + 1;
            EXPECT_LT(figures.part_rounds[part], 20) << "part " << part + 1;
        }
        ASSERT_EQ(figures.kernel_seconds.size(), 72u);
        for (std::size_t k = 0; k < 72; ++k) {
            EXPECT_GE(figures.kernel_seconds[k], 0.0) << "part " << k / 24 + 1 << " kernel " << k % 24 + 1;
            EXPECT_GE(figures.kernel_mflops[k], 0.0) << "part " << k / 24 + 1 << " kernel " << k % 24 + 1;
        }
        ASSERT_EQ(figures.statistics.size(), 20u);
        for (const double figure : figures.statistics) {
            EXPECT_GE(figure, 0.0);
        }
    }
}

} // namespace
