// A quick build of tambleplain or tamblefast (STALLED_PROGRAM) whose clock jumps 50 seconds
// forward once, as a stop of half a second would on the quick clock: in the first, the
// last but one or the last matgen overhead round, in the first pass-count round, or in either
// half of the matgen2 measure. Each run takes the matgen cost from its clean rounds, gets about
// the same cost for both matrices, times its sets for about 5 seconds, and prints no negative
// time or rate. The figures are compared within each run, since the machine may be busier in one run
// than in another.
#include "linpack_run_check.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

constexpr int STALL_HUNDREDTHS = 5000;

// The figures of one run's standard error.
struct run_figures {
    std::vector<double> matgen_rounds;    // seconds of each matgen overhead round
    std::vector<double> matgen_counts;    // and its count of calls
    std::vector<double> pass_rounds;      // seconds of each pass-count round
    std::vector<double> matgen_seconds;   // the two overhead figures (three when measured again)
    std::vector<double> remeasure_rounds; // seconds of each round of a matgen measure made again
    int passes = 0;
    std::vector<double> time_figures; // every figure of the eleven time rows
    std::vector<double> averages;
    double headline = -1.0;
};

// The optimisation text of the stalled and the quick build.
std::string optimisation_of_build()
{
    return std::string(QUICK_PROGRAM) == "tambleplain" ? text_pattern("   No optimisation")
                                                       : "-O2 .*-ffp-contract=off.*";
}

// The figures of the timing lines, which stand in text after the lines of before (whose %s
// fields take before_strings) and before the lines of after; the text line by line as the
// program's formats.
run_figures read_run(const std::string& text, const std::string& before = "",
                     const std::vector<std::string>& before_strings = {}, const std::string& after = "")
{
    const linpack_timing_layout layout = linpack_timing_layout_of(text, before);
    std::vector<printed_field> fields;
    const ::testing::AssertionResult matches =
        prints_lines(text, before + layout.format + after, before_strings, &fields);
    EXPECT_TRUE(matches) << text;
    run_figures figures;
    if (!matches) {
        return figures;
    }
    EXPECT_TRUE(fit_their_widths(fields));
    field_reader reader(fields);
    reader.skip(field_count(before));
    const linpack_timing timing = read_linpack_timing(reader, layout);
    for (const calibration_round& round : timing.matgen_rounds) {
        figures.matgen_rounds.push_back(round.seconds);
        figures.matgen_counts.push_back(static_cast<double>(round.count));
    }
    for (const calibration_round& round : timing.pass_rounds) {
        figures.pass_rounds.push_back(round.seconds);
    }
    for (const calibration_round& round : timing.again_rounds) {
        figures.remeasure_rounds.push_back(round.seconds);
    }
    for (const printed_field& figure : timing.matgen_figures) {
        figures.matgen_seconds.push_back(figure.number());
    }
    figures.passes = static_cast<int>(timing.passes.integer());
    for (const std::vector<printed_field>& row : timing.time_rows) {
        for (const printed_field& figure : row) {
            figures.time_figures.push_back(figure.number());
        }
    }
    figures.averages = {timing.averages[0].number(), timing.averages[1].number()};
    figures.headline = timing.headline.number();
    return figures;
}

// Clock readings up to the end of a round of a run: the single pass reads the clock 4 times,
// and every calibration round twice; the pass-count rounds follow r1 matgen rounds.
unsigned long reading_at_end_of_matgen_round(int round)
{
    return 4 + 2 * round;
}
unsigned long reading_at_end_of_pass_round(int round, int r1)
{
    return 4 + 2 * r1 + 2 * round;
}

void expect_within_factor(double figure, double other, double factor, const char* what)
{
    EXPECT_GT(figure, other / factor) << what << ": " << figure << " against " << other;
    EXPECT_LT(figure, other * factor) << what << ": " << figure << " against " << other;
}

int rounds_over_five_seconds(const std::vector<double>& rounds)
{
    return static_cast<int>(std::count_if(rounds.begin(), rounds.end(), [](double t) { return t > 5.0; }));
}

// What one run must show, stalled or not, judged within the run (the machine may be busier in
// one run than in another). stalled_matgen_round: the matgen round that the stall lengthened,
// or 0.
void check_run(const run_figures& figures, int stalled_matgen_round)
{
    // Three figures when a busy machine made the check before the first set measure matgen
    // again; the first set uses the second of them.
    ASSERT_GE(figures.matgen_seconds.size(), 2u);
    ASSERT_LE(figures.matgen_seconds.size(), 3u);
    const double first_set_matgen = figures.matgen_seconds[figures.matgen_seconds.size() - 2];
    const double matgen2 = figures.matgen_seconds.back();
    ASSERT_EQ(figures.averages.size(), 2u);
    ASSERT_EQ(figures.time_figures.size(), 66u);
    ASSERT_EQ(figures.matgen_counts.size(), figures.matgen_rounds.size());
    // Taken from a stalled round, matgen's cost would be several times that of the clean
    // rounds of 1 second or more, of which one at least remains, and of the other matrix.
    double clean_cost = HUGE_VAL;
    for (std::size_t r = 0; r < figures.matgen_rounds.size(); ++r) {
        if (figures.matgen_rounds[r] >= 1.0 && static_cast<int>(r) + 1 != stalled_matgen_round) {
            clean_cost = std::min(clean_cost, figures.matgen_rounds[r] / figures.matgen_counts[r]);
        }
    }
    EXPECT_LT(clean_cost, HUGE_VAL);
    EXPECT_LT(figures.matgen_seconds[0], 1.5 * clean_cost);
    expect_within_factor(matgen2, first_set_matgen, 2.5, "matgen 2 against matgen 1");
    // A pass count scaled from a stalled round would time the sets for a small fraction of
    // 5 s (the machine may be quieter in the sets than in the calibration).
    for (int column = 1; column <= 10; ++column) {
        const double span =
            figures.passes * (figures.time_figures[6 * column] + (column <= 5 ? first_set_matgen : matgen2));
        EXPECT_GT(span, 1.0) << "column " << column;
    }
    // Each calibration ends with its first round over 5 s that has another long round beside
    // it: a stalled round and, on a very slow machine, one more come before it.
    EXPECT_LE(rounds_over_five_seconds(figures.matgen_rounds), 3);
    EXPECT_LE(rounds_over_five_seconds(figures.pass_rounds), 3);
    for (const double figure : figures.time_figures) {
        EXPECT_GE(figure, 0.0);
    }
    EXPECT_GE(figures.headline, 0.0);
}

class LinpackStall : public temp_directory_test
{
  protected:
    // A run without questions of the stalled build, stalled at the given clock reading (0: none).
    run_figures run(unsigned long stall_at_reading)
    {
        return run_with("STALL_AT_READING", stall_at_reading, "STALL_HUNDREDTHS", STALL_HUNDREDTHS);
    }
    // A run whose clock runs speedup times faster up to the given reading, as if the machine
    // were that many times slower there.
    run_figures run_busy_until(unsigned long reading, int speedup)
    {
        return run_with("STALL_UNTIL_READING", reading, "STALL_SPEEDUP", speedup);
    }

  private:
    run_figures run_with(const char* name, unsigned long value, const char* other, unsigned long other_value)
    {
        renew_directory();
        setenv(name, std::to_string(value).c_str(), 1);
        setenv(other, std::to_string(other_value).c_str(), 1);
        run_options options = in_batch();
        options.deadline_seconds = 120;
        const batch_result result = run_batch({STALLED_PROGRAM, "N"}, options);
        unsetenv(name);
        unsetenv(other);
        EXPECT_FALSE(result.timed_out) << name << " " << value;
        EXPECT_EQ(result.exit_status, 0) << name << " " << value;
        return read_run(result.err);
    }
};

TEST_F(LinpackStall, OneStalledCalibrationRound)
{
    const run_figures quiet = run(0);
    {
        SCOPED_TRACE("no stall");
        check_run(quiet, 0);
    }
    const int r1 = static_cast<int>(quiet.matgen_rounds.size());
    ASSERT_GE(r1, 3);
    // Each matgen round reads the clock twice; the jump at its second reading falls inside it.
    const struct {
        int round;
        const char* name;
    } matgen_cases[] = {
        {1, "first matgen round"}, {r1 - 1, "last but one matgen round"}, {r1, "last matgen round"}};
    for (const auto& c : matgen_cases) {
        SCOPED_TRACE(c.name);
        const run_figures figures = run(reading_at_end_of_matgen_round(c.round));
        // A run a little faster than the quiet one may need a round less; then the stall falls
        // in the pass count's calibration, a stall worth surviving too.
        const bool in_matgen = static_cast<int>(figures.matgen_rounds.size()) >= c.round;
        if (in_matgen) {
            EXPECT_GE(figures.matgen_rounds[c.round - 1], STALL_HUNDREDTHS / 100.0);
        }
        check_run(figures, in_matgen ? c.round : 0);
    }

    // The pass-count rounds come after the matgen rounds: a run whose matgen calibration took
    // another number of rounds than the run before is run again.
    SCOPED_TRACE("first pass-count round");
    int guide = r1;
    for (int attempt = 0;; ++attempt) {
        const run_figures figures = run(reading_at_end_of_pass_round(1, guide));
        const int rounds = static_cast<int>(figures.matgen_rounds.size());
        if (rounds == guide) {
            ASSERT_FALSE(figures.pass_rounds.empty());
            EXPECT_GE(figures.pass_rounds[0], STALL_HUNDREDTHS / 100.0);
            check_run(figures, 0);
            break;
        }
        ASSERT_LT(attempt, 9) << "the matgen calibration never took the rounds of the run before";
        guide = rounds;
    }
}

// A busy stretch over the whole matgen and pass calibrations and the check after them slows
// every round alike (twenty times here), so that no matgen round is cheaper than the others.
// The check before the first set finds the figure too large and matgen is measured again: the
// first set is not timed with a cost many times too large, which would show as rates far
// above the second set's.
TEST_F(LinpackStall, ABusyStretchOverTheWholeMatgenMeasure)
{
    const run_figures quiet = run(0);
    // The stretch ends with the pass calibration, whose rounds, slowed, are fewer than a quiet
    // run's: a first busy run shows how many, and a run whose calibrations took other numbers
    // of rounds than the run before is run again.
    int matgen_rounds = static_cast<int>(quiet.matgen_rounds.size());
    int pass_rounds = static_cast<int>(quiet.pass_rounds.size());
    run_figures figures;
    for (int attempt = 0;; ++attempt) {
        figures = run_busy_until(reading_at_end_of_pass_round(pass_rounds, matgen_rounds), 20);
        const int matgen_taken = static_cast<int>(figures.matgen_rounds.size());
        const int pass_taken = static_cast<int>(figures.pass_rounds.size());
        if (matgen_taken == matgen_rounds && pass_taken == pass_rounds) {
            break;
        }
        ASSERT_LT(attempt, 9) << "the calibrations never took the rounds of the run before";
        matgen_rounds = matgen_taken;
        pass_rounds = pass_taken;
    }
    ASSERT_EQ(figures.matgen_seconds.size(), 3u) << "the inflated matgen cost was kept";
    EXPECT_LT(figures.matgen_seconds[1], figures.matgen_seconds[0] / 5);
    expect_within_factor(figures.matgen_seconds[2], figures.matgen_seconds[1], 2.5,
                         "matgen 2 against matgen 1");
    ASSERT_EQ(figures.averages.size(), 2u);
    EXPECT_LT(figures.averages[0], 1.5 * figures.averages[1])
        << "the first set was timed with the inflated cost";
    ASSERT_EQ(figures.time_figures.size(), 66u);
    for (const double figure : figures.time_figures) {
        EXPECT_GE(figure, 0.0);
    }
}

TEST_F(LinpackStall, StopInTheMatgen2Measure)
{
    // The quick build under a terminal, stopped for half a second (50 s of its clock) once it
    // has begun the matgen2 measure, whose halves last some 20 ms or more each.
    run_options options = in_directory();
    options.deadline_seconds = 120;
    terminal_session run({quick_program_path(QUICK_PROGRAM), "N"}, options);
    ASSERT_TRUE(run.wait_for("Calculating matgen2 overhead\n", 100000));
    usleep(5000);
    run.signal_foreground(SIGSTOP);
    run.wait_for("text that is never printed", 200); // takes in what came before the stop
    const std::string before_stop = run.screen();
    usleep(500000);
    run.signal_foreground(SIGCONT);
    EXPECT_EQ(run.wait_exit(100000), 0);
    const std::size_t matgen2_heading = before_stop.find("Calculating matgen2 overhead\n");
    ASSERT_NE(matgen2_heading, std::string::npos);
    EXPECT_EQ(before_stop.find("Overhead for 1 matgen", matgen2_heading), std::string::npos)
        << "the stop came after the matgen2 measure";
    // On the terminal the timing lines stand between the two parts of standard output.
    check_run(read_run(run.screen(), LINPACK_OUTPUT_HEAD, linpack_build_description(optimisation_of_build()),
                       LINPACK_CLOSING),
              0);
}

} // namespace
