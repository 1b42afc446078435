// The run frame: input switch, results-block head at every label width, the dialogue,
// the open failure of every profile and the closing texts.
#include "build_description.h"
#include "frame.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"
#include "run_date.h"

#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// This test's own build description.
const char compiler_text[] = "TestCC 1.0 x86-64 Linux";
// The three leading spaces belong to the value: the expected blocks below show this text three
// columns further right than the compiler's text.
const char optimisation_text[] = "   No optimisation";

namespace
{

// Returns everything a writer puts on a stream, as one string. The parameter is a plain function
// pointer, so a lambda passed here must not capture anything; values it needs have to be set up
// inside its own body.
std::string temp_file_text(void (*write)(std::FILE*))
{
    std::FILE* file = std::tmpfile();
    write(file);
    // Besides going back to the first byte, this is the repositioning C requires between writing
    // and reading on one update stream.
    std::rewind(file);
    std::string text;
    // The character is held in an int so that a byte 0xFF stays distinct from EOF and does not end
    // the loop early.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return text;
}

TEST(InputSwitch, FirstCharacterOfFirstArgument)
{
    // Only a leading n or N switches the questions off. "-n" keeps them on because its first
    // character is the dash, "Nothing" turns them off, and in {"y", "N"} the second argument has
    // no say. A missing or an empty first argument also leaves them on.
    struct {
        std::vector<std::string> args;
        int interactive;
    } cases[] = {
        {{}, 1},    {{"Y"}, 1}, {{"-n"}, 1}, {{"x"}, 1},       {{""}, 1},       {{"y", "N"}, 1},
        {{"n"}, 0}, {{"N"}, 0}, {{"no"}, 0}, {{"Nothing"}, 0}, {{"n", "x"}, 0},
    };
    for (auto& c : cases) {
        // Builds the vector main would receive: program name, arguments, closing null pointer. The
        // null is not counted, hence the size minus one below; {"n", "x"} gives four entries and a
        // count of 3. The pointers lead into the strings of the case itself, so those must outlive
        // the call.
        std::vector<char*> argv{const_cast<char*>("prog")};
        for (auto& a : c.args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(read_input_switch(static_cast<int>(argv.size()) - 1, argv.data()), c.interactive)
            << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

TEST(BlockHead, RunWithoutQuestionsAtEveryWidth)
{
    // Month and year are program-wide variables; fixing them here makes the expected "1/2027"
    // independent of the day the test runs. The month is printed without a leading zero.
    run_month = 1;
    run_year = 2027;
    // Values start at column 21 for both Dhrystones, 18 for Whetstone and Linpack and 16 for
    // Livermore, counted from 0, which lines them up with a group of dashes in the rule above. The
    // mail line ends one space later than the other empty rows because row 0 starts out as a
    // single space, not as an empty string. Changing a label or its padding therefore means
    // counting columns again in that profile's text.
    struct {
        const frame_profile* profile;
        const char* precision;
        const char* expected;
    } cases[] = {
        {&dhrystone_1_1_profile, "",
         "-------------------- -----------------------------------\n"
         "Dhrystone Benchmark  Version 1.1 (Language: C or C++)\n\n"
         "Month run            1/2027\n"
         "PC model             \n"
         "CPU                  \n"
         "Clock MHz            \n"
         "Cache                \n"
         "H/W Options          \n"
         "OS/DOS               \n"
         "Compiler             TestCC 1.0 x86-64 Linux\n"
         "OptLevel                No optimisation\n"
         "Run by               \n"
         "From                 \n"
         "E-Mail address        \n\n"},
        {&dhrystone_2_1_profile, "",
         "-------------------- -----------------------------------\n"
         "Dhrystone Benchmark  Version 2.1 (Language: C++)\n\n"
         "Month run            1/2027\n"
         "PC model             \n"
         "CPU                  \n"
         "Clock MHz            \n"
         "Cache                \n"
         "Options              \n"
         "OS/DOS               \n"
         "Compiler             TestCC 1.0 x86-64 Linux\n"
         "OptLevel                No optimisation\n"
         "Run by               \n"
         "From                 \n"
         "Mail                  \n\n"},
        {&whetstone_profile, "Double",
         "----------------- ----------------------------- --------- --------- --------- --------- "
         "--------- --------- --------- --------- ---------\n"
         "Whetstone Double  Precision Benchmark in C/C++\n\n"
         "Month run         1/2027\n"
         "PC model          \n"
         "CPU               \n"
         "Clock MHz         \n"
         "Cache             \n"
         "H/W Options       \n"
         "OS/DOS            \n"
         "Compiler          TestCC 1.0 x86-64 Linux\n"
         "OptLevel             No optimisation\n"
         "Run by            \n"
         "From              \n"
         "E-mail address     \n\n"},
        {&linpack_profile, "",
         "----------------- ----------------- --------- --------- ---------\n"
         "LINPACK BENCHMARK FOR PCs 'C/C++'    n @ 100\n\n"
         "Month run         1/2027\n"
         "PC model          \n"
         "CPU               \n"
         "Clock MHz         \n"
         "Cache             \n"
         "Options           \n"
         "OS/DOS            \n"
         "Compiler          TestCC 1.0 x86-64 Linux\n"
         "OptLevel             No optimisation\n"
         "Run by            \n"
         "From              \n"
         "E-mail             \n\n"},
        {&livermore_profile, "",
         "------------ -- ------------- ----- ------- ---- ---------------------- --\n"
         "PC BENCHMARK    LLNL  MFLOPS  'C'\n\n"
         "Month run       1/2027\n"
         "PC model        \n"
         "CPU             \n"
         "Clock MHz       \n"
         "Cache           \n"
         "Options         \n"
         "OS/DOS          \n"
         "Compiler        TestCC 1.0 x86-64 Linux\n"
         "OptLevel           No optimisation\n"
         "Run by          \n"
         "From            \n"
         "E-mail           \n\n"},
    };
    for (const auto& c : cases) {
        std::FILE* file = std::tmpfile();
        config_fields fields;
        init_config_fields(fields);
        write_results_block_head(file, *c.profile, fields, c.precision);
        std::rewind(file);
        std::string text;
        for (int ch; (ch = std::fgetc(file)) != EOF;) {
            text.push_back(static_cast<char>(ch));
        }
        std::fclose(file);
        EXPECT_EQ(text, c.expected) << c.profile->results_file;
    }
}

TEST(BlockHead, RecorderWritesOnlyItsNineLines)
{
    // Row 0 is the mail address and is printed last, although it has the lowest index; row 1 opens
    // the list. Here the address replaces the initial single space, so it starts in the same
    // column as "Box 9". No month, compiler or optimisation line appears for this profile.
    std::string text = temp_file_text([](std::FILE* file) {
        config_fields fields;
        init_config_fields(fields);
        std::strcpy(fields.row[1], "Box 9");
        std::strcpy(fields.row[0], "me@example.org");
        write_configuration_lines(file, recorder_profile, fields);
    });
    EXPECT_EQ(text, "PC model          Box 9\n"
                    "CPU               \n"
                    "Clock MHz         \n"
                    "Cache             \n"
                    "H/W Options       \n"
                    "OS/DOS            \n"
                    "Run by            \n"
                    "From              \n"
                    "E-mail address    me@example.org\n\n");
}

// Standard input and output through files of a temporary directory.
class Dialogue : public ::testing::Test
{
  protected:
    void SetUp() override { directory_ = make_temp_directory(); }
    void TearDown() override { remove_tree(directory_); }
    // Feeds the input to the dialogue as standard input and returns what it printed. Answers land
    // in the caller's fields, which the caller has to initialise first, since rows without an
    // answer keep what they held. Reopening stdin on each call also clears the end-of-file state
    // left by the call before.
    std::string run(const frame_profile& profile, const std::string& input, config_fields& fields)
    {
        write_file(directory_ + "/in", input);
        EXPECT_NE(std::freopen((directory_ + "/in").c_str(), "r", stdin), nullptr);
        std::fflush(stdout);
        // Reopening stdout closes its present descriptor, so a duplicate is kept to bring the
        // original output back afterwards.
        int saved = dup(STDOUT_FILENO);
        EXPECT_NE(std::freopen((directory_ + "/out").c_str(), "w", stdout), nullptr);
        ask_configuration_details(profile, fields);
        // Must come before dup2: text still in the buffer would otherwise go to the restored
        // output and be absent from the file read below.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        return read_file(directory_ + "/out");
    }
    std::string directory_;
};

TEST_F(Dialogue, AnswersFillRowsOneToEightThenZero)
{
    config_fields fields;
    init_config_fields(fields);
    // Nine lines answer nine questions. The 100-character first line is cut to 79, and its
    // remaining 21 characters are dropped instead of spilling into the next answer, as "cpu" in
    // row 2 shows. The empty fifth line counts as an answer and leaves row 5 empty. The prompts
    // run together on one line because input from a file is not echoed.
    std::string screen =
        run(dhrystone_1_1_profile,
            std::string(100, 'm') + "\ncpu\n300\n512K\n\nLinux\nAnn\nHome\nann@example.org\n", fields);
    EXPECT_EQ(std::string(fields.row[1]), std::string(79, 'm'));
    EXPECT_STREQ(fields.row[2], "cpu");
    EXPECT_STREQ(fields.row[5], "");
    EXPECT_STREQ(fields.row[8], "Home");
    EXPECT_STREQ(fields.row[0], "ann@example.org");
    EXPECT_EQ(screen, "Enter the following which will be added with results to file DHRY.TXT\n"
                      "When submitting a number of results you need only provide details once\n"
                      "but a cross reference such as an abbreviated CPU type would be useful.\n"
                      "You can kill (exit or close) the program now and no data will be added.\n\n"
                      "PC Supplier/model     ? CPU chip              ? Clock MHz             ? "
                      "Cache size            ? Chipset & H/W options ? OS/DOS version        ? "
                      "Your name             ? Company/Location      ? E-mail address        ? ");
}

TEST_F(Dialogue, EndOfInputKeepsTheRemainingRows)
{
    config_fields fields;
    init_config_fields(fields);
    run(linpack_profile, "", fields);
    for (int row = 1; row < CONFIG_ROWS; ++row) {
        EXPECT_STREQ(fields.row[row], "") << row;
    }
    EXPECT_STREQ(fields.row[0], " ");

    // The same fields are used again, so they go back to their initial values first. In the second
    // run "two" has no newline but still counts as an answer; the input ends after it, and row 0
    // keeps its single space.
    init_config_fields(fields);
    run(linpack_profile, "one\ntwo", fields);
    EXPECT_STREQ(fields.row[1], "one");
    EXPECT_STREQ(fields.row[2], "two");
    EXPECT_STREQ(fields.row[3], "");
    EXPECT_STREQ(fields.row[0], " ");
}

// open_results_file in a child without a terminal, where a directory stands in the
// results file's place so that it cannot be opened even by root.
TEST(OpenFailure, EveryProfilePrintsItsTextWaitsAndExits)
{
    struct {
        const frame_profile* profile;
        const char* screen;
        int status;
    } cases[] = {
        {&dhrystone_1_1_profile, "Can not open Dhry.txt\n\nPress any key\n", 1},
        {&dhrystone_2_1_profile, "Can not open Dhry.txt\n\nPress any key\n", 1},
        {&whetstone_profile, "Cannot open results file \n\nPress any key\n", 1},
        {&linpack_profile, "Cannot open results file \n\nPress any key\n", 1},
        {&livermore_profile, "Cannot open results file LLloops.txt\n\nPress any key\n", 1},
        {&recorder_profile, "Cannot open results file \n\nPress RETURN to exit\n", 1},
    };
    for (const auto& c : cases) {
        std::string directory = make_temp_directory();
        ASSERT_EQ(mkdir((directory + "/" + c.profile->results_file).c_str(), 0755), 0);
        std::string screen_path = directory + "/screen";
        // Empties all output buffers before the fork. Otherwise the child would inherit a copy of
        // any pending text and could write it a second time.
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            // A new session has no controlling terminal, so the child cannot reach the tester's
            // keyboard through /dev/tty. With stdin on /dev/null as well, the wait for a key meets
            // end of input.
            setsid();
            if (chdir(directory.c_str()) != 0 || !std::freopen("/dev/null", "r", stdin) ||
                !std::freopen(screen_path.c_str(), "w", stdout)) {
                // The codes 99 (setup failed) and 98 (the open returned) differ from the expected
                // 1, so a failing status tells which step went wrong. _exit also keeps the child
                // from running the exit handlers and buffer flushes of the test program it was
                // copied from.
                _exit(99);
            }
            open_results_file(*c.profile);
            _exit(98); // not reached: the failure ends the program
        }
        int status = 0;
        // The screen file is complete only once the child has ended, so the wait comes before the
        // comparison and before the folder is removed.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.profile->results_file;
        EXPECT_EQ(read_file(screen_path), c.screen) << c.profile->results_file;
        remove_tree(directory);
    }
}

// The results file is opened in the working folder.
class OpenResults : public temp_directory_test
{
  protected:
    // Set in the constructor because googletest calls SetUp only after construction.
    OpenResults() { works_in_directory_ = true; }
};

TEST_F(OpenResults, AppendsAfterTheLastByte)
{
    write_file(path("Linpack.txt"), "old block\n");
    std::FILE* results = open_results_file(linpack_profile);
    ASSERT_NE(results, nullptr);
    std::fputs("new\n", results);
    // Closing comes before the comparison, since the new line may still be in the stream's buffer
    // until then.
    platform_close_results(results);
    EXPECT_EQ(file("Linpack.txt"), "old block\nnew\n");
}

} // namespace
