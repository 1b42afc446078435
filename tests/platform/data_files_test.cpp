// Data files created exclusively and removed when the run that owns them fails; free space.
#include "platform/data_files.h"
#include "platform/disk_space.h"

#include "stand_ins.h"
#include "temp_directory_test.h"

#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class DataFiles : public temp_directory_test
{
};

TEST_F(DataFiles, CreatedOnlyWhenTheNameIsFree)
{
    std::string name = path("D120000Z.tm1");
    std::FILE* file = platform_create_data_file(name.c_str());
    ASSERT_NE(file, nullptr);
    std::fputs("mine", file);
    std::fclose(file);

    errno = 0;
    EXPECT_EQ(platform_create_data_file(name.c_str()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_file(name), "mine"); // the other run's file is untouched
    EXPECT_EQ(platform_create_data_file(path("nofolder/x").c_str()), nullptr);
    platform_remove_owned_data_files();
    EXPECT_FALSE(file_exists(name));
}

TEST_F(DataFiles, OnlyOwnedFilesAreRemoved)
{
    std::string kept = path("kept.tmp");
    std::string owned = path("owned.tmp");
    std::string other = path("other.tmp");
    std::fclose(platform_create_data_file(kept.c_str()));
    std::fclose(platform_create_data_file(owned.c_str()));
    write_file(other, "x");
    platform_release_data_file(kept.c_str());
    platform_remove_owned_data_files();
    EXPECT_TRUE(file_exists(kept));
    EXPECT_FALSE(file_exists(owned));
    EXPECT_TRUE(file_exists(other));
}

// What stands at an owned file's name once the file was replaced (another file moved in, a
// link, a FIFO) is not the run's: the run's end leaves it, and the write's open gives the name
// up without opening or emptying it.
TEST_F(DataFiles, OnlyTheFileTheRunMadeIsRemoved)
{
    for (const stand_in& c : STAND_INS) {
        SCOPED_TRACE(c.what);
        renew_directory();
        std::string removed_at_end = path("J120000Z.tmp");
        std::string reopened = path("J120001Z.tmp");
        write_file(path("other"), "another's");
        for (const std::string& name : {removed_at_end, reopened}) {
            std::fclose(platform_create_data_file(name.c_str()));
            c.put(name, path("other"));
        }
        errno = 0;
        EXPECT_EQ(platform_reopen_data_file(reopened.c_str()), nullptr);
        EXPECT_EQ(errno, EEXIST);
        ino_t stand_ins[] = {inode_at(removed_at_end), inode_at(reopened)};
        EXPECT_EQ(platform_remove_owned_data_files(), 1) << "the reopened name was not given up";
        EXPECT_EQ(inode_at(removed_at_end), stand_ins[0]);
        EXPECT_EQ(inode_at(reopened), stand_ins[1]);
        EXPECT_EQ(file("other"), "another's");
    }
}

TEST_F(DataFiles, FreeSpaceOfTheFileSystemOfAFolder)
{
    EXPECT_GT(platform_free_bytes(path("J120000Z.tmp").c_str()), 0);
    EXPECT_GT(platform_free_bytes("J120000Z.tmp"), 0); // the current folder
    EXPECT_EQ(platform_free_bytes(path("nofolder/J120000Z.tmp").c_str()), -1);
}

// Ctrl+C at any moment of a run that creates and removes data files, the moment between the
// creation and the mark of ownership included: no file is left. A sweep of interrupt times
// over a tight loop of creations.
TEST_F(DataFiles, AnInterruptNeverLeavesAFileBehind)
{
    std::mt19937 random_times(20270101);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    int interrupted = 0;
    for (int run = 0; run < 300; ++run) {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            platform_start();
            for (long i = 0;; ++i) {
                std::string name = path("J" + std::to_string(i % 4) + ".tmp");
                std::FILE* file = platform_create_data_file(name.c_str());
                if (file != nullptr) {
                    std::fclose(file);
                    platform_remove_data_file(name.c_str());
                }
            }
        }
        usleep(static_cast<useconds_t>(microseconds(random_times)));
        kill(child, SIGINT);
        int status = 0;
        waitpid(child, &status, 0);
        interrupted += WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
        ASSERT_TRUE(files().empty()) << "run " << run << " left " << files().front();
    }
    EXPECT_EQ(interrupted, 300);
}

} // namespace
