// The real wyvernock at a size of half a gigabyte: twelve read passes checked clean, and the
// same size stopped by a file-size limit at its first failed write.
#include "format_pattern.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

// Runs the program in batch mode with a size of 525 and judges it by exit status, screen text,
// results file and files left behind. Both tests first take the job name from the screen, because
// the results file and the data files are named after it. One run must complete twelve read
// passes, the other must fail while writing, and neither may leave a data file.
const std::string DATE = DATE_TEXT_PATTERN;

// 525 megabytes at 1000 KiB: 400 repeats, 134348800 bytes a file.
const char* const SIZE = "525";

class WyvernockFull : public temp_directory_test
{
  protected:
    // The job name of the run, from its banner.
    static std::string job_of(const std::string& screen)
    {
        std::vector<printed_field> job;
        // An empty result means no job line was found; callers assert on it before building file
        // names from it.
        return finds_format(screen, "  Job %s\n", {"D[0-9]{6}Z"}, &job) ? job[0].text : "";
    }
    bool data_files_left() const
    {
        for (const auto& name : files()) {
            // The whole name must match, so the job's .txt results file does not count as a
            // leftover.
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
    EXPECT_TRUE(ends_with_lines(run.out, "    Files erased\n\n\n    End of program - results are in file " +
                                             job + ".txt\n"));

    std::string results = file(job + ".txt");
    EXPECT_NE(results.find("\n     4 files written each 134348800 bytes (data*400)\n"), std::string::npos);
    std::vector<printed_field> rate;
    ASSERT_TRUE(finds_format(results, "\n %8.2f seconds writing files at %8.2f MB/sec %s\n", {DATE}, &rate));
    // Fields follow the order of the format: rate[0] is the seconds, rate[1] the MB/sec, rate[2]
    // the date.
    EXPECT_GT(rate[1].number(), 0.0);
    int pass_lines = 0;
    // Searching again from at + 1 steps past the match just counted; from at itself the loop would
    // never end.
    for (auto at = results.find(" seconds read pass "); at != std::string::npos;
         at = results.find(" seconds read pass ", at + 1)) {
        ++pass_lines;
    }
    // The screen shows all 12 passes, but the results file gives 10 their own line and sums the
    // last 2 in its closing lines.
    EXPECT_EQ(pass_lines, 10);
    // Two passes over 4 files of 134348800 bytes are 1074790400 bytes, which is 1025.0 MB at
    // 1048576 bytes each.
    EXPECT_TRUE(ends_with_lines(results,
                                "       2 more passes - total time given\n\n"
                                " %8.2f seconds    1025.0 MB  at %8.2f MB/sec %s\n\n"
                                "    Finished Files Erased on %s\n\n",
                                {DATE, DATE}));
    EXPECT_FALSE(data_files_left());
}

TEST_F(WyvernockFull, AFileSizeLimitStopsTheWriting)
{
    run_options options = in_batch();
    options.deadline_seconds = 600;
    // 104857600 bytes, less than the 134348800 of one file, so the limit is met inside .tm1 and no
    // later file is named in the error.
    options.file_size_limit = 100LL << 20;
    batch_result run = run_batch({program_path("wyvernock"), SIZE, "1"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    std::string job = job_of(run.out);
    ASSERT_FALSE(job.empty());
    std::string failure = "Cannot write data file " + job + ".tm1: File too large\n";
    EXPECT_EQ(run.err, failure);
    std::string results = file(job + ".txt");
    // The same failure line must close the results file, directly after the line that announces
    // the writing.
    EXPECT_TRUE(ends_with_lines(results, "    File writing starting on %s\n" + failure, {DATE}));
    EXPECT_TRUE(ends_with_lines(run.out, "\n    End of program - press any key to exit\n"));
    // The partly written .tm1 has to be gone as well.
    EXPECT_FALSE(data_files_left());
}

} // namespace
