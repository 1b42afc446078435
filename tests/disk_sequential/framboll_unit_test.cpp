// framboll's arguments, data path and its claim, block layout, writes and read passes, on
// small files.
#include "job_id.h"
#include "platform/data_files.h"
#include "program_runner.h"
#include "sequential_disk.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

void read_arguments(std::vector<std::string> words)
{
    words.insert(words.begin(), "framboll");
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    read_sequential_arguments(static_cast<int>(words.size()), argv.data());
}

std::string le_word(std::int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Job names of a run started at 09:05:03 UTC.
void names_at_090503(const char* suffix)
{
    setenv("TZ", "UTC", 1);
    tzset();
    build_job_names_at(9 * 3600 + 5 * 60 + 3, sequential_job, suffix);
}

// Runs in its own folder, where the claim makes the results files.
class Framboll : public temp_directory_test
{
  protected:
    Framboll() { works_in_directory_ = true; }
    void TearDown() override
    {
        platform_remove_owned_data_files();
        temp_directory_test::TearDown();
    }
    // Claims the data file of the arguments and opens it for the write.
    std::FILE* claimed_data_file(std::vector<std::string> args)
    {
        read_arguments(args);
        names_at_090503("z");
        fill_write_buffer();
        EXPECT_EQ(claim_job_name(), 0);
        return open_claimed_data_file();
    }
};

TEST(FrambollArguments, ModesSizesPassesAndPaths)
{
    const std::string prefix67(67, 'p');
    const std::string name79(79, 'n');
    struct {
        std::vector<std::string> args;
        int mode, repeats, passes;
        std::string path;
        bool fits;
    } cases[] = {
        {{}, 1, 0, 0, "", true},
        {{"4", "2"}, 1, 4, 2, "", true},
        {{"0", "1"}, 2, 1, 1, "Not defined", true},
        {{"abc"}, 2, 1, 0, "Not defined", true},
        {{"-3", "0"}, 1, 1, 1, "", true},
        {{"4x", "-2", "q", "/tmp/dir/"}, 1, 4, 1, "/tmp/dir/", true},
        {{"2", "nope"}, 1, 2, 1, "", true},
        {{"1", "1", "z", "  sub/ rest"}, 1, 1, 1, "sub/", true},
        {{"0", "3", "z", "/data/big.bin"}, 2, 1, 3, "/data/big.bin", true},
        {{"1", "1", "z", prefix67}, 1, 1, 1, prefix67, true},
        {{"1", "1", "z", prefix67 + "q"}, 1, 1, 1, prefix67, false},
        {{"0", "1", "z", name79}, 2, 1, 1, name79, true},
        {{"0", "1", "z", name79 + "n"}, 2, 1, 1, name79, false},
        {{"99999999999", "99999999999"}, 1, 2147483647, 2147483647, "", true},
        {{"-99999999999", "-99999999999"}, 1, 1, 1, "", true},
    };
    for (const auto& c : cases) {
        read_arguments(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run_mode, c.mode) << shown;
        EXPECT_EQ(write_repeats, c.repeats) << shown;
        EXPECT_EQ(read_passes, c.passes) << shown;
        EXPECT_EQ(data_path, c.path) << shown;
        EXPECT_EQ(data_path_fits, c.fits) << shown;
        EXPECT_STREQ(server_name, " ");
        EXPECT_STREQ(client_name, "");
    }
}

// The data file's name is the prefix, job_name and ".tmp", whether or not it can be created;
// the job name is claimed by the results file here either way.
TEST_F(Framboll, ClaimNamesTheDataFileAndTheResultsFile)
{
    const std::string prefix67 = std::string(66, 'p') + "/"; // a folder that does not exist
    struct {
        std::string prefix;
        int error;
    } cases[] = {{"", 0}, {"./", 0}, {"missing/", ENOENT}, {prefix67, ENOENT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        renew_directory();
        read_arguments({"4", "2", "q", c.prefix});
        names_at_090503("q");
        EXPECT_EQ(claim_job_name(), c.error);
        EXPECT_EQ(data_path, c.prefix + "J090503q.tmp");
        EXPECT_STREQ(results_file_name, "J090503q.txt");
        EXPECT_EQ(file("J090503q.txt"), "");
        EXPECT_EQ(file_exists(data_path), c.error == 0);
        std::FILE* opened = open_claimed_data_file();
        EXPECT_EQ(opened != nullptr, c.error == 0);
        if (opened != nullptr) {
            std::fclose(opened);
        }
    }
    EXPECT_EQ(std::strlen(data_path), 79u);
}

// Another run's data or results files are never opened: the claim takes the next free job
// name. A run whose data folder cannot be used still takes a name free of results files.
TEST_F(Framboll, ClaimTakesTheNextJobNameWhereTheNameIsTaken)
{
    struct {
        std::vector<std::string> taken;
        std::string prefix; // of the data file, in the folder
        const char* job;
        bool data_file;
    } cases[] = {
        {{}, "", "J090503q", true},
        {{"J090503q.tmp"}, "", "J090504q", true},
        {{"J090503q.tmp", "J090504q.tmp", "J090505q.tmp"}, "", "J090506q", true},
        {{"J090504q.tmp"}, "", "J090503q", true}, // only a taken name moves the run on
        {{"J090503q.txt", "data/J090504q.tmp"}, "data/", "J090505q", true},
        {{"J090503q.txt", "J090504q.txt"}, "missing/", "J090505q", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        renew_directory();
        mkdir(path("data").c_str(), 0755);
        for (const std::string& name : c.taken) {
            write_file(path(name), "another run's");
        }
        read_arguments({"1", "1", "q", c.prefix});
        names_at_090503("q");
        EXPECT_EQ(claim_job_name() == 0, c.data_file);
        EXPECT_EQ(data_path, c.prefix + c.job + ".tmp");
        EXPECT_EQ(job_name, std::string(c.job));
        EXPECT_EQ(results_file_name, std::string(c.job) + ".txt");
        for (const std::string& name : c.taken) {
            EXPECT_EQ(file(name), "another run's") << name;
        }
        EXPECT_EQ(file(std::string(c.job) + ".txt"), "");
        EXPECT_EQ(file_exists(data_path), c.data_file);
        platform_remove_owned_data_files();
        EXPECT_FALSE(file_exists(data_path));
    }
}

TEST_F(Framboll, PathThatDoesNotFitIsNeverCreated)
{
    read_arguments({"1", "1", "z", std::string(68, 'p')});
    names_at_090503("z");
    EXPECT_EQ(claim_job_name(), ENAMETOOLONG);
    EXPECT_EQ(files(), std::vector<std::string>{"J090503z.txt"});
    EXPECT_EQ(open_claimed_data_file(), nullptr);
    EXPECT_EQ(open_data_file(), nullptr);
    EXPECT_EQ(files(), std::vector<std::string>{"J090503z.txt"});
}

// The write opens the file claimed at the start and no other: what is put in its place (a
// link to another file, a FIFO, a file moved in) is left as it is, never waited on, and never
// removed by the run's end.
TEST_F(Framboll, WriteOpensOnlyTheClaimedFile)
{
    struct {
        const char* name;
        void (*change)(const std::string& data, const std::string& other);
        bool opens;
    } cases[] = {
        {"kept", [](const std::string&, const std::string&) {}, true},
        {"removed", [](const std::string& data, const std::string&) { unlink(data.c_str()); }, false},
        {"replaced by a link",
         [](const std::string& data, const std::string& other) {
             unlink(data.c_str());
             symlink(other.c_str(), data.c_str());
         },
         false},
        {"replaced by a FIFO without a reader",
         [](const std::string& data, const std::string&) {
             unlink(data.c_str());
             mkfifo(data.c_str(), 0644);
         },
         false},
        {"replaced by a file moved in",
         [](const std::string& data, const std::string&) {
             write_file(data + ".new", "moved in");
             std::rename((data + ".new").c_str(), data.c_str());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew_directory();
        write_file(path("other"), "another's");
        read_arguments({"1", "1", "z", ""});
        names_at_090503("z");
        ASSERT_EQ(claim_job_name(), 0);
        c.change(data_path, path("other"));
        std::FILE* opened = open_claimed_data_file();
        EXPECT_EQ(opened != nullptr, c.opens);
        if (opened != nullptr) {
            std::fclose(opened);
        }
        struct stat before {
        };
        bool something_there = lstat(data_path, &before) == 0;
        platform_remove_owned_data_files();
        struct stat after {
        };
        EXPECT_EQ(lstat(data_path, &after) == 0, something_there && !c.opens) << "what stands at the name";
        EXPECT_EQ(file("other"), "another's");
    }
}

TEST_F(Framboll, DataFileIsSixteenLittleEndianBlocksPerMebibyte)
{
    std::FILE* file = claimed_data_file({"2", "1", "z", path("")});
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(write_data_file(file), 0);
    std::string bytes = read_file(data_path);
    ASSERT_EQ(bytes.size(), 2u * 1048576);
    for (std::size_t block : {std::size_t{0}, std::size_t{31}}) {
        std::size_t at = block * BLOCK_BYTES;
        EXPECT_EQ(bytes.substr(at, 4), le_word(2));         // the size in mebibytes
        EXPECT_EQ(bytes.substr(at + 4, 4), le_word(2));     // word 1 holds 2
        EXPECT_EQ(bytes.substr(at + 400, 4), le_word(101)); // word 100 holds 101
        EXPECT_EQ(bytes.substr(at + BLOCK_BYTES - 4, 4), le_word(16384));
    }
}

// The first write that fails gives its reason (here a full device).
TEST(FrambollWrite, FailedWriteGivesItsReason)
{
    read_arguments({"1", "1"});
    fill_write_buffer();
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(write_data_file(full), ENOSPC);
}

TEST_F(Framboll, CountingPassCountsBlocksThatDeliverData)
{
    struct {
        std::size_t bytes;
        std::int64_t blocks;
    } cases[] = {{0, 0}, {1, 1}, {65536, 1}, {65537, 2}, {150000, 3}, {1048576, 16}};
    for (const auto& c : cases) {
        write_file(path("existing"), std::string(c.bytes, 'x'));
        read_arguments({"0", "1", "z", path("existing")});
        std::FILE* file = open_data_file();
        ASSERT_NE(file, nullptr);
        blocks_read = -1;
        EXPECT_FALSE(read_counting_pass(file).any());
        std::fclose(file);
        EXPECT_EQ(blocks_read, c.blocks) << c.bytes << " bytes";
    }

    // A read that fails is no end of the file.
    read_arguments({"0", "1", "z", directory_});
    std::FILE* folder = open_data_file();
    ASSERT_NE(folder, nullptr);
    read_fault fault = read_counting_pass(folder);
    std::fclose(folder);
    EXPECT_EQ(fault.error, EISDIR);
    char reason[128];
    describe_read_fault(fault, reason, sizeof reason);
    EXPECT_STREQ(reason, "Is a directory");
}

TEST_F(Framboll, CheckedPassReportsWrongLastWordsAndStopsAtAShortBlock)
{
    std::FILE* claimed = claimed_data_file({"1", "1", "z", path("")});
    ASSERT_NE(claimed, nullptr);
    ASSERT_EQ(write_data_file(claimed), 0);
    const std::string good = read_file(data_path);

    std::string wrong_words = good;
    wrong_words.replace(3 * BLOCK_BYTES + BLOCK_BYTES - 4, 4, le_word(7)); // block 3's last word
    wrong_words.replace(5 * BLOCK_BYTES, 4, le_word(-1));                  // word 0 is not checked
    wrong_words.replace(9 * BLOCK_BYTES + 8, 4, le_word(0));               // nor are the middle words

    struct {
        const char* name;
        std::string bytes;
        std::string printed;
        std::int64_t short_block;
        std::string reason;
    } cases[] = {
        {"good", good, "", 0, ""},
        {"wrong words", wrong_words, "    7 wrong result \n", 0, ""},
        {"cut after a block and a half", good.substr(0, BLOCK_BYTES + BLOCK_BYTES / 2), "", 2,
         "block 2 of 16 is short (32768 bytes)"},
        // The last block without its last two bytes: what it delivered ends in 00 40, the
        // start of the word 16384, so only its length tells it apart from a good block.
        {"last block short by two bytes", good.substr(0, good.size() - 2), "", 16,
         "block 16 of 16 is short (65534 bytes)"},
        {"empty", "", "", 1, "block 1 of 16 is short (0 bytes)"},
    };
    for (const auto& c : cases) {
        write_file(data_path, c.bytes);
        std::FILE* file = open_data_file();
        ASSERT_NE(file, nullptr);
        ::testing::internal::CaptureStdout();
        read_fault fault = read_checked_pass(file);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.name;
        std::fclose(file);
        EXPECT_EQ(fault.error, 0) << c.name;
        EXPECT_EQ(fault.short_block, c.short_block) << c.name;
        if (fault.any()) {
            char reason[128];
            describe_read_fault(fault, reason, sizeof reason);
            EXPECT_EQ(reason, c.reason) << c.name;
        }
    }
}

TEST(FrambollRates, ASpanUnderOneTickCountsAsOneTick)
{
    EXPECT_EQ(rate_seconds(0.0), 0.01);
    EXPECT_EQ(rate_seconds(-0.0), 0.01);
    EXPECT_EQ(rate_seconds(0.01), 0.01);
    EXPECT_EQ(rate_seconds(2.5), 2.5);
}

} // namespace
