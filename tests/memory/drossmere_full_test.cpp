// The real drossmere at its real length (about ten minutes), in batch as CI runs it.
#include "drossmere_checks.h"
#include "program_runner.h"

#include <gtest/gtest.h>

TEST(DrossmereFull, RealClockRunToItsEnd)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.deadline_seconds = 1700;
    batch_result result = run_batch({program_path("drossmere")}, options);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);

    std::string start_date, end_date;
    std::vector<double> rates = check_drossmere_screen(result.out, start_date, end_date);
    ASSERT_EQ(rates.size(), 90u);
    check_drossmere_results_file(read_file(directory + "/XferMBPS.txt"), start_date, end_date, rates);
    remove_tree(directory);
}
