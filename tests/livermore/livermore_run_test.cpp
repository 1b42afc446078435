// harrowplain and harrowfast end to end, each in a fresh folder: a whole run without questions
// (the screen line by line against the program's formats, the results block against the screen)
// and a folder that cannot be written. Built with the quick-clock programs (e2e), and once per
// build with the real program at its real length (full; LIVERMORE_FULL_RUN names it).
#include "livermore_screen.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

#if defined(LIVERMORE_FULL_RUN)
std::string path_of(const std::string& name)
{
    return program_path(name);
}
constexpr int RUN_DEADLINE_SECONDS = 1500;
#else
std::string path_of(const std::string& name)
{
    return quick_program_path(name);
}
constexpr int RUN_DEADLINE_SECONDS = 120;
#endif

const int PART_MULTIPLIER[] = {1, 2, 8};
const int DO_SPAN[] = {471, 90, 19};
const int KERNEL13_DIGITS[] = {4, 4, 5};

// An overhead measure: x10 after a round under 0.1 s, x2 otherwise, until one over 5 s with
// another of 1 s or more before it; the cost is the smallest of the rounds of 1 s or more (or
// the last round's without one). A measure made again keeps the figure before it when that
// is smaller. The times are printed to 0.01 s, so 0.10 may have been just under 0.1.
void expect_overhead_measure(const overhead_measure& measure, const printed_field* figure_before)
{
    long long count = 0;
    double t = 0.0;
    int long_rounds = 0;
    double cheapest = 0.0;
    for (std::size_t r = 0; r < measure.rounds.size(); ++r) {
        const timed_round& round = measure.rounds[r];
        if (r == 0) {
            EXPECT_EQ(round.count, 1000);
        } else {
            EXPECT_TRUE(round.count == count * 10 ? t <= 0.1 : round.count == count * 2 && t >= 0.1)
                << "round " << r + 1 << ": " << round.count << " after " << count << " in " << t << " s";
            EXPECT_FALSE(t > 5.0 && long_rounds >= 2) << "round " << r + 1 << " after the last";
        }
        count = round.count;
        t = round.seconds;
        if (t >= 1.0) {
            ++long_rounds;
            if (long_rounds == 1 || t / count < cheapest) {
                cheapest = t / count;
            }
        }
    }
    // The last round: 5.00 may have been a difference of two clock readings just over 5.
    EXPECT_TRUE((t >= 5.0 && long_rounds >= 2) || measure.rounds.size() == 20) << "last overhead round " << t;
    if (long_rounds == 0) {
        cheapest = t / count;
    }
    const double expected = figure_before == nullptr ? cheapest : std::min(cheapest, figure_before->number());
    EXPECT_NEAR(measure.figure.number(), expected, 0.006 / count + 1e-4 * expected) << measure.figure.text;
}

// A part's calibration: first multiplier 4 pm, then x4 after a round under 1 s, else x2.
void expect_part_rounds(const std::vector<timed_round>& rounds, int part)
{
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        if (r == 0) {
            EXPECT_EQ(rounds[r].count, 4 * PART_MULTIPLIER[part]) << "part " << part + 1;
            continue;
        }
        const timed_round& before = rounds[r - 1];
        EXPECT_TRUE(rounds[r].count == before.count * 4
                        ? before.seconds <= 1.0
                        : rounds[r].count == before.count * 2 && before.seconds >= 1.0)
            << "part " << part + 1 << " round " << r + 1 << ": " << rounds[r].count << " after "
            << before.count << " in " << before.seconds << " s";
    }
}

// The statistics of the rates as printed: the largest and the smallest are two of them, the
// average is theirs, weighted (each figure rounded to 0.01, so the two may differ by 0.01),
// and the means lie in the order harmonic, geometric, arithmetic.
void expect_statistics(const livermore_table& table, const std::vector<printed_field>& rates,
                       const std::vector<double>& weights, int do_span, const std::string& which)
{
    std::string largest = rates[0].text;
    std::string smallest = rates[0].text;
    double sum = 0.0;
    double weight_sum = 0.0;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (rates[i].number() > std::strtod(largest.c_str(), nullptr)) {
            largest = rates[i].text;
        }
        if (rates[i].number() < std::strtod(smallest.c_str(), nullptr)) {
            smallest = rates[i].text;
        }
        sum += weights[i] * rates[i].number();
        weight_sum += weights[i];
    }
    EXPECT_EQ(table.statistic(S_MAXIMUM).text, largest) << which;
    EXPECT_EQ(table.statistic(S_MINIMUM).text, smallest) << which;
    EXPECT_NEAR(table.statistic(S_AVERAGE).number(), sum / weight_sum, 0.0101) << which;
    EXPECT_LE(table.statistic(S_MINIMUM).number(), table.statistic(S_HARMONIC).number()) << which;
    EXPECT_LE(table.statistic(S_HARMONIC).number(), table.statistic(S_GEOMETRIC).number()) << which;
    EXPECT_LE(table.statistic(S_GEOMETRIC).number(), table.statistic(S_AVERAGE).number()) << which;
    EXPECT_LE(table.statistic(S_AVERAGE).number(), table.statistic(S_MAXIMUM).number()) << which;
    EXPECT_EQ(table.statistic(S_DO_SPAN).integer(), do_span) << which;
}

// The whole screen of a run given N, and the relations of its figures.
void check_screen(const livermore_screen& screen)
{
    ASSERT_FALSE(screen.overheads.empty());
    expect_overhead_measure(screen.overheads[0], nullptr);
    for (std::size_t m = 1; m < screen.overheads.size(); ++m) {
        SCOPED_TRACE("overhead measured again, " + std::to_string(m));
        expect_overhead_measure(screen.overheads[m], &screen.overheads[m - 1].figure);
    }
    std::vector<printed_field> all_rates;
    std::vector<double> all_weights;
    for (int part = 0; part < 3; ++part) {
        const livermore_part& p = screen.parts[part];
        EXPECT_EQ(p.number.integer(), part + 1);
        expect_part_rounds(p.rounds, part);
        EXPECT_EQ(p.table.multiplier().integer(), PART_MULTIPLIER[part]);
        std::vector<printed_field> rates;
        for (int k = 1; k <= 24; ++k) {
            EXPECT_EQ(p.table.kernel(k, K_NUMBER).integer(), k);
            const long long ok = p.table.kernel(k, K_OK).integer();
            if (k == 13) {
                EXPECT_EQ(ok, KERNEL13_DIGITS[part]) << "part " << part + 1;
            } else {
                EXPECT_GE(ok, 15) << "part " << part + 1 << " kernel " << k;
            }
            rates.push_back(p.table.kernel(k, K_MFLOPS));
            all_rates.push_back(rates.back());
            all_weights.push_back(part == 1 ? 2.0 : 1.0);
        }
        expect_statistics(p.table, rates, std::vector<double>(24, 1.0), DO_SPAN[part],
                          "part " + std::to_string(part + 1));
    }
    expect_statistics(screen.overall, all_rates, all_weights, 167, "overall");
}

// The results block: the head with the initial configuration fields and the screen's build
// description, then the screen's tables figure by figure.
void check_results_file(const livermore_results_file& file, const livermore_screen& screen)
{
    EXPECT_TRUE(file.month.integer() >= 1 && file.month.integer() <= 12) << file.month.text;
    EXPECT_TRUE(file.year.integer() >= 1000 && file.year.integer() <= 9999) << file.year.text;
    EXPECT_EQ(file.compiler, screen.compiler);
    EXPECT_EQ(file.optimisation, screen.optimisation);
    auto expect_same = [](const livermore_table& in_file, const livermore_table& on_screen,
                          const std::string& which) {
        ASSERT_EQ(in_file.fields.size(), on_screen.fields.size()) << which;
        for (std::size_t i = 0; i < in_file.fields.size(); ++i) {
            EXPECT_EQ(in_file.fields[i].text, on_screen.fields[i].text) << which << " field " << i + 1;
        }
    };
    for (int part = 0; part < 3; ++part) {
        expect_same(file.parts[part], screen.parts[part].table, "part " + std::to_string(part + 1));
    }
    expect_same(file.overall, screen.overall, "overall");
}

// The optimisation text of each build.
std::string optimisation_of(const std::string& program)
{
    return program == "harrowplain" ? text_pattern("   No optimisation") : "-O2 .*-ffp-contract=off.*";
}

class LivermoreRun : public temp_directory_test, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LivermoreRun, WithoutQuestions)
{
    const std::string program = GetParam();
    run_options options;
    options.directory = directory_;
    options.close_stdin = true;
    options.deadline_seconds = RUN_DEADLINE_SECONDS;
    const batch_result run = run_batch({path_of(program), "no"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.err, "");
    const livermore_screen screen = read_livermore_screen(run.out, optimisation_of(program));
    ASSERT_TRUE(screen.matches) << run.out;
    EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
    check_screen(screen);
    const std::string block = read_file(directory_ + "/LLloops.txt");
    const livermore_results_file file = read_livermore_results_file(block, optimisation_of(program));
    ASSERT_TRUE(file.matches) << block;
    check_results_file(file, screen);
}

#if !defined(LIVERMORE_FULL_RUN)
TEST_P(LivermoreRun, QuestionsAfterTheResults)
{
    // The dialogue comes after the figures are on the screen; its answers go into the block,
    // and the run ends with a key pause.
    run_options options;
    options.directory = directory_;
    options.deadline_seconds = RUN_DEADLINE_SECONDS;
    terminal_session run({path_of(GetParam())}, options);
    ASSERT_TRUE(run.wait_for("With run time input data\n\n"));
    ASSERT_TRUE(run.wait_for("                     Do Span    167\n\n", RUN_DEADLINE_SECONDS * 1000));
    ASSERT_TRUE(run.wait_for("Enter the following which will be added with results to file LLLOOPS.TXT\n"));
    const char* answers[] = {"Box 9",   "x86-64",    "3000", "32M",  "none",
                             "Linux 6", "A. Tester", "Lab",  "a@b.c"};
    for (const char* answer : answers) {
        ASSERT_TRUE(run.wait_for("? ")) << answer;
        run.send_line(answer);
    }
    ASSERT_TRUE(run.wait_for("you may wish to rename LLLOOPS.TXT with a more informative title.\n\n"));
    ASSERT_TRUE(run.wait_for("Press any key to exit\n"));
    ASSERT_TRUE(run.press_key("q"));
    EXPECT_EQ(run.wait_exit(), 0);
    // The whole block, with the answers in their lines.
    std::vector<std::string> rows;
    for (const char* answer : answers) {
        rows.push_back(text_pattern(answer));
    }
    const std::string block = read_file(directory_ + "/LLloops.txt");
    const livermore_results_file file = read_livermore_results_file(block, optimisation_of(GetParam()), rows);
    EXPECT_TRUE(file.matches) << block;
}

TEST_P(LivermoreRun, FolderThatCannotBeWritten)
{
    // The results file is opened after the build description, and its failure waits for a
    // key even without questions.
    chmod(directory_.c_str(), 0555);
    run_options options;
    options.directory = directory_;
    options.unprivileged = true;
    options.deadline_seconds = 30;
    terminal_session run({path_of(GetParam()), "N"}, options);
    ASSERT_TRUE(run.wait_for(
        "L.L.N.L. 'C' KERNELS: MFLOPS   P.C.  VERSION\n\nNo run time input data\n\nCompiler     "));
    ASSERT_TRUE(run.wait_for("\nOptimisation "));
    ASSERT_TRUE(run.wait_for("\n\nCannot open results file LLloops.txt\n\nPress any key\n"));
    ASSERT_TRUE(run.press_key("k"));
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.screen().find("Calculating"), std::string::npos);
    EXPECT_FALSE(file_exists(directory_ + "/LLloops.txt"));
}
#endif

#if defined(LIVERMORE_FULL_RUN)
INSTANTIATE_TEST_SUITE_P(Builds, LivermoreRun, ::testing::Values(LIVERMORE_FULL_RUN),
#else
INSTANTIATE_TEST_SUITE_P(Builds, LivermoreRun, ::testing::Values("harrowplain", "harrowfast"),
#endif
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
