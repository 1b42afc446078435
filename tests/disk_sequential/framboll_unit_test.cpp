// framboll's arguments, data path, block layout and read passes, on small files.
#include "job_id.h"
#include "program_runner.h"
#include "sequential_disk.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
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

using Framboll = temp_directory_test;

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
        {{"99999999999", "1"}, 1, 2147483647, 1, "", true},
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

TEST(FrambollArguments, DataPathTakesJobNameAndExtension)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t at_090503 = 9 * 3600 + 5 * 60 + 3;
    const std::string prefix67(67, 'p');
    for (const std::string& prefix : {std::string(""), std::string("/tmp/dir/"), prefix67}) {
        read_arguments({"4", "2", "q", prefix});
        build_job_names_at(at_090503, sequential_job, "q");
        append_job_name_to_data_path();
        EXPECT_EQ(data_path, prefix + "J090503q.tmp");
    }
    EXPECT_EQ(std::strlen(data_path), 79u);
    EXPECT_STREQ(results_file_name, "J090503q.txt");
}

TEST_F(Framboll, DataFileIsSixteenLittleEndianBlocksPerMebibyte)
{
    read_arguments({"2", "1", "z", path("")});
    std::strcat(data_path, "blocks.tmp");
    fill_write_buffer();
    std::FILE* file = open_data_file("wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(write_data_file(file));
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

TEST_F(Framboll, PathThatDoesNotFitIsNeverOpened)
{
    read_arguments({"1", "1", "z", std::string(68, 'p')});
    EXPECT_EQ(open_data_file("wb"), nullptr);
}

TEST_F(Framboll, CountingPassCountsBlocksThatDeliverData)
{
    struct {
        std::size_t bytes;
        std::int64_t blocks;
    } cases[] = {{0, 0}, {1, 1}, {65536, 1}, {65537, 2}, {150000, 3}, {1048576, 16}};
    for (const auto& c : cases) {
        write_file(path("existing"), std::string(c.bytes, 'x'));
        std::FILE* file = std::fopen(path("existing").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        blocks_read = -1;
        read_counting_pass(file);
        std::fclose(file);
        EXPECT_EQ(blocks_read, c.blocks) << c.bytes << " bytes";
    }
}

TEST_F(Framboll, CheckedPassReportsWrongLastWordsAndMissingBlocks)
{
    read_arguments({"1", "1", "z", path("")});
    std::strcat(data_path, "check.tmp");
    fill_write_buffer();
    ASSERT_TRUE(write_data_file(open_data_file("wb")));
    const std::string good = read_file(data_path);

    std::string wrong_words = good;
    wrong_words.replace(3 * BLOCK_BYTES + BLOCK_BYTES - 4, 4, le_word(7)); // block 3's last word
    wrong_words.replace(5 * BLOCK_BYTES, 4, le_word(-1));                  // word 0 is not checked
    wrong_words.replace(9 * BLOCK_BYTES + 8, 4, le_word(0));               // nor are the middle words

    std::string missing;
    for (int i = 0; i < 15; ++i) {
        missing += "    0 wrong result \n";
    }
    struct {
        const char* name;
        std::string bytes;
        std::string printed;
    } cases[] = {
        {"good", good, ""},
        {"wrong words", wrong_words, "    7 wrong result \n"},
        {"cut after a block and a half", good.substr(0, BLOCK_BYTES + BLOCK_BYTES / 2), missing},
    };
    for (const auto& c : cases) {
        write_file(data_path, c.bytes);
        std::FILE* file = open_data_file("rb");
        ASSERT_NE(file, nullptr);
        ::testing::internal::CaptureStdout();
        read_checked_pass(file);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.name;
        std::fclose(file);
    }
}

} // namespace
