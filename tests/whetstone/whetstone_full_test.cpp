// One real build run to its end without questions (about two minutes).
#include "whetstone_run_check.h"

#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(WhetstoneFull, RunsToItsEnd)
{
    // Only the build named by the WHETSTONE_PROGRAM macro runs. The return after it means that
    // FAIL is reached only when the name matches no entry, so a misspelt name cannot pass as an
    // empty test.
    for (const whetstone_build& build : whetstone_builds()) {
        if (std::strcmp(build.program, WHETSTONE_PROGRAM) != 0) {
            continue;
        }
        const std::string directory = make_temp_directory();
        run_options options;
        options.directory = directory;
        options.close_stdin = true;
        options.deadline_seconds = 1200;
        const batch_result run = run_batch({program_path(build.program), "N"}, options);
        ASSERT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_status, 0);
        check_whetstone_run(build, run.out, read_file(directory + "/Whets.txt"));
        // Removed last, since the check reads Whets.txt from it.
        remove_tree(directory);
        return;
    }
    FAIL() << "no such build: " << WHETSTONE_PROGRAM;
}
