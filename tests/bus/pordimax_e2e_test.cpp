// pordimax end to end with the quick clock: whole runs under a terminal and in batch, bad
// command lines, and results files that cannot be opened.
#include "pordimax_checks.h"
#include "program_runner.h"
#include "temp_directory_test.h"
#include "usage_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Runs the quick-clock pordimax in a temporary directory and compares its screen, exit status and
// results file with what the command line should give. check_run does this for batch runs that
// succeed: the screen check comes first because it yields the date, address and result lines that
// the file check then compares with. Tests about waiting for a key use a terminal session instead
// and keep standard input open. A refused command line is expected to end with status 0 and no
// results file, a results file that cannot be opened with status 1.
class Pordimax : public temp_directory_test
{
  protected:
    // Standard input is closed by default, as batch runs need; the terminal tests set close_stdin
    // back to false before they start their session.
    run_options options(int deadline_seconds = 120) const
    {
        run_options o;
        o.directory = directory_;
        o.deadline_seconds = deadline_seconds;
        o.close_stdin = true;
        return o;
    }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }

    // A batch run that should succeed, checked on the screen and in its results file.
    void check_run(const std::vector<std::string>& words, const bus_expectation& e)
    {
        std::vector<std::string> argv = {quick_program_path("pordimax")};
        argv.insert(argv.end(), words.begin(), words.end());
        batch_result result = run_batch(argv, options());
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, 0);
        std::string date, address;
        std::vector<bus_line> lines = check_bus_screen(result.out, e, date, address);
        // A wrong layout gives an empty list, so the file is not compared with lines that were
        // never read.
        ASSERT_EQ(lines.size(), e.sizes.size());
        ASSERT_TRUE(file_exists(path(e.results_file_name)));
        check_bus_results_file(read_file(path(e.results_file_name)), e, date, address, lines);
    }
};

TEST_F(Pordimax, DefaultRunUnderATerminalEndsWithoutAKey)
{
    run_options o = options();
    o.close_stdin = false;
    terminal_session run({quick_program_path("pordimax")}, o);
    // No key is sent before this, so a successful run has to end by itself even with a terminal
    // attached.
    EXPECT_EQ(run.wait_exit(90000), 0);

    bus_expectation e; // three sizes, Inc 32, no echo
    std::string date, address;
    std::vector<bus_line> lines = check_bus_screen(run.screen(), e, date, address);
    ASSERT_EQ(lines.size(), 3u);
    check_bus_results_file(read_file(path("Busread.txt")), e, date, address, lines);
}

TEST_F(Pordimax, CheckedRunsEndTheirLinesWithOk)
{
    bus_expectation alternating;
    alternating.echo = "\n COMMAND Inc 4, Check 1, \n\n";
    // With no pattern on the command line the check alternates between the two default patterns,
    // hence mode 2 and the "A+X" ending.
    alternating.check_mode = 2;
    alternating.increment = 4;
    alternating.ending = "  OK A+X";
    check_run({"I", "4", "C", "1"}, alternating);
}

TEST_F(Pordimax, OnePatternTwoRegistersLowerCaseKeywords)
{
    bus_expectation one;
    one.echo = "\n COMMAND Inc 4, Check 1, Pattern 12345678, Reg 2, Secs 2, \n\n";
    one.check_mode = 1;
    one.increment = 4;
    one.registers = 2;
    one.run_seconds = 2;
    // The pattern is read as hexadecimal. Naming one puts the same value in both places of the
    // heading and changes the ending to "OK AND".
    one.data_pattern = one.alt_pattern = 0x12345678u;
    one.ending = "  OK AND";
    check_run({"i", "4", "c", "1", "p", "12345678", "r", "2", "s", "2"}, one);
}

TEST_F(Pordimax, FirstUsageExample)
{
    bus_expectation e;
    e.echo = "\n COMMAND Secs 20, KB 32, Offset 4, \n\n";
    e.run_seconds = 20;
    // 32 KB is 32768 bytes, or 8192 words of 4 bytes.
    e.sizes = {{8192, 32}};
    e.offset = 4;
    // Words may carry a trailing comma, as in the usage text, and short and long keywords may be
    // mixed; the echo comes out the same.
    check_run({"Secs", "20,", "KB", "32,", "O", "4"}, e);
}

TEST_F(Pordimax, NoHeadingsAppendsOneLinePerRunToTheLogFile)
{
    bus_expectation e;
    // The echo pads the hex value to eight columns, so "ff" has six blanks of padding after the
    // separating one.
    e.echo = "\n COMMAND NoHdrs, Log other.txt, KB 3, Inc 4, Alt       ff, Offset 1, \n\n";
    e.headings = false;
    e.results_file_name = "other.txt";
    e.sizes = {{768, 3}};
    e.increment = 4;
    e.offset = 1;
    std::vector<std::string> argv = {
        quick_program_path("pordimax"), "N", "L", "other.txt", "K", "3", "I", "4", "A", "ff", "O", "1"};
    std::string file_text;
    for (int run = 0; run < 2; ++run) {
        batch_result result = run_batch(argv, options());
        EXPECT_EQ(result.exit_status, 0);
        std::string date, address;
        std::vector<bus_line> lines = check_bus_screen(result.out, e, date, address);
        ASSERT_EQ(lines.size(), 1u);
        // The file is expected to keep the first run's line and gain the second's, so the text is
        // gathered over both runs and compared once at the end.
        file_text += lines[0].text + "\n";
    }
    EXPECT_EQ(read_file(path("other.txt")), file_text);
    EXPECT_FALSE(file_exists(path("Busread.txt")));
}

TEST_F(Pordimax, BadCommandLineShowsTheUsageAndWaitsForAKey)
{
    run_options o = options();
    o.close_stdin = false;
    terminal_session run({quick_program_path("pordimax"), "C", "1"}, o);
    ASSERT_TRUE(run.wait_for(" Press any key to end\n"));
    ASSERT_TRUE(run.wait_for_key_pause());
    EXPECT_EQ(run.screen(), std::string("\n COMMAND Check 1, ") + bus_usage_text + " Press any key to end\n");
    // The prompt alone does not prove a pause; the program must still be alive until the key is
    // pressed.
    EXPECT_TRUE(run.running());
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_FALSE(file_exists(path("Busread.txt")));
}

TEST_F(Pordimax, BadCommandLinesInBatch)
{
    // The echo shows how far reading got. An unknown word, a missing value or a bad hex number
    // adds nothing, a number out of range is echoed before it is refused (601 is above the limit
    // of 600), and a bad combination is refused after its words are echoed (Reg 2 without Inc 4).
    struct {
        std::vector<std::string> words;
        std::string echo;
    } cases[] = {
        {{"S"}, "\n COMMAND "},
        {{"X", "5"}, "\n COMMAND "},
        {{"20"}, "\n COMMAND "},
        {{"S", "0"}, "\n COMMAND Secs 0, "},
        {{"S", "601"}, "\n COMMAND Secs 601, "},
        {{"R", "2"}, "\n COMMAND Reg 2, "},
        {{"I", "4", "C", "1", "O", "4"}, "\n COMMAND Inc 4, Check 1, Offset 4, "},
        {{"N", "P", "xyz"}, "\n COMMAND NoHdrs, "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {quick_program_path("pordimax")};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        batch_result result = run_batch(argv, options(30));
        EXPECT_EQ(result.out, c.echo + bus_usage_text + " Press any key to end\n") << c.echo;
        EXPECT_EQ(result.exit_status, 0);
    }
    EXPECT_FALSE(file_exists(path("Busread.txt")));
}

TEST_F(Pordimax, ResultsFolderNotWritable)
{
    chmod(directory_.c_str(), 0555);
    const std::string failure = " Cannot open results file\n\n\n End of program\n\n  Press any key to end\n";

    run_options o = options(30);
    // Root ignores the directory's permission bits, so the program has to run without that
    // privilege for the open to fail.
    o.unprivileged = true;
    batch_result result = run_batch({quick_program_path("pordimax")}, o);
    EXPECT_EQ(result.exit_status, 1);
    check_banner_then(result.out, "Busread.txt", failure);

    // Without headings there is no banner before the message.
    result = run_batch({quick_program_path("pordimax"), "n"}, o);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "\n COMMAND NoHdrs, \n\n" + failure);
    EXPECT_FALSE(file_exists(path("Busread.txt")));
}

TEST_F(Pordimax, LogFileThatCannotBeOpenedWaitsForAKey)
{
    // A path that goes through a regular file cannot be opened by any user, root included, so this
    // test needs no change of privilege.
    write_file(path("plain"), "a file, not a folder\n");
    run_options o = options();
    o.close_stdin = false;
    terminal_session run({quick_program_path("pordimax"), "L", "plain/run.txt"}, o);
    ASSERT_TRUE(run.wait_for("  Press any key to end\n"));
    ASSERT_TRUE(run.wait_for_key_pause());
    // The echo is cut off by its length because check_banner_then expects the banner at the very
    // start.
    check_banner_then(run.screen().substr(std::string("\n COMMAND Log plain/run.txt, \n\n").size()),
                      "plain/run.txt",
                      " Cannot open results file\n\n\n End of program\n\n  Press any key to end\n");
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 1);
}

} // namespace
