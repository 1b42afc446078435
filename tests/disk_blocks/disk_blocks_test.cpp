// wyvernock kernels: patterns, pattern table, read order, block check of whole and short
// blocks and its stop, erase dialogue, claiming the data file names, and the size rules.
#include "disk_blocks_kernels.h"
#include "job_id.h"
#include "platform/data_files.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Flushes what the code under test has written and reads from the start, so the position on entry
// doesn't matter. The stream must allow reading as well as writing, as one from tmpfile does, and
// it is left at its end. An int holds the character so that EOF stays distinct from a byte of
// value 255.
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

// The search goes on one character after the last hit, so overlapping hits would count separately.
// The question text searched for here cannot overlap itself.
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
    // Goes through write_block_buffer, which is overwritten too. Callers then damage only the copy
    // in read_block_buffer.
    fill_write_block(file, repeat, pattern_no);
    std::memcpy(read_block_buffer, write_block_buffer, sizeof read_block_buffer);
}

TEST(BitPatterns, SingleBitsRoundsAndComplements)
{
    generate_bit_patterns();
    EXPECT_EQ(bit_pattern_count, 164);
    // Numbers are 1-based, so pattern n sits at index n - 1. Patterns 2 to 32 hold the single bit
    // n - 2: pattern 32 is bit 30, 0x40000000. The second half complements the first at a distance
    // of 82: pattern 48 is 0x55555555 and pattern 130 is 0xaaaaaaaa; pattern 82 is 0xffff and
    // pattern 164 is 0xffff0000.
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
        // The cast compares bits rather than signed values: the screen table shows pattern 83 as
        // -1, and here it has to equal 0xffffffff.
        EXPECT_EQ(static_cast<std::uint32_t>(bit_patterns[c.n - 1]), c.value) << "pattern " << c.n;
    }
}

TEST(BitPatterns, ScreenTable)
{
    generate_bit_patterns();
    CaptureStdout();
    print_pattern_table();
    auto lines = split_lines(GetCapturedStdout());
    // Three heading lines, then 164 patterns at two to a row, which makes 82 rows.
    ASSERT_EQ(lines.size(), 3u + 82u);
    EXPECT_EQ(lines[0], " Patterns Generated");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " Number         Pattern        Or Number         Pattern        Or");
    EXPECT_EQ(lines[3], "      1               0         0      2               1         1");
    // Row r, counted from 0, holds patterns 2r + 1 and 2r + 2, so row 41 has 83 and 84. Both are
    // shown as a signed decimal and then as the same bits in hex.
    EXPECT_EQ(lines[3 + 41], "     83              -1  ffffffff     84              -2  fffffffe");
    EXPECT_EQ(lines[3 + 81], "    163          -32768  ffff8000    164          -65536  ffff0000");
}

TEST(ReadOrder, RotatesThroughTwelveRows)
{
    // Each row is an order of the four numbers 0 to 3 without a repeat, so no file is read twice
    // or left out for a pattern. The first slot cycles through 0, 1, 2, 3.
    const int rows[12][4] = {
        {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 2, 1}, {0, 2, 1, 3}, {1, 3, 2, 0},
        {2, 0, 1, 3}, {3, 1, 2, 0}, {0, 3, 1, 2}, {1, 0, 3, 2}, {2, 1, 0, 3}, {3, 2, 1, 0},
    };
    generate_bit_patterns();
    build_read_order();
    for (int p = 1; p <= 164; ++p) {
        for (int k = 1; k <= 4; ++k) {
            // Both indexes of read_order start at 1, while the table here starts at 0. Pattern 13
            // is back at row 0, and pattern 164 uses row 163 % 12 = 7, which is 3, 1, 2, 0.
            EXPECT_EQ(read_order[k][p], rows[(p - 1) % 12][k - 1]) << "pattern " << p << " slot " << k;
        }
    }
}

// The checks write their report to the global results_file, so a temporary file stands in for it.
// A test may close it and put a new one in its place; TearDown closes whichever is current.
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
    // Words 0 and 1 of a block are the file number, counted from 0 but reported from 1, and the
    // part; data word n is at index 2 + n, up to 511. One bad data word under a right header costs
    // 6. A wrong header costs 10 and each bad word 1 more, so the last case costs 10 + 2 = 12. The
    // damage functions capture nothing, which lets them be plain function pointers.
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
        {"file number word at the top of its range", 2, 1, 5, [] { read_block_buffer[0] = 0x7FFFFFFF; }, 10,
         "\n             File no   Part  Pattern\n"
         " Data read  2147483648       1       5\n"
         " Should be         3       1       5\n"
         "\n 509 words hex value        8\n\n"},
        {"wrong part and two words", 0, 3, 1,
         [] {
             // The part says 1 where 3 is due. The damaged data words are the first and the last
             // of the 509, so a loop that started late or stopped early would miss one of them.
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
        // A new file for each case, because the comparison below takes the whole text and would
        // otherwise see the reports of the cases before it.
        std::fclose(results_file);
        results_file = std::tmpfile();
        load_correct_block(c.file, c.repeat, c.pattern_no);
        c.damage();
        CaptureStdout();
        // Starting from 100 rather than 0 shows that the cost is added to the score passed in.
        std::int32_t score = check_block(c.file, c.repeat, c.pattern_no, bit_patterns[c.pattern_no - 1], 100);
        std::string screen = GetCapturedStdout();
        EXPECT_EQ(score, 100 + c.cost);
        EXPECT_EQ(screen, c.report);
        EXPECT_EQ(file_text(results_file), c.report);
    }
}

TEST_F(BlockCheck, ScoreOf609GoesOn)
{
    // Pattern 5 has the value 8, so a zero in data word 9 is one wrong word and costs 6: 603 + 6 =
    // 609, one below the score that ends the run.
    load_correct_block(2, 1, 5);
    read_block_buffer[2 + 9] = 0;
    CaptureStdout();
    EXPECT_EQ(check_block(2, 1, 5, bit_patterns[4], 603), 609);
    // The text isn't needed, but the capture has to be ended, since Google Test allows only one
    // capture of stdout at a time.
    GetCapturedStdout();
}

// A short block is charged 10 and each pattern word not read or wrong; only the words read
// are shown, and the header only when it was read whole.
TEST_F(BlockCheck, ShortBlocksReportWhatWasRead)
{
    const std::string heading = "\n             File no   Part  Pattern\n";
    // The costs follow from the byte count. 1536 bytes are 384 words, 3 of them header, which
    // leaves 381 data words and 128 missing. 1001 bytes hold 250 whole words, so 247 data words
    // are read and 262 are missing; the half-read word counts as missing. With 8 bytes the header
    // itself is incomplete, so there is no "Data read" line and all 509 words are charged.
    const struct {
        const char* what;
        std::size_t bytes;
        int damaged_word; // 0: none
        std::int32_t cost;
        std::string report;
    } cases[] = {
        {"the last quarter lost", 1536, 0, 10 + 128,
         heading + " Data read         2       1      48\n Should be         2       1      48\n"
                   "\n 509 words hex value 55555555\n\n   block short - 1536 of 2048 bytes read\n"},
        {"cut inside a word, a word read wrong", 1001, 7, 10 + 1 + 262,
         heading + " Data read         2       1      48\n Should be         2       1      48\n"
                   "\n 509 words hex value 55555555\n\n   word    7 was      55555455\n"
                   "   block short - 1001 of 2048 bytes read\n"},
        {"the header cut", 8, 0, 10 + 509,
         heading + " Should be         2       1      48\n"
                   "\n 509 words hex value 55555555\n\n   block short - 8 of 2048 bytes read\n"},
        {"nothing read", 0, 0, 10 + 509,
         heading + " Should be         2       1      48\n"
                   "\n 509 words hex value 55555555\n\n   block short - 0 of 2048 bytes read\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::fclose(results_file);
        results_file = std::tmpfile();
        // What the read left of the block read before it, of the same pattern in file 4.
        load_correct_block(3, 1, 48);
        // Only the first c.bytes bytes are replaced. The words after them still hold the right
        // pattern value from the older block, so comparing data alone would find no fault there;
        // the byte count has to decide what was read.
        fill_write_block(1, 1, 48);
        std::memcpy(read_block_buffer, write_block_buffer, c.bytes);
        if (c.damaged_word != 0) {
            read_block_buffer[2 + c.damaged_word] ^= 0x100;
        }
        CaptureStdout();
        std::int32_t score = check_short_block(1, 1, 48, bit_patterns[47], c.bytes, 0);
        std::string screen = GetCapturedStdout();
        EXPECT_EQ(score, c.cost);
        EXPECT_EQ(screen, c.report);
        EXPECT_EQ(file_text(results_file), c.report);
    }
}

// The block that takes the score to 610 ends the run after its own report lines.
TEST(BlockCheckStop, ScoreOf610EndsTheRunWithTheEraseQuestion)
{
    std::string dir = make_temp_directory();
    std::string screen_path = dir + "/screen.txt";
    std::string results_path = dir + "/results.txt";
    std::string answers_path = dir + "/answers.txt";
    // The first answer is a whole word and not a single letter, so the question is put again; the
    // second one keeps the files. That gives the two questions expected on the screen.
    write_file(answers_path, "yes\nn\n");
    // The statement runs in a child process that ends with it. Its reopened stdin and stdout and
    // the globals it sets don't reach this process, so the outcome is read back from the files.
    // The score goes from 604 to 610.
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
    // The screen gets everything. The results file, compared next, gets the report, the stop
    // message and the outcome, but neither the questions nor the closing line that names it.
    EXPECT_EQ(read_file(screen_path), report + "\n    Too many errors - ending program\n\n"
                                               "    Erase files y or n ? \n"
                                               "    Erase files y or n ? \n"
                                               "\n    Files not erased \n"
                                               "\n    End of program - results are in file D123456Z.txt\n");
    EXPECT_EQ(read_file(results_path), report + "\n    Too many errors - ending program\n\n"
                                                "\n    Files not erased \n");
    remove_tree(dir);
}

// The dialogue erases the data files of the working folder.
class EraseDialogue : public temp_directory_test
{
  protected:
    // The names used below, such as answers.txt and D000000Z.tm1, are relative, so the test
    // depends on working inside its own temporary folder.
    EraseDialogue() { works_in_directory_ = true; }
};

TEST_F(EraseDialogue, OnlySingleLettersYAndNAnswer)
{
    // The number of questions is the number of words read up to the first one that is a lone y or
    // n in either case. "yes", "no", "x", "Y" makes four, with line ends and spaces counting alike
    // as separators.
    const struct {
        std::string answers;
        int questions;
        bool erased;
    } cases[] = {
        {std::string(80, 'y') + "\nn\n", 2, false}, // one long word, not 79 letters and a y
        {"y\n", 1, true},
        {"Y\n", 1, true},
        {"n\n", 1, false},
        {"N\n", 1, false},
        {"yes\nno\nx Y\n", 4, true},
        {"  nN\n\n   n\n", 2, false},
        {"", 1, false}, // end of input keeps the files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        for (int m = 0; m < data_file_count; ++m) {
            std::snprintf(data_file_names[m], sizeof data_file_names[m], "D000000Z.tm%d", m + 1);
            // Made as a run makes them: only the run's own files are erased.
            std::FILE* data = platform_create_data_file(data_file_names[m]);
            ASSERT_NE(data, nullptr);
            std::fputs("data", data);
            std::fclose(data);
        }
        write_file("answers.txt", c.answers);
        // Reopening stdin drops unread input and the end-of-file state left by the case before.
        ASSERT_NE(std::freopen("answers.txt", "r", stdin), nullptr);
        results_file = std::tmpfile();
        CaptureStdout();
        erase_dialogue();
        std::string screen = GetCapturedStdout();
        const char* outcome = c.erased ? "\n    Files erased \n" : "\n    Files not erased \n";
        EXPECT_EQ(occurrences(screen, "    Erase files y or n ? \n"), c.questions);
        EXPECT_NE(screen.find(outcome), std::string::npos);
        // The comparison is exact, so the questions must not appear in the results file; on the
        // screen the outcome only has to be present.
        EXPECT_EQ(file_text(results_file), outcome);
        for (const auto& name : data_file_names) {
            EXPECT_EQ(file_exists(name), !c.erased) << name;
            // Clears away the files that a "no" has kept, so that the next case can create the
            // same names again. For files already erased the call merely fails.
            std::remove(name);
        }
        std::fclose(results_file);
    }
}

TEST(Sizes, RepeatsAndFileBytesFromTheSize)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // One repeat writes 164 blocks of 2048 bytes to a file, 335872 bytes, and the repeats are cut
    // to a whole number. 13.12 would come to exactly 10, but the factor just below the true ratio
    // makes it 9. Infinity counts as a number and ends at the largest repeat count, while nan is
    // refused; refused texts still come out as 1 repeat.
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
        {"inf", false, true, most, static_cast<std::int64_t>(most) * 335872},
        {"nan", false, false, 1, 335872},
        {"nan", true, false, 1, 335872},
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
    // What the free space must hold: four files and the header block.
    EXPECT_EQ(disk_bytes_for(1), 4 * 335872 + 2048);
    // The cast widens before the multiplication; the product, about 2.9 * 10^15, would overflow 32
    // bits.
    EXPECT_EQ(disk_bytes_for(most), 4 * static_cast<std::int64_t>(most) * 335872 + 2048);
}

TEST(Sizes, CountsFromText)
{
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // The two ends of the range are treated differently: a number that is too low becomes the
    // least value and is accepted, one that is too high is refused. Text after the digits is
    // ignored, as in "7x". Refused texts must leave the value at 0.
    const struct {
        const char* text;
        count_text kind;
        std::int32_t value;
    } cases[] = {
        {"12", count_text::number, 12},
        {" -3", count_text::number, -3},
        {"7x", count_text::number, 7},
        {"2147483647", count_text::number, 2147483647},
        {"-2147483649", count_text::number, least},
        {"-99999999999999999999", count_text::number, least},
        {"x7", count_text::not_a_number, 0},
        {"", count_text::not_a_number, 0},
        {"2147483648", count_text::too_large, 0},
        {"99999999999999999999", count_text::too_large, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(read_count(c.text, &value), c.kind) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The job name is claimed in a folder where other runs' files lie: a taken data or results
// name moves the run on to the next second, and nothing of the other run is opened or removed.
class ClaimDataFiles : public temp_directory_test
{
  protected:
    ClaimDataFiles() { works_in_directory_ = true; }
    // The streams and names are globals that outlive the fixture, and the tests also call this
    // between their cases. Files are closed and their claims released before the base class does
    // its own tear-down.
    void TearDown() override
    {
        close_data_files();
        for (const auto& name : data_file_names) {
            platform_release_data_file(name);
        }
        temp_directory_test::TearDown();
    }
    // Ten o'clock today, local time.
    static std::time_t ten_o_clock()
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // A fixed hour makes the job names predictable, D100000 and up, and the few seconds a run
        // may move on cannot cross midnight.
        local.tm_hour = 10;
        local.tm_min = 0;
        local.tm_sec = 0;
        return std::mktime(&local);
    }
    std::vector<std::string> names_here() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no fixed order, so they are sorted to be compared
        // with a sorted list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ClaimDataFiles, TakenNamesMoveTheRunOn)
{
    // A clash on any of the five names gives up the whole second. In the fourth case 10:00:00
    // fails on .tm2 and 10:00:01 on .tm3, so the job becomes D100002q.
    const struct {
        std::vector<std::string> taken;
        const char* job;
    } cases[] = {
        {{}, "D100000q"},
        {{"D100000q.tm1"}, "D100001q"},
        {{"D100000q.tm4"}, "D100001q"}, // the first three, created, are given back
        {{"D100000q.tm2", "D100001q.tm3"}, "D100002q"},
        {{"D100000q.tm1", "D100001q.tm1", "D100002q.tm1"}, "D100003q"},
        {{"D100000q.txt"}, "D100001q"}, // the four data files, created, are given back
        {{"D100000q.tm3", "D100001q.txt"}, "D100002q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        // Starts the case in a folder without the files and claims of the one before; the
        // framework's own calls cover the first SetUp and the last TearDown.
        TearDown();
        SetUp();
        for (const auto& name : c.taken) {
            write_file(name, "another run's data");
        }
        build_job_names_at(ten_o_clock(), blocks_job, "q");
        // -1 means that all files were claimed; otherwise the result is the index of a data file,
        // as the last test shows.
        EXPECT_EQ(claim_data_files(), -1);
        EXPECT_STREQ(job_name, c.job);
        EXPECT_EQ(std::string(results_file_name), std::string(c.job) + ".txt");
        std::vector<std::string> expected = c.taken;
        expected.push_back(std::string(c.job) + ".txt");
        for (int m = 1; m <= 4; ++m) {
            expected.push_back(std::string(c.job) + ".tm" + std::to_string(m));
            EXPECT_STREQ(data_file_names[m - 1], expected.back().c_str());
        }
        std::sort(expected.begin(), expected.end());
        // Comparing the full listing also catches files created for a second that was then given
        // up and not removed.
        EXPECT_EQ(names_here(), expected);
        for (const auto& name : c.taken) {
            EXPECT_EQ(read_file(name), "another run's data") << name;
        }
        for (const auto& name : expected) {
            // Files claimed by this run are still empty, which tells them from the other run's
            // files with their text.
            if (std::find(c.taken.begin(), c.taken.end(), name) == c.taken.end()) {
                EXPECT_EQ(read_file(name), "") << name;
            }
        }
    }
}

// The writing opens only the files that the claim created: one removed or replaced since is
// not opened, and what lies at its name is left as it was.
TEST_F(ClaimDataFiles, TheWritingOpensOnlyTheClaimedFiles)
{
    const struct {
        const char* what;
        bool replaced;
        int refused; // the file not opened, or -1
    } cases[] = {
        {"all four as claimed", false, -1},
        {"file 3 replaced by another's", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build_job_names_at(ten_o_clock(), blocks_job, "q");
        ASSERT_EQ(claim_data_files(), -1);
        if (c.replaced) {
            write_file("other", "another run's data");
            // The rename puts a different file under the claimed name, so a check that only asked
            // whether the name exists would accept it.
            ASSERT_EQ(std::rename("other", data_file_names[2]), 0);
        }
        EXPECT_EQ(open_data_files_for_writing(), c.refused);
        for (int m = 0; m < 4; ++m) {
            // Files are opened in order and the first refusal ends it: with file index 2 refused,
            // 0 and 1 are open and 2 and 3 stay null.
            EXPECT_EQ(data_files[m] != nullptr, c.refused < 0 || m < c.refused) << m;
        }
        if (c.replaced) {
            EXPECT_EQ(read_file(data_file_names[2]), "another run's data");
        }
    }
}

TEST_F(ClaimDataFiles, AFileThatCannotBeCreatedIsNamed)
{
    // A suffix that names a folder that does not exist.
    build_job_names_at(ten_o_clock(), blocks_job, "/");
    // Cleared first, so that the ENOENT below can only come from the claim.
    errno = 0;
    EXPECT_EQ(claim_data_files(), 0);
    EXPECT_EQ(errno, ENOENT);
    // Only a taken name moves the run to the next second. For this error the job name stays at
    // 10:00:00, so the message can name the file that failed.
    EXPECT_STREQ(job_name, "D100000/");
    EXPECT_TRUE(names_here().empty());
}

} // namespace
