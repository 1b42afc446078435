// The real program at its real length: it runs to its end, prints the residual line on
// standard output and the headline on standard error, and appends its block.
#include "linpack_lines.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace linpack_lines;

TEST(LinpackFull, RunsToItsEnd)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.close_stdin = true;
    options.deadline_seconds = 1200;
    batch_result run = run_batch({program_path(LINPACK_PROGRAM), "N"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_NE(run.out.find("norm resid      resid           machep         x[0]-1          x[n-1]-1\n"
                           "   1.7    7.41628980e-14   2.22044605e-16  -1.49880108e-14  -1.89848137e-14\n\n"),
              std::string::npos)
        << run.out;
    auto headline = words_of(run.err, "Rolled Double  Precision " + field(11, 2) + " Mflops ");
    ASSERT_EQ(headline.size(), 1u) << run.err;
    // The figure itself depends on the machine; it goes to the log, not into a check.
    std::printf("%s: %s Mflops\n", LINPACK_PROGRAM, headline[0][3].c_str());
    std::string file = read_file(directory + "/Linpack.txt");
    EXPECT_NE(file.find("norm. resid                     1.7\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Leading dimension               200\n"), std::string::npos) << file;
    remove_tree(directory);
}

} // namespace
