// drossmere end to end with the quick clock: a whole run under a terminal, and a folder that
// cannot be written.
#include "drossmere_checks.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using Drossmere = temp_directory_test;

TEST_F(Drossmere, WholeRunWaitsForAKeyAtTheEnd)
{
    run_options options;
    options.directory = directory_;
    options.deadline_seconds = 300;
    // Arguments are ignored: no argument turns the key pause off.
    terminal_session run({quick_program_path("drossmere"), "N"}, options);
    ASSERT_TRUE(run.wait_for("\nPress any key\n", 240000)) << run.screen();
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);

    std::string start_date, end_date;
    std::vector<double> rates = check_drossmere_screen(run.screen(), start_date, end_date);
    ASSERT_EQ(rates.size(), 90u);
    check_drossmere_results_file(read_file(directory_ + "/XferMBPS.txt"), start_date, end_date, rates);
}

TEST_F(Drossmere, ResultsFileCannotBeOpened)
{
    chmod(directory_.c_str(), 0555);
    run_options options;
    options.directory = directory_;
    options.unprivileged = true;
    options.deadline_seconds = 30;
    batch_result result = run_batch({quick_program_path("drossmere")}, options);
    EXPECT_EQ(result.out, "Cannot open results file \n\nPress any key\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(file_exists(directory_ + "/XferMBPS.txt"));
}

} // namespace
