// The real wyvernock at a size of half a gigabyte: twelve read passes checked clean, and the
// same size stopped by a file-size limit at its first failed write.
#include "program_runner.h"
#include "temp_directory_test.h"
#include "text_patterns.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

const std::string DATE = DATE_TEXT_PATTERN;
const std::string RATE = R"( *(\d+\.\d\d))"; // a %8.2f figure

// 525 megabytes at 1000 KiB: 400 repeats, 134348800 bytes a file.
const char* const SIZE = "525";

class WyvernockFull : public temp_directory_test
{
  protected:
    // The job name of the run, from its banner.
    static std::string job_of(const std::string& screen)
    {
        std::smatch job;
        return std::regex_search(screen, job, std::regex(R"(  Job (D\d{6}Z)\n)")) ? job[1].str() : "";
    }
    bool data_files_left() const
    {
        for (const auto& name : files()) {
            if (std::regex_match(name, std::regex(R"(D\d{6}Z\.tm[1-4])"))) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WyvernockFull, TwelvePassesReadBackClean)
{
    run_options options = in_batch();
    options.deadline_seconds = 900;
    batch_result run = run_batch({program_path("wyvernock"), SIZE, "12"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out.find("Data read"), std::string::npos);
    std::string job = job_of(run.out);
    ASSERT_FALSE(job.empty());
    for (int q = 1; q <= 12; ++q) {
        char pass[32];
        std::snprintf(pass, sizeof pass, "read pass %4d of   12 at", q);
        EXPECT_NE(run.out.find(pass), std::string::npos) << pass;
    }
    EXPECT_TRUE(std::regex_search(
        run.out,
        std::regex("\n    Files erased\n\n\n    End of program - results are in file " + job + "\\.txt\n$")));

    std::string results = file(job + ".txt");
    EXPECT_TRUE(std::regex_search(
        results, std::regex(R"(\n     4 files written each 134348800 bytes \(data\*400\)\n)")));
    std::smatch rate;
    ASSERT_TRUE(
        std::regex_search(results, rate, std::regex(RATE + " seconds writing files at" + RATE + " MB/sec ")));
    EXPECT_GT(std::stod(rate[2]), 0.0);
    int pass_lines = 0;
    for (auto at = results.find(" seconds read pass "); at != std::string::npos;
         at = results.find(" seconds read pass ", at + 1)) {
        ++pass_lines;
    }
    EXPECT_EQ(pass_lines, 10);
    EXPECT_TRUE(
        std::regex_search(results, std::regex("\n       2 more passes - total time given\n\n" + RATE +
                                              " seconds    1025\\.0 MB  at" + RATE + " MB/sec " + DATE +
                                              "\n\n    Finished Files Erased on " + DATE + "\n\n$")));
    EXPECT_FALSE(data_files_left());
}

TEST_F(WyvernockFull, AFileSizeLimitStopsTheWriting)
{
    run_options options = in_batch();
    options.deadline_seconds = 600;
    options.file_size_limit = 100LL << 20;
    batch_result run = run_batch({program_path("wyvernock"), SIZE, "1"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    std::string job = job_of(run.out);
    ASSERT_FALSE(job.empty());
    std::string failure = "Cannot write data file " + job + ".tm1: File too large\n";
    EXPECT_EQ(run.err, failure);
    std::string results = file(job + ".txt");
    EXPECT_TRUE(std::regex_search(
        results, std::regex("\n    File writing starting on " + DATE + "\n" + failure + "$")));
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\n\n    End of program - press any key to exit\n$")));
    EXPECT_FALSE(data_files_left());
}

} // namespace
