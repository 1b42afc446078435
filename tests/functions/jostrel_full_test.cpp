// The real jostrel for one minute after its first pass: every extra pass reproduces the
// first pass's sumchecks on this machine.
#include "format_pattern.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs the program with a one-minute minimum in a fresh directory, then works out from the printed
// first-pass time how many extra passes it must announce. The screen and the results file named on
// it must both end cleanly.
TEST(JostrelFull, OneMinuteRunEndsWithoutErrors)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.deadline_seconds = 500;
    batch_result run = run_batch({program_path("jostrel"), "1"}, options);
    ASSERT_FALSE(run.timed_out);

    std::vector<printed_field> first;
    ASSERT_TRUE(finds_format(run.out, "\nTime taken %8.2f seconds\n", {}, &first));
    // The cast truncates: a first pass printed as 0.70 s gives 60 / 0.70 + 1 = 86.7, so 86 passes.
    int passes = static_cast<int>(60.0 / first[0].number() + 1.0);
    EXPECT_NE(run.out.find(" Extra pass " + std::to_string(passes) + " of " + std::to_string(passes) + "\n"),
              std::string::npos);
    EXPECT_EQ(run.out.find("Result wrong"), std::string::npos);
    EXPECT_NE(run.out.find("\n********************* 0 errors so far (see output file C"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 12), "\n Finished \n");

    std::vector<printed_field> name;
    ASSERT_TRUE(finds_format(run.out, "see output file %s)", {"C[0-9]{6}Z\\.txt"}, &name));
    std::string file = read_file(directory + "/" + name[0].text);
    EXPECT_EQ(file.find("Result wrong"), std::string::npos);
    // The closing text is exactly 20 characters, so nothing may follow it.
    EXPECT_EQ(file.substr(file.size() - 20), "\nFinished 0 errors\n\n");
    remove_tree(directory);
}

} // namespace
