// wyvernock kernels: patterns, pattern table, read order, block check and its stop, erase
// dialogue, and the size rules.
#include "disk_blocks_kernels.h"
#include "job_id.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include <unistd.h>

namespace
{

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

std::string file_text(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A block as the writer lays it out, in read_block_buffer.
void load_correct_block(int file, int repeat, int pattern_no)
{
    fill_write_block(file, repeat, pattern_no);
    std::memcpy(read_block_buffer, write_block_buffer, sizeof read_block_buffer);
}

TEST(BitPatterns, SingleBitsRoundsAndComplements)
{
    generate_bit_patterns();
    EXPECT_EQ(bit_pattern_count, 164);
    const struct {
        int n;
        std::uint32_t value;
    } cases[] = {
        {1, 0},
        {2, 1},
        {3, 2},
        {32, 0x40000000},
        {33, 1},
        {34, 5},
        {35, 0x15},
        {36, 0x55},
        {47, 0x15555555},
        {48, 0x55555555},
        {49, 3},
        {50, 0x33},
        {56, 0x33333333},
        {57, 7},
        {58, 0x1c7},
        {59, 0x71c7},
        {60, 0x1c71c7},
        {61, 0x71c71c7},
        {62, 0xf},
        {63, 0xf0f},
        {65, 0xf0f0f0f},
        {66, 0x1f},
        {67, 0x7c1f},
        {68, 0x1f07c1f},
        {69, 0x3f},
        {70, 0x3f03f},
        {71, 0x7f},
        {72, 0x1fc07f},
        {73, 0xff},
        {74, 0xff00ff},
        {75, 0x1ff},
        {76, 0x3ff},
        {81, 0x7fff},
        {82, 0xffff},
        {83, 0xffffffff},
        {84, 0xfffffffe},
        {130, 0xaaaaaaaa},
        {114, 0xbfffffff},
        {164, 0xffff0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(bit_patterns[c.n - 1]), c.value) << "pattern " << c.n;
    }
}

TEST(BitPatterns, ScreenTable)
{
    generate_bit_patterns();
    CaptureStdout();
    print_pattern_table();
    auto lines = split_lines(GetCapturedStdout());
    ASSERT_EQ(lines.size(), 3u + 82u);
    EXPECT_EQ(lines[0], " Patterns Generated");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " Number         Pattern        Or Number         Pattern        Or");
    EXPECT_EQ(lines[3], "      1               0         0      2               1         1");
    EXPECT_EQ(lines[3 + 41], "     83              -1  ffffffff     84              -2  fffffffe");
    EXPECT_EQ(lines[3 + 81], "    163          -32768  ffff8000    164          -65536  ffff0000");
}

TEST(ReadOrder, RotatesThroughTwelveRows)
{
    const int rows[12][4] = {
        {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 2, 1}, {0, 2, 1, 3}, {1, 3, 2, 0},
        {2, 0, 1, 3}, {3, 1, 2, 0}, {0, 3, 1, 2}, {1, 0, 3, 2}, {2, 1, 0, 3}, {3, 2, 1, 0},
    };
    generate_bit_patterns();
    build_read_order();
    for (int p = 1; p <= 164; ++p) {
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(read_order[k][p], rows[(p - 1) % 12][k - 1]) << "pattern " << p << " slot " << k;
        }
    }
}

class BlockCheck : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        generate_bit_patterns();
        results_file = std::tmpfile();
        ASSERT_NE(results_file, nullptr);
    }
    void TearDown() override { std::fclose(results_file); }
};

TEST_F(BlockCheck, ScoresAndReportsPerKindOfDamage)
{
    const struct {
        const char* what;
        int file, repeat, pattern_no;
        void (*damage)();
        std::int32_t cost;
        const char* report;
    } cases[] = {
        {"correct block", 1, 2, 48, [] {}, 0, ""},
        {"one data word", 1, 2, 48, [] { read_block_buffer[2 + 7] ^= 0x100; }, 6,
         "\n             File no   Part  Pattern\n"
         " Data read         2       2      48\n"
         "\n  509 words hex value 55555555\n\n"
         "   word    7 was      55555455\n"},
        {"block of another file, right pattern", 1, 2, 130, [] { read_block_buffer[0] = 3; }, 10,
         "\n             File no   Part  Pattern\n"
         " Data read         4       2     130\n"
         " Should be         2       2     130\n"
         "\n 509 words hex value aaaaaaaa\n\n"},
        {"wrong part and two words", 0, 3, 1,
         [] {
             read_block_buffer[1] = 1;
             read_block_buffer[2 + 1] = -1;
             read_block_buffer[2 + 509] = 0x10;
         },
         12,
         "\n             File no   Part  Pattern\n"
         " Data read         1       1       1\n"
         " Should be         1       3       1\n"
         "\n 509 words hex value        0\n\n"
         "   word    1 was      ffffffff\n"
         "   word  509 was            10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::fclose(results_file);
        results_file = std::tmpfile();
        load_correct_block(c.file, c.repeat, c.pattern_no);
        c.damage();
        CaptureStdout();
        std::int32_t score = check_block(c.file, c.repeat, c.pattern_no, bit_patterns[c.pattern_no - 1], 100);
        std::string screen = GetCapturedStdout();
        EXPECT_EQ(score, 100 + c.cost);
        EXPECT_EQ(screen, c.report);
        EXPECT_EQ(file_text(results_file), c.report);
    }
}

TEST_F(BlockCheck, ScoreOf609GoesOn)
{
    load_correct_block(2, 1, 5);
    read_block_buffer[2 + 9] = 0;
    CaptureStdout();
    EXPECT_EQ(check_block(2, 1, 5, bit_patterns[4], 603), 609);
    GetCapturedStdout();
}

// The block that takes the score to 610 ends the run after its own report lines.
TEST(BlockCheckStop, ScoreOf610EndsTheRunWithTheEraseQuestion)
{
    std::string dir = make_temp_directory();
    std::string screen_path = dir + "/screen.txt";
    std::string results_path = dir + "/results.txt";
    std::string answers_path = dir + "/answers.txt";
    write_file(answers_path, "yes\nn\n");
    EXPECT_EXIT(
        {
            std::freopen(screen_path.c_str(), "w", stdout);
            std::freopen(answers_path.c_str(), "r", stdin);
            results_file = std::fopen(results_path.c_str(), "w");
            std::strcpy(results_file_name, "D123456Z.txt");
            data_files[1] = std::fopen(answers_path.c_str(), "rb");
            generate_bit_patterns();
            load_correct_block(2, 1, 5);
            read_block_buffer[2 + 9] = 0;
            check_block(2, 1, 5, bit_patterns[4], 604);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string report = "\n             File no   Part  Pattern\n"
                               " Data read         3       1       5\n"
                               "\n  509 words hex value        8\n\n"
                               "   word    9 was             0\n";
    EXPECT_EQ(read_file(screen_path), report + "\n    Too many errors - ending program\n\n"
                                               "    Erase files y or n ? \n"
                                               "    Erase files y or n ? \n"
                                               "\n    Files not erased \n"
                                               "\n    End of program - results are in file D123456Z.txt\n");
    EXPECT_EQ(read_file(results_path), report + "\n    Too many errors - ending program\n\n"
                                                "\n    Files not erased \n");
    remove_tree(dir);
}

TEST(EraseDialogue, OnlySingleLettersYAndNAnswer)
{
    const struct {
        const char* answers;
        int questions;
        bool erased;
    } cases[] = {
        {"y\n", 1, true},
        {"Y\n", 1, true},
        {"n\n", 1, false},
        {"N\n", 1, false},
        {"yes\nno\nx Y\n", 4, true},
        {"  nN\n\n   n\n", 2, false},
        {"", 1, false}, // end of input keeps the files
    };
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    std::string dir = make_temp_directory();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        for (int m = 0; m < data_file_count; ++m) {
            std::snprintf(data_file_names[m], sizeof data_file_names[m], "D000000Z.tm%d", m + 1);
            write_file(data_file_names[m], "data");
        }
        write_file("answers.txt", c.answers);
        ASSERT_NE(std::freopen("answers.txt", "r", stdin), nullptr);
        results_file = std::tmpfile();
        CaptureStdout();
        erase_dialogue();
        std::string screen = GetCapturedStdout();
        const char* outcome = c.erased ? "\n    Files erased \n" : "\n    Files not erased \n";
        EXPECT_EQ(occurrences(screen, "    Erase files y or n ? \n"), c.questions);
        EXPECT_NE(screen.find(outcome), std::string::npos);
        EXPECT_EQ(file_text(results_file), outcome);
        for (const auto& name : data_file_names) {
            EXPECT_EQ(file_exists(name), !c.erased) << name;
        }
        std::fclose(results_file);
    }
    ASSERT_EQ(chdir(here), 0);
    remove_tree(dir);
}

TEST(Sizes, RepeatsAndFileBytesFromTheSize)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* text;
        bool from_prompt;
        bool is_number;
        std::int32_t repeats;
        std::int64_t file_bytes;
    } cases[] = {
        {"1.33", false, true, 1, 335872},
        {"2.624", false, true, 1, 335872}, // the factor lies just below 1/328
        {"2.63", false, true, 2, 671744},
        {"13.12", false, true, 9, 3022848},
        {"0.5", false, true, 1, 335872}, // trunc(0.38) raised to 1
        {"0.5", true, true, 1, 335872},  // raised to 1.33
        {"2.63", true, true, 2, 671744},
        {"9000", false, true, 6859, 2303746048LL}, // more than 2^31 bytes a file
        {"1e30", false, true, most, static_cast<std::int64_t>(most) * 335872},
        {"nan", false, true, 1, 335872},
        {"abc", false, false, 1, 335872},
        {"abc", true, false, 1, 335872},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.from_prompt ? " at the prompt" : " as argument"));
        float total = 0.0f;
        EXPECT_EQ(read_megabytes(c.text, &total), c.is_number);
        if (c.from_prompt) {
            total = raise_size_answer(total);
        }
        std::int32_t repeats = write_repeats_for(total);
        EXPECT_EQ(repeats, c.repeats);
        EXPECT_EQ(file_bytes_for(repeats), c.file_bytes);
    }
    EXPECT_EQ(raise_size_answer(0.5f), 1.33f);
}

TEST(Sizes, CountsFromText)
{
    const struct {
        const char* text;
        bool is_number;
        std::int32_t value;
    } cases[] = {
        {"12", true, 12}, {" -3", true, -3}, {"7x", true, 7},
        {"x7", false, 0}, {"", false, 0},    {"99999999999", true, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(read_count(c.text, &value), c.is_number) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
