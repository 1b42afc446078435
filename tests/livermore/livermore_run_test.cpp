// harrowplain and harrowfast end to end, each in a fresh folder: a whole run without questions
// (the screen line by line against the printed layouts, the results block against the screen)
// and a folder that cannot be written. Built with the quick-clock programs (e2e), and once per
// build with the real program at its real length (full; LIVERMORE_FULL_RUN names it).
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Length of the number of a %d, %.Pf or %.Pe conversion at text[at], or 0.
std::size_t number_length(const std::string& text, std::size_t at, char conversion, int precision)
{
    std::size_t end = at;
    auto digits = [&](std::size_t least, std::size_t most) {
        std::size_t count = 0;
        while (end < text.size() && count < most && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
            ++count;
        }
        return count >= least;
    };
    auto literal = [&](const char* word) {
        if (text.compare(end, std::strlen(word), word) != 0) {
            return false;
        }
        end += std::strlen(word);
        return true;
    };
    if (end < text.size() && text[end] == '-') {
        ++end;
    }
    if (conversion == 'd') {
        return digits(1, 20) ? end - at : 0;
    }
    if (literal("inf") || literal("nan")) {
        return end - at;
    }
    if (conversion == 'f') {
        const bool ok = digits(1, 20) && (precision == 0 || (literal(".") && digits(precision, precision)));
        return ok ? end - at : 0;
    }
    const bool ok = digits(1, 1) && literal(".") && digits(precision, precision) && literal("e") &&
                    (literal("+") || literal("-")) && digits(2, 3);
    return ok ? end - at : 0;
}

// True when line is what printf makes of format for some numbers: the literal text is equal,
// and each field reads back as a number that its conversion prints exactly as it stands.
bool matches_format(const std::string& line, const std::string& format)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            if (at >= line.size() || line[at] != format[i]) {
                return false;
            }
            ++at;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && !std::isalpha(static_cast<unsigned char>(format[j]))) {
            ++j;
        }
        const std::string directive = format.substr(i, j - i + 1);
        const char conversion = format[j];
        const std::size_t dot = directive.find('.');
        const int precision = dot == std::string::npos ? 6 : std::atoi(directive.c_str() + dot + 1);
        i = j;
        std::size_t start = at;
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        const std::size_t length = number_length(line, at, conversion, precision);
        if (length == 0) {
            return false;
        }
        const std::string field = line.substr(start, at + length - start);
        char again[64];
        if (conversion == 'd') {
            // Read and printed as long long: pass counts of fast machines pass 2^31.
            const std::string wide = directive.substr(0, directive.size() - 1) + "lld";
            std::snprintf(again, sizeof again, wide.c_str(), std::atoll(field.c_str()));
        } else {
            std::snprintf(again, sizeof again, directive.c_str(), std::strtod(field.c_str(), nullptr));
        }
        if (field != again) {
            return false;
        }
        at += length;
    }
    return at == line.size();
}

// Number in the field of a matched line that starts after the first skip characters.
double field_value(const std::string& line, std::size_t skip)
{
    return std::strtod(line.c_str() + skip, nullptr);
}

class line_walk
{
  public:
    explicit line_walk(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool done() const { return at_ >= lines_.size(); }
    const std::string& peek() const { return done() ? empty_ : lines_[at_]; }
    // The next line, which must be this text.
    void expect(const std::string& text)
    {
        EXPECT_EQ(peek(), text) << "line " << at_ + 1;
        ++at_;
    }
    // The next line, which must match this format; returned for its figures.
    std::string expect_format(const std::string& format)
    {
        EXPECT_TRUE(matches_format(peek(), format))
            << "line " << at_ + 1 << ": \"" << peek() << "\" against \"" << format << "\"";
        return lines_[at_ < lines_.size() ? at_++ : at_];
    }
    bool next_matches(const std::string& format) const { return !done() && matches_format(peek(), format); }
    std::size_t position() const { return at_; }
    std::vector<std::string> slice(std::size_t from, std::size_t to) const
    {
        return std::vector<std::string>(lines_.begin() + from, lines_.begin() + to);
    }

  private:
    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    const std::string empty_ = "<end of output>";
};

const char* const KERNEL_LINE = "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d";
const char* const RULE = "------------ -- ------------- ----- ------- ---- ---------------------- --";
const int PART_MULTIPLIER[] = {1, 2, 8};
const int DO_SPAN[] = {471, 90, 19};
const int KERNEL13_DIGITS[] = {4, 4, 5};

// The six statistic lines with their empty lines.
void expect_statistics(line_walk& walk, int do_span)
{
    walk.expect_format("                     Maximum   Rate%8.2f ");
    walk.expect_format("                     Average   Rate%8.2f ");
    walk.expect_format("                     Geometric Mean%8.2f ");
    walk.expect_format("                     Harmonic  Mean%8.2f ");
    walk.expect_format("                     Minimum   Rate%8.2f ");
    walk.expect("");
    char span[64];
    std::snprintf(span, sizeof span, "                     Do Span   %4d", do_span);
    walk.expect(span);
    walk.expect("");
}

// The overhead measured again, when a check found the figure inflated (a busy machine, or a
// quick build's short rounds on one): its block, wherever it comes.
void skip_overhead_measured_again(line_walk& walk)
{
    while (walk.peek() == "Calculating outer loop overhead") {
        walk.expect("Calculating outer loop overhead");
        while (walk.next_matches("%10d times %6.2f seconds")) {
            walk.expect_format("%10d times %6.2f seconds");
        }
        walk.expect_format("Overhead for each loop %12.4e seconds");
        walk.expect("");
    }
}

struct screen_figures {
    std::string compiler;
    std::string optimisation;
    std::vector<std::string> part_blocks[3]; // "Loops  200 x" to the Do Span line's empty line
    std::vector<std::string> overall_block;
};

// Walks the whole screen of a run given N; returns the parts that the results file repeats.
screen_figures check_screen(const std::string& out)
{
    screen_figures figures;
    line_walk walk(split_lines(out));
    walk.expect("L.L.N.L. 'C' KERNELS: MFLOPS   P.C.  VERSION");
    walk.expect("");
    walk.expect("No run time input data");
    walk.expect("");
    figures.compiler = walk.peek().substr(std::min<std::size_t>(13, walk.peek().size()));
    walk.expect("Compiler     " + figures.compiler);
    EXPECT_NE(figures.compiler, "");
    figures.optimisation = walk.peek().substr(std::min<std::size_t>(13, walk.peek().size()));
    walk.expect("Optimisation " + figures.optimisation);
    walk.expect("");

    /* --- overhead rounds: x10 after a round under 0.1 s, x2 otherwise, until one over 5 s with
       another of 1 s or more before it; the cost is the smallest of the rounds of 1 s or more --- */
    walk.expect("Calculating outer loop overhead");
    long long count = 0;
    double t = 0.0;
    int rounds = 0;
    int long_rounds = 0;
    long long cheapest_count = 0;
    double cheapest_t = 0.0;
    while (walk.next_matches("%10d times %6.2f seconds")) {
        const std::string line = walk.expect_format("%10d times %6.2f seconds");
        const long long next = std::atoll(line.c_str());
        if (rounds == 0) {
            EXPECT_EQ(next, 1000);
        } else {
            EXPECT_TRUE(next == count * 10 ? t <= 0.1 : next == count * 2 && t >= 0.1) << line;
            EXPECT_FALSE(t > 5.0 && long_rounds >= 2) << line;
        }
        count = next;
        t = field_value(line, 16);
        ++rounds;
        if (t >= 1.0) {
            ++long_rounds;
            if (long_rounds == 1 || t / count < cheapest_t / cheapest_count) {
                cheapest_count = count;
                cheapest_t = t;
            }
        }
    }
    EXPECT_TRUE((t > 5.0 && long_rounds >= 2) || rounds == 20) << "last overhead round " << t;
    if (long_rounds == 0) {
        cheapest_count = count;
        cheapest_t = t;
    }
    const std::string overhead = walk.expect_format("Overhead for each loop %12.4e seconds");
    EXPECT_NEAR(field_value(overhead, 23), cheapest_t / cheapest_count,
                0.006 / cheapest_count + 1e-4 * cheapest_t / cheapest_count);
    walk.expect("");

    for (int part = 0; part < 3; ++part) {
        /* --- calibration: first multiplier 4 pm, then x4 after a round under 1 s, else x2 --- */
        skip_overhead_measured_again(walk);
        walk.expect("Calibrating part " + std::to_string(part + 1) + " of 3");
        walk.expect("");
        int multiplier = 0;
        double round = 0.0;
        while (walk.next_matches("Loop count %10d %5.2f seconds")) {
            const std::string line = walk.expect_format("Loop count %10d %5.2f seconds");
            const int next = std::atoi(line.c_str() + 11);
            if (multiplier == 0) {
                EXPECT_EQ(next, 4 * PART_MULTIPLIER[part]);
            } else {
                EXPECT_TRUE(next == multiplier * 4 ? round <= 1.0 : next == multiplier * 2 && round >= 1.0)
                    << line;
            }
            multiplier = next;
            round = field_value(line, 22);
            skip_overhead_measured_again(walk);
        }
        EXPECT_NE(multiplier, 0) << "part " << part + 1;

        /* --- reported run --- */
        walk.expect("");
        const std::size_t from = walk.position();
        char loops[64];
        std::snprintf(loops, sizeof loops, "Loops  200 x %2d x Passes", PART_MULTIPLIER[part]);
        walk.expect(loops);
        walk.expect("");
        walk.expect("Kernel       Floating Pt ops");
        walk.expect("No  Passes E No    Total      Secs.  MFLOPS Span     Checksums          OK");
        walk.expect(RULE);
        for (int k = 1; k <= 24; ++k) {
            const std::string line = walk.expect_format(KERNEL_LINE);
            EXPECT_EQ(std::atoi(line.c_str()), k) << line;
            const int ok = std::atoi(line.c_str() + line.size() - 2);
            if (k == 13) {
                EXPECT_EQ(ok, KERNEL13_DIGITS[part]) << line;
            } else {
                EXPECT_GE(ok, 15) << line;
            }
        }
        walk.expect("");
        expect_statistics(walk, DO_SPAN[part]);
        figures.part_blocks[part] = walk.slice(from, walk.position());
    }

    /* --- overall --- */
    const std::size_t from = walk.position();
    walk.expect("                Overall");
    walk.expect("");
    walk.expect("                Part 1 weight 1");
    walk.expect("                Part 2 weight 2");
    walk.expect("                Part 3 weight 1");
    walk.expect("");
    expect_statistics(walk, 167);
    figures.overall_block = walk.slice(from, walk.position());

    /* --- closing text, no key pause --- */
    walk.expect("");
    walk.expect("A new results file will have been created in the same directory as the");
    walk.expect(".EXE files if one did not already exist. If you made a mistake on input, ");
    walk.expect("you can use a text editor to correct it, delete the results or copy ");
    walk.expect("them to a different file name. If you intend to run multiple tests you");
    walk.expect("you may wish to rename LLLOOPS.TXT with a more informative title.");
    walk.expect("");
    EXPECT_EQ(walk.peek().rfind("Please submit feedback and results files", 0), 0u) << walk.peek();
    EXPECT_EQ(out.find("Press any key"), std::string::npos);
    return figures;
}

// The results block: head with the initial configuration fields, then the screen's tables.
void check_results_file(const std::string& text, const screen_figures& figures)
{
    line_walk walk(split_lines(text));
    walk.expect(RULE);
    walk.expect("PC BENCHMARK    LLNL  MFLOPS  'C'");
    walk.expect("");
    walk.expect_format("Month run       %d/%d");
    walk.expect("PC model        ");
    walk.expect("CPU             ");
    walk.expect("Clock MHz       ");
    walk.expect("Cache           ");
    walk.expect("Options         ");
    walk.expect("OS/DOS          ");
    walk.expect("Compiler        " + figures.compiler);
    walk.expect("OptLevel        " + figures.optimisation);
    walk.expect("Run by          ");
    walk.expect("From            ");
    walk.expect("E-mail           ");
    walk.expect("");
    for (const auto& block : figures.part_blocks) {
        for (const auto& line : block) {
            walk.expect(line);
        }
    }
    for (const auto& line : figures.overall_block) {
        walk.expect(line);
    }
    EXPECT_TRUE(walk.done()) << "after the block: " << walk.peek();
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
    const screen_figures figures = check_screen(run.out);
    if (program == "harrowplain") {
        EXPECT_EQ(figures.optimisation, "   No optimisation");
    } else {
        EXPECT_EQ(figures.optimisation.rfind("-O2 ", 0), 0u) << figures.optimisation;
    }
    check_results_file(read_file(directory_ + "/LLloops.txt"), figures);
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
    const std::string block = read_file(directory_ + "/LLloops.txt");
    EXPECT_NE(block.find("Month run       "), std::string::npos);
    EXPECT_NE(
        block.find("\nPC model        Box 9\nCPU             x86-64\nClock MHz       3000\n"
                   "Cache           32M\nOptions         none\nOS/DOS          Linux 6\nCompiler        "),
        std::string::npos);
    EXPECT_NE(block.find("\nRun by          A. Tester\nFrom            Lab\nE-mail          a@b.c\n\n"
                         "Loops  200 x  1 x Passes\n\n"),
              std::string::npos);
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
