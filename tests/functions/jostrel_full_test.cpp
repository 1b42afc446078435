// The real jostrel for one minute after its first pass: every extra pass reproduces the
// first pass's sumchecks on this machine.
#include "program_runner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

TEST(JostrelFull, OneMinuteRunEndsWithoutErrors)
{
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.deadline_seconds = 500;
    batch_result run = run_batch({program_path("jostrel"), "1"}, options);
    ASSERT_FALSE(run.timed_out);

    std::smatch first;
    ASSERT_TRUE(std::regex_search(run.out, first, std::regex("\nTime taken +([0-9.]+) seconds\n")));
    int passes = static_cast<int>(60.0 / std::stod(first[1]) + 1.0);
    EXPECT_NE(run.out.find(" Extra pass " + std::to_string(passes) + " of " + std::to_string(passes) + "\n"),
              std::string::npos);
    EXPECT_EQ(run.out.find("Result wrong"), std::string::npos);
    EXPECT_NE(run.out.find("\n********************* 0 errors so far (see output file C"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 12), "\n Finished \n");

    std::smatch name;
    ASSERT_TRUE(std::regex_search(run.out, name, std::regex("see output file (C[0-9]{6}Z\\.txt)")));
    std::string file = read_file(directory + "/" + name[1].str());
    EXPECT_EQ(file.find("Result wrong"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 20), "\nFinished 0 errors\n\n");
    remove_tree(directory);
}

} // namespace
