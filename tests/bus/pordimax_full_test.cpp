// The real pordimax at its real length (about half a minute a run), in batch as CI runs it.
#include "pordimax_checks.h"
#include "program_runner.h"

#include <gtest/gtest.h>

namespace
{

// Runs the program once in a fresh temporary directory with standard input closed, then checks its
// screen and after that Busread.txt. The order matters, because the screen check supplies the
// date, address and result lines that the file must repeat. Each test only describes its command
// line and the matching expectation, and all of them share the 300 second deadline.
void check_real_run(const std::vector<std::string>& words, const bus_expectation& e)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.close_stdin = true;
    options.deadline_seconds = 300;
    std::vector<std::string> argv = {program_path("pordimax")};
    argv.insert(argv.end(), words.begin(), words.end());
    batch_result result = run_batch(argv, options);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    std::string date, address;
    std::vector<bus_line> lines = check_bus_screen(result.out, e, date, address);
    ASSERT_EQ(lines.size(), e.sizes.size());
    check_bus_results_file(read_file(directory + "/Busread.txt"), e, date, address, lines);
    remove_tree(directory);
}

TEST(PordimaxFull, DefaultRun)
{
    check_real_run({}, bus_expectation{});
}

TEST(PordimaxFull, AlternatingCheckWithTwoRegisters)
{
    bus_expectation e;
    e.echo = "\n COMMAND Inc 4, Reg 2, Check 1, \n\n";
    // Check without a pattern alternates the two defaults, hence mode 2.
    e.check_mode = 2;
    e.increment = 4;
    e.registers = 2;
    e.ending = "  OK A+X";
    check_real_run({"Inc", "4", "Reg", "2", "Check", "1"}, e);
}

TEST(PordimaxFull, LargestSizeAtTheLargestOffset)
{
    bus_expectation e;
    e.echo = "\n COMMAND KB 4096, Inc 4, Offset 64, Secs 2, \n\n";
    // 4096 KB is 4194304 bytes, or 1048576 words of 4 bytes.
    e.sizes = {{1048576, 4096}};
    e.increment = 4;
    e.offset = 64;
    e.run_seconds = 2;
    check_real_run({"KB", "4096", "Inc", "4", "Offset", "64", "Secs", "2"}, e);
}

} // namespace
