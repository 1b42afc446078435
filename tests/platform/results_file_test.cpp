// Results files: a record reaches the file whole when it ends; a refused write ends the run.
#include "platform/data_files.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"

#include "child_run.h"
#include "temp_directory_test.h"

#include <csignal>
#include <string>
#include <sys/resource.h>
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
    for (int i = 0; i < 2000; ++i) { // 200,000 bytes: more than any stream buffer
        std::fprintf(file, "%s\n", line.c_str());
    }
    EXPECT_EQ(read_file(name).size(), 0u) << "part of the record was written before its end";
    platform_end_record(file);
    EXPECT_EQ(read_file(name).size(), 200000u);
    std::fputs("last\n", file);
    platform_close_results(file);
    EXPECT_EQ(read_file(name).size(), 200005u);
}

TEST_F(ResultsFile, ARefusedWriteIsReportedAndEndsTheRun)
{
    std::string data = path("J120000Z.tmp");
    std::string screen = path("screen");
    int status = in_child(screen, [&] {
        std::fclose(platform_create_data_file(data.c_str()));
        std::FILE* file = platform_open_results("/dev/full");
        std::fputs("a record\n", file);
        platform_end_record(file);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(screen), "Cannot write results file /dev/full: No space left on device\n");
    EXPECT_FALSE(file_exists(data)) << "the run's data file was left";
}

// A file-size limit that lets part of a record in: the file is cut back to its length
// before the record, and the next record starts on a line of its own.
TEST_F(ResultsFile, ARecordThatDoesNotFitIsTakenBack)
{
    std::string name = path("Dhry.txt");
    // Longer than the failure line, which meets the same limit on its way to the screen file.
    const std::string earlier = std::string(150, '-') + "\nan earlier run's record\n";
    write_file(name, earlier);
    int status = in_child(path("screen"), [&] {
        platform_start(); // a file-size limit is a refused write, not a death by SIGXFSZ
        rlimit limit{earlier.size() + 10, earlier.size() + 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::FILE* file = platform_open_results(name.c_str());
        std::fputs("a record of more than ten bytes\n", file);
        platform_end_record(file);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(path("screen")), "Cannot write results file " + name + ": File too large\n");
    EXPECT_EQ(read_file(name), earlier) << "a torn record stays in the file";

    std::FILE* file = platform_open_results(name.c_str());
    std::fputs("the next record\n", file);
    platform_close_results(file);
    EXPECT_EQ(read_file(name), earlier + "the next record\n");
}

// One results file refuses its record: the other's unwritten text is dropped, never
// written by the end of the process, and so are records that a run did not end.
TEST_F(ResultsFile, AFailureDropsWhatTheOtherFilesHold)
{
    std::string kept = path("Multi2.txt");
    int status = in_child(path("screen"), [&] {
        std::FILE* other = platform_open_results(kept.c_str());
        std::fputs("head\n", other);
        platform_end_record(other);
        std::fputs("half a record", other);
        std::FILE* file = platform_open_results("/dev/full");
        std::fputs("a record\n", file);
        platform_end_record(file);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(kept), "head\n");
}

// A run that ends without closing its results file still gets its last record, as it did
// when the end of the process flushed the stream; a refusal then ends the run as every
// failure does: the data file removed, the line, the pause, status 1.
TEST_F(ResultsFile, TheEndOfTheProcessWritesAnOpenFile)
{
    std::string name = path("Whets.txt");
    int status = in_child(path("screen"), [&] {
        std::FILE* file = platform_open_results(name.c_str());
        std::fputs("the block\n", file);
        std::exit(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(name), "the block\n");

    std::string data = path("D120000Z.tm1");
    status = in_child(path("screen"), [&] {
        if (!std::freopen(path("out").c_str(), "w", stdout)) {
            _exit(99);
        }
        std::fclose(platform_create_data_file(data.c_str()));
        platform_set_failure_pause("Press any key\n");
        std::FILE* file = platform_open_results("/dev/full");
        std::fputs("the block\n", file);
        std::exit(0);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(path("screen")), "Cannot write results file /dev/full: No space left on device\n");
    EXPECT_EQ(read_file(path("out")), "Press any key\n");
    EXPECT_FALSE(file_exists(data)) << "the run's data file was left";
}

// Another program holds the lock of the results file: the run waits, says for which file,
// and Ctrl+C then ends it at once, with nothing appended and its data file gone.
TEST_F(ResultsFile, TheWaitForALockedFileCanBeInterrupted)
{
    std::string name = path("Dhry.txt");
    write_file(name, "an earlier run's record\n");
    held_lock lock(name);
    ASSERT_TRUE(lock.held());
    std::string screen = path("screen");
    std::string data = path("J120000Z.tmp");
    pid_t child = start_child(screen, [&] {
        platform_start();
        std::fclose(platform_create_data_file(data.c_str()));
        std::FILE* file = platform_open_results(name.c_str());
        std::fputs("a record the user gave up\n", file);
        platform_end_record(file);
    });
    const std::string waiting = "Waiting for results file " + name + ", locked by another program\n";
    EXPECT_TRUE(wait_for_file_text(screen, waiting));
    EXPECT_EQ(read_file(screen), waiting);
    kill(child, SIGINT);
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 500 && ended == 0; ++tries) { // 5 s: at once, not at the lock's release
        ended = waitpid(child, &status, WNOHANG);
        usleep(10000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    lock.release();
    ASSERT_EQ(ended, child) << "the interrupt did not end the wait";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(read_file(name), "an earlier run's record\n");
    EXPECT_FALSE(file_exists(data));
}

// A results file that the run claimed and never wrote a record to goes with the run when it
// is interrupted (what it held is lost) or fails with nothing to write; one that gets a
// record stays.
TEST_F(ResultsFile, AClaimedFileWithoutARecordGoesWithTheRun)
{
    const struct {
        const char* what;
        bool interrupted;
        const char* held; // printed, its record not ended
        bool kept;
    } cases[] = {
        {"interrupted", true, "head\n", false},
        {"failed with nothing to write", false, "", false},
        {"failed with a record to write", false, "head\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renew_directory();
        std::string name = path("D120000Z.txt");
        int status = in_child(path("screen"), [&] {
            platform_start();
            if (platform_claim_results(name.c_str()) != 0) {
                _exit(97);
            }
            std::FILE* file = platform_open_results(name.c_str());
            std::fputs(c.held, file);
            if (c.interrupted) {
                raise(SIGINT);
            }
            platform_end_failed_run();
        });
        EXPECT_EQ(status, c.interrupted ? -1 : 1);
        EXPECT_EQ(file_exists(name), c.kept);
        if (c.kept) {
            EXPECT_EQ(read_file(name), c.held);
        }
    }
}

} // namespace
