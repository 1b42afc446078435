// A quick build of harrowplain or harrowfast (STALLED_PROGRAM) whose clock jumps 50 seconds
// forward in one overhead round, as a stop of half a second would on the quick clock:
// first, a middle, the last but one and the last round. Each run takes its overhead from its
// other rounds, calibrates its parts in about as many rounds as a run without a stall, and
// prints no negative time or rate, its screen line by line as the program's formats. The
// figures are compared within each run, since the machine may be busier in one run than in
// another.
#include "livermore_screen.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int STALL_HUNDREDTHS = 5000;

// The figures of one run's screen.
struct run_figures {
    std::vector<timed_round> overhead_rounds; // of the first overhead measure
    double overhead = -1.0;                   // the last figure printed
    std::vector<double> overheads;            // every figure printed
    int overheads_before_first_report = 0;    // of them, printed before part 1's kernel lines
    int part_rounds[3] = {0, 0, 0};
    std::vector<double> kernel_seconds; // 72, parts in order
    std::vector<double> kernel_mflops;
    std::vector<double> statistics; // every figure of the rate statistic lines
    bool complete = false;          // the whole screen was printed, line by line as it should be
};

run_figures read_run(const std::string& out)
{
    const std::string optimisation = std::string(STALLED_BUILD) == "harrowplain"
                                         ? text_pattern("   No optimisation")
                                         : "-O2 .*-ffp-contract=off.*";
    const livermore_screen screen = read_livermore_screen(out, optimisation);
    EXPECT_TRUE(screen.matches) << out;
    run_figures figures;
    if (!screen.matches) {
        return figures;
    }
    figures.complete = true;
    figures.overhead_rounds = screen.overheads.front().rounds;
    for (const overhead_measure& measure : screen.overheads) {
        figures.overheads.push_back(measure.figure.number());
        if (measure.reports_before == 0) {
            ++figures.overheads_before_first_report;
        }
    }
    figures.overhead = figures.overheads.back();
    std::vector<const livermore_table*> tables;
    for (int part = 0; part < 3; ++part) {
        const livermore_part& p = screen.parts[part];
        figures.part_rounds[part] = static_cast<int>(p.rounds.size());
        for (int k = 1; k <= 24; ++k) {
            figures.kernel_seconds.push_back(p.table.kernel(k, K_SECONDS).number());
            figures.kernel_mflops.push_back(p.table.kernel(k, K_MFLOPS).number());
        }
        tables.push_back(&p.table);
    }
    tables.push_back(&screen.overall);
    for (const livermore_table* table : tables) {
        for (const statistic_line line : {S_MAXIMUM, S_AVERAGE, S_GEOMETRIC, S_HARMONIC, S_MINIMUM}) {
            figures.statistics.push_back(table->statistic(line).number());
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
        return run_with({{"STALL_AT_READING", std::to_string(stall_at_reading)},
                         {"STALL_HUNDREDTHS", std::to_string(STALL_HUNDREDTHS)}});
    }
    // A whole run whose clock runs speedup times faster up to the given reading, as if the
    // machine were that many times slower there.
    run_figures run_busy_until(unsigned long reading, int speedup)
    {
        return run_with(
            {{"STALL_UNTIL_READING", std::to_string(reading)}, {"STALL_SPEEDUP", std::to_string(speedup)}});
    }

  private:
    run_figures run_with(const std::vector<std::pair<std::string, std::string>>& settings)
    {
        renew_directory();
        std::string shown;
        for (const auto& [name, value] : settings) {
            setenv(name.c_str(), value.c_str(), 1);
            shown += name + "=" + value + " ";
        }
        run_options options = in_batch();
        // A quiet run takes seconds; a calibration that ran away would take an hour.
        options.deadline_seconds = 240;
        const batch_result result = run_batch({STALLED_PROGRAM, "N"}, options);
        for (const auto& setting : settings) {
            unsetenv(setting.first.c_str());
        }
        EXPECT_FALSE(result.timed_out) << shown;
        EXPECT_EQ(result.exit_status, 0) << shown;
        return read_run(result.out);
    }
};

// What every run shows, stalled or not: parts calibrated in about as many rounds as the quiet
// run (whose machine may have been busier or quieter; a calibration that ran away takes all
// 20), and no negative time or rate.
void expect_sound_run(const run_figures& figures, const run_figures& quiet)
{
    ASSERT_TRUE(figures.complete);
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
            const timed_round& round = figures.overhead_rounds[r];
            if (round.seconds >= 1.0 && !(in_overhead && static_cast<int>(r) == stalled - 1)) {
                clean_cost = std::min(clean_cost, round.seconds / round.count);
            }
        }
        EXPECT_LT(clean_cost, HUGE_VAL);
        EXPECT_LT(figures.overhead, 1.5 * clean_cost) << figures.overhead << " against " << clean_cost;
        expect_sound_run(figures, quiet);
    }
}

// A busy stretch over the whole overhead measure and the check round after it slows every
// round alike (twenty times here), so that no round is cheaper than the others. The check
// before the first part's reported run finds the figure too large, the overhead is measured
// again, and the run goes on as a quiet one would.
TEST_F(LivermoreStall, ABusyStretchOverTheWholeOverheadMeasure)
{
    const run_figures quiet = run(0);
    ASSERT_TRUE(quiet.complete);
    // Three readings a round, and the first check round's two.
    const unsigned long busy_readings = 3 * quiet.overhead_rounds.size() + 2;
    const run_figures figures = run_busy_until(busy_readings, 20);
    ASSERT_GE(figures.overheads.size(), 2u) << "the inflated overhead was kept";
    EXPECT_GE(figures.overheads_before_first_report, 2) << "part 1 was reported with the inflated overhead";
    EXPECT_LT(figures.overhead, figures.overheads.front() / 5);
    expect_sound_run(figures, quiet);
}

} // namespace
