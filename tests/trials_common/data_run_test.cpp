// The claim of a free job name by the disk tests, and the record of a failed data write.
#include "data_run.h"

#include "platform/data_files.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include "child_run.h"
#include "temp_directory_test.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

std::string data_folder;
int maker_error = 0; // what the maker reports instead of making a file, when not 0

std::string data_name()
{
    return data_folder + "/" + job_name + ".tmp";
}

int make_data_file()
{
    if (maker_error != 0) {
        return maker_error;
    }
    std::FILE* file = platform_create_data_file(data_name().c_str());
    if (file == nullptr) {
        return errno;
    }
    std::fclose(file);
    return 0;
}

void give_back_data_file()
{
    platform_remove_data_file(data_name().c_str());
}

class DataRun : public temp_directory_test
{
  protected:
    DataRun() { works_in_directory_ = true; }
    void SetUp() override
    {
        temp_directory_test::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        mkdir(path("data").c_str(), 0755);
        data_folder = path("data");
        maker_error = 0;
        build_job_names_at(12 * 3600, sequential_job, "z"); // J120000z
    }
    void TearDown() override
    {
        platform_remove_owned_data_files();
        temp_directory_test::TearDown();
    }
};

// A name is taken by its results file here as well as by its data file there; the free
// name's results file is made at once, empty.
TEST_F(DataRun, TheFirstNameFreeOfResultsAndDataFilesIsClaimed)
{
    write_file(path("J120000z.txt"), "another run's results\n"); // its data in another folder
    write_file(path("data/J120001z.tmp"), "another run's data");
    ASSERT_EQ(claim_free_job_name(sequential_job, make_data_file, give_back_data_file), 0);
    EXPECT_STREQ(job_name, "J120002z");
    EXPECT_STREQ(results_file_name, "J120002z.txt");
    EXPECT_EQ(file("J120002z.txt"), "");
    EXPECT_TRUE(file_exists(path("data/J120002z.tmp")));
    EXPECT_EQ(file("J120000z.txt"), "another run's results\n");
    EXPECT_EQ(file("data/J120001z.tmp"), "another run's data");
    EXPECT_FALSE(file_exists(path("data/J120000z.tmp"))) << "the data file of a taken name stays";
}

TEST_F(DataRun, ADataFolderThatCannotBeUsedIsReportedWithoutAResultsFile)
{
    maker_error = EACCES;
    EXPECT_EQ(claim_free_job_name(sequential_job, make_data_file, give_back_data_file), EACCES);
    EXPECT_STREQ(job_name, "J120000z");
    EXPECT_FALSE(file_exists(path("J120000z.txt")));
}

// The data file goes before the line is written, so a disk that it filled takes the line: a
// run whose results file is locked by another program waits for the lock with its data file
// already gone, then writes the line and ends as failed.
TEST_F(DataRun, AFailedDataWriteIsRecordedAfterTheDataFilesAreRemoved)
{
    ASSERT_EQ(claim_free_job_name(sequential_job, make_data_file, give_back_data_file), 0);
    const std::string results = path(results_file_name);
    held_lock lock(results);
    ASSERT_TRUE(lock.held());
    const std::string screen = path("screen");
    pid_t child = start_child(screen, [] {
        std::FILE* file = platform_open_results(results_file_name);
        end_for_data_failure(file, "write", data_name().c_str(), "No space left on device");
    });
    const std::string failure_line = "Cannot write data file " + data_name() + ": No space left on device\n";
    const std::string waiting =
        "Waiting for results file " + std::string(results_file_name) + ", locked by another program\n";
    EXPECT_TRUE(wait_for_file_text(screen, waiting)) << read_file(screen);
    EXPECT_FALSE(file_exists(data_name())) << "the data file was still there when the line was written";
    EXPECT_EQ(read_file(results), "");
    lock.release();
    EXPECT_EQ(wait_child(child), 1);
    EXPECT_EQ(read_file(results), failure_line);
    EXPECT_EQ(read_file(screen), failure_line + waiting);
}

} // namespace
