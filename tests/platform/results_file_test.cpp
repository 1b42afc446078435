// Results files: a record reaches the file whole when it ends; a refused write ends the run.
#include "platform/data_files.h"
#include "platform/results_file.h"

#include "temp_directory_test.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class ResultsFile : public temp_directory_test
{
};

TEST_F(ResultsFile, ARecordStaysInTheBufferUntilItEnds)
{
    std::string name = path("Busread.txt");
    std::FILE* file = platform_open_results(name.c_str());
    ASSERT_NE(file, nullptr);
    const std::string line(99, 'x');
    for (int i = 0; i < 400; ++i) { // 40,000 bytes: more than a default buffer
        std::fprintf(file, "%s\n", line.c_str());
    }
    EXPECT_EQ(read_file(name).size(), 0u) << "part of the record was written before its end";
    platform_end_record(file);
    EXPECT_EQ(read_file(name).size(), 40000u);
    platform_close_results(file);
}

TEST_F(ResultsFile, ARefusedWriteIsReportedAndEndsTheRun)
{
    std::string data = path("J120000Z.tmp");
    std::string screen = path("screen");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(screen.c_str(), "w", stderr)) {
            _exit(99);
        }
        std::fclose(platform_create_data_file(data.c_str()));
        std::FILE* file = platform_open_results("/dev/full");
        std::fputs("a record\n", file);
        platform_end_record(file);
        _exit(98); // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(screen), "Cannot write results file /dev/full: No space left on device\n");
    EXPECT_FALSE(file_exists(data)) << "the run's data file was left";
}

} // namespace
