// The real program at its real length: a whole run without questions, its standard output,
// its timing lines on standard error and the block it appends, as in the quick-clock runs.
#include "linpack_run_check.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

TEST(LinpackFull, RunsToItsEnd)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.close_stdin = true;
    options.deadline_seconds = 1200;
    batch_result run = run_batch({program_path(LINPACK_PROGRAM), "N"}, options);
    ASSERT_FALSE(run.timed_out);
    const std::string optimisation = std::string(LINPACK_PROGRAM) == "tambleplain"
                                         ? text_pattern("   No optimisation")
                                         : "-O2 .*-ffp-contract=off.*";
    const std::string headline =
        check_linpack_run(run.out, run.err, read_file(directory + "/Linpack.txt"), optimisation);
    EXPECT_NE(headline, "");
    // The figure itself depends on the machine; it goes to the log, not into a check.
    std::printf("%s: %s Mflops\n", LINPACK_PROGRAM, headline.c_str());
    remove_tree(directory);
}

} // namespace
