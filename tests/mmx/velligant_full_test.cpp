// The real velligant at its real length (between one and two minutes a run), in batch as
// CI runs it: at the default DIM and at the largest.
#include "program_runner.h"
#include "velligant_checks.h"

#include <gtest/gtest.h>

TEST(VelligantFull, RealClockRuns)
{
    struct {
        std::vector<std::string> parameters;
        int array_dim;
        std::string results_file_name;
    } cases[] = {
        {{}, 512, "MMXres.txt"},
        {{"C", "large.txt", "131072"}, 131072, "large.txt"},
    };
    for (const auto& c : cases) {
        std::string directory = make_temp_directory();
        run_options options;
        options.directory = directory;
        options.deadline_seconds = 400;
        std::vector<std::string> argv{program_path("velligant")};
        argv.insert(argv.end(), c.parameters.begin(), c.parameters.end());
        batch_result result = run_batch(argv, options);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, 0);
        std::string block = check_velligant_run(result.out, c.array_dim, c.results_file_name);
        EXPECT_EQ(result.out, block);
        EXPECT_EQ(read_file(directory + "/" + c.results_file_name), block);
        remove_tree(directory);
    }
}
