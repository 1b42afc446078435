// skellion's command line, generator, seeds, records, random reads, load and log flushing.
#include "platform/positioned_read.h"
#include "program_runner.h"
#include "random_disk.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Goes through the same argc and argv that main would get. The words are taken by value because
// argv needs writable char pointers, and those pointers stay valid only while the vector is
// neither resized nor destroyed.
command_line read_words(std::vector<std::string> words)
{
    words.insert(words.begin(), "skellion");
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    // argv ends with a null pointer, as C requires, and argc does not count it: for {"E",
    // "old.dat"} argc is 3 and argv holds four entries.
    argv.push_back(nullptr);
    return read_command_line(static_cast<int>(words.size()), argv.data());
}

// Labels a failing case. Each word is cut to 12 characters so that the 80-character names do not
// flood the output.
std::string shown(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& w : words) {
        text += (text.empty() ? "" : " ") + w.substr(0, 12);
    }
    return text;
}

TEST(SkellionCommandLine, LinesThatDoNotFitGiveTheUsage)
{
    // The empty list leaves only the program name. The 80-character names mark the first length
    // refused; the next test accepts 79, which leaves room for the terminator in the field.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"write", "d", "1", "16", "log"}, // forms count in upper case only
        {"read", "d", "1", "1", "log", "1", "0"},
        {"Q", "d", "1", "16", "log"},
        {""},
        {"W"}, // no data file
        {"Erase"},
        {"W", "d", "1", "16"},       // fewer than five parameters
        {"R", "d", "1", "1", "log"}, // a read form needs seven
        {"X", "d", "1", "1", "log", "1"},
        {"W", std::string(80, 'd'), "1", "16", "log"}, // names that do not fit the field
        {"E", std::string(80, 'd')},
        {"R", "d", "1", "1", std::string(80, 'l'), "1", "0"},
        {"E", ""}, // an empty or blank argument names no file
        {"R", " ", "1", "1", "log", "1", "0"},
        {"W", "d", "1", "16", ""},
    };
    for (const auto& line : lines) {
        EXPECT_EQ(read_words(line), command_line::usage) << shown(line);
    }
}

// The parsed values are globals, so the order of the cases matters too: a read case after a write
// case expects 0 megabytes and 0 seconds, which holds only if each parse clears what the previous
// one set.
TEST(SkellionCommandLine, FormsAndTheirParameters)
{
    struct {
        std::vector<std::string> words;
        command_line result;
        int form;
        bool seed_with_time, variable_load;
        std::string data, log, second_log;
        // For a write form, seconds is a third of the fourth word, with 5 as the least: 60 gives
        // 20, 17 gives 5 and -9 gives 5. In the read forms, transactions and ios are at least 1,
        // think and load at least 0, and kilobytes is 0 when left out but at least 1 when given.
        // The user number has no minimum. Numbers are read up to the first character that does not
        // fit, so "12abc" is 12, "1e308" is 1 and "0x7fffffff" is 0. Only the exact word "2logs"
        // selects two log files; "2LOGS" is an ordinary name.
        int logs, megabytes, seconds, user, transactions, ios, think, kilobytes, load;
    } cases[] = {
        // clang-format off
        {{"E", "old.dat"}, command_line::erase, ERASE_FORM, false, false, "old.dat", "", "", 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {{"Wx", "d", "10", "16", "log"}, command_line::run, WRITE_FORM, false, false, "d", "log", "", 1, 10, 5, 0, 0, 0, 0, 0, 0},
        {{"Write", "d", "10", "60", "2logs", "7", "ignored"}, command_line::run, WRITE_FORM, false, false, "d", "Multi1.txt", "Multi2.txt", 2, 10, 20, 0, 0, 0, 0, 0, 0},
        {{"W", "d", "0", "-9", "log"}, command_line::run, WRITE_FORM, false, false, "d", "log", "", 1, 1, 5, 0, 0, 0, 0, 0, 0},
        {{"W", "d", "abc", "x", "log"}, command_line::run, WRITE_FORM, false, false, "d", "log", "", 1, 1, 5, 0, 0, 0, 0, 0, 0},
        {{"W", std::string(79, 'd'), "2", "17", "log"}, command_line::run, WRITE_FORM, false, false, std::string(79, 'd'), "log", "", 1, 2, 5, 0, 0, 0, 0, 0, 0},
        {{"R", "d", "-4", "0", "log", "0", "-1"}, command_line::run, READ_FORM, false, false, "d", "log", "", 1, 0, 0, -4, 1, 1, 0, 0, 0},
        {{"Read", "d", "0", "3", "log", "2", "1", "0", "5"}, command_line::run, READ_FORM, false, false, "d", "log", "", 1, 0, 0, 0, 3, 2, 1, 1, 5},
        {{"X", "d", "5", "3", "2logs", "2", "1"}, command_line::run, READ_FORM, true, false, "d", "Multi1.txt", "Multi2.txt", 2, 0, 0, 5, 3, 2, 1, 0, 0},
        {{"Y", "d", "5", "3", "2LOGS", "2", "1", "-3"}, command_line::run, READ_FORM, false, true, "d", "2LOGS", "", 1, 0, 0, 5, 3, 2, 1, 1, 0},
        {{"Z", "d", "5", "3", "log", "2", "1", "64", "-2", "more"}, command_line::run, READ_FORM, true, true, "d", "log", "", 1, 0, 0, 5, 3, 2, 1, 64, 0},
        // Numbers past the int range are held at its ends, then at the minimums.
        {{"W", "d", "99999999999999999999", "-99999999999999999999", "log"}, command_line::run, WRITE_FORM, false, false, "d", "log", "", 1, INT_MAX, 5, 0, 0, 0, 0, 0, 0},
        {{"W", "d", "1e308", "2147483648", "log"}, command_line::run, WRITE_FORM, false, false, "d", "log", "", 1, 1, INT_MAX / 3, 0, 0, 0, 0, 0, 0},
        {{"R", "d", "-2147483649", "2147483648", "log", "nan", "inf", "2147483648", "99999999999999999999"}, command_line::run, READ_FORM, false, false, "d", "log", "", 1, 0, 0, INT_MIN, INT_MAX, 1, 0, INT_MAX, INT_MAX},
        {{"R", "d", " 12", "12abc", "log", "0x7fffffff", "-1e308", "-inf", "%d"}, command_line::run, READ_FORM, false, false, "d", "log", "", 1, 0, 0, 12, 12, 1, 0, 1, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.words));
        EXPECT_EQ(read_words(c.words), c.result);
        EXPECT_EQ(command_form, c.form);
        EXPECT_EQ(seed_with_time, c.seed_with_time);
        EXPECT_EQ(variable_load, c.variable_load);
        EXPECT_EQ(data_file_name, c.data);
        EXPECT_EQ(log_file_name, c.log);
        EXPECT_EQ(second_log_file_name, c.second_log);
        EXPECT_EQ(results_file_count, c.logs);
        EXPECT_EQ(file_megabytes, c.megabytes);
        EXPECT_EQ(reading_seconds, c.seconds);
        EXPECT_EQ(user_number, c.user);
        EXPECT_EQ(transaction_count, c.transactions);
        EXPECT_EQ(ios_per_transaction, c.ios);
        EXPECT_EQ(think_time, c.think);
        EXPECT_EQ(extra_memory_kb, c.kilobytes);
        EXPECT_EQ(cpu_load_factor, c.load);
    }
}

// From seed 1 the first step is 1 * 1103515245 + 12345 = 1103527590, whose bits 16 to 30 are
// 16838. Seed -1 wraps as an unsigned number to 3191464396; shifted by 16 that is 48697, and
// dropping the top bit leaves 15929. Draws therefore lie in 0 to 32767.
TEST(SkellionGenerator, SequencesOfTheRecurrence)
{
    struct {
        std::uint32_t seed;
        std::vector<int> values;
    } cases[] = {
        {1, {16838, 5758, 10113, 17515, 31051, 5627}},
        {static_cast<std::uint32_t>(-1), {15929, 4409, 9862}}, // a user number of -1
    };
    for (const auto& c : cases) {
        // The generator keeps its state between calls, so each sequence has to start from its own
        // seed.
        random_seed(c.seed);
        for (int expected : c.values) {
            EXPECT_EQ(random_next(), expected) << "seed " << c.seed;
        }
    }
}

TEST(SkellionGenerator, TimeSeedIsTheCalendarSecondsModulo10000)
{
    struct {
        // The seconds are a double, so 4294967295, which is past the signed 32-bit range, still
        // has an exact remainder of 7295.
        double t;
        int seed;
    } cases[] = {{0, 0}, {9999, 9999}, {10000, 0}, {1234567, 4567}, {1767225600, 5600}, {4294967295.0, 7295}};
    for (const auto& c : cases) {
        EXPECT_EQ(time_seed_of(c.t), c.seed) << c.t;
    }
}

TEST(SkellionDraws, RecordNumbersThinkTimesAndLoads)
{
    struct {
        int r;
        // k is r * records / 32767, truncated: 32766 * 256 / 32767 is 255.99 and gives 255. The
        // top draw, 32767, gives k equal to records, one past the last block when blocks count
        // from 0, so callers must cope with that value.
        long long records, k;
    } records[] = {{0, 256, 0},       {16384, 256, 128}, {32766, 256, 255},
                   {32767, 256, 256}, {32767, 255, 255}, {32767, 0, 0}};
    for (const auto& c : records) {
        EXPECT_EQ(record_number_of(c.r, c.records), c.k) << c.r << " of " << c.records;
    }
    struct {
        int r, think;
        // The expected values are 2 * think * r / 32767 rounded to the nearest second, so they run
        // from 0 to twice the think time. For r 16383 and think 1 the quotient is 0.99997, which
        // truncation would turn into 0 instead of 1.
        long long seconds;
    } thinks[] = {{0, 1, 0},
                  {16383, 1, 1},
                  {32767, 1, 2},
                  {32767, 0, 0},
                  {32767, 5, 10},
                  {8192, 4, 2},
                  {32767, INT_MAX, 2LL * INT_MAX}}; // still a count that the sleep takes
    for (const auto& c : thinks) {
        EXPECT_EQ(think_seconds_of(c.r, c.think), c.seconds) << c.r << " think " << c.think;
    }
    // Both ends fit -ln(r / 32767 + 0.00001). The small addend keeps the logarithm finite at r 0,
    // and makes the factor slightly negative at r 32767, so the functions that take a load must
    // accept a value just below zero.
    EXPECT_NEAR(load_factor_of(32767), -0.00001, 1e-9);
    EXPECT_NEAR(load_factor_of(0), 11.512925, 1e-6);
    struct {
        double load;
        int ios;
        // Reads follow 1 + load * (ios - 1), so one read remains whatever the load: 0.6 with 3 ios
        // is 2.2 and gives 2, and 11.5129 with 1 io still gives 1. Loops are 4800 * load rounded
        // to nearest: 11.5129 gives 55261.92, hence 55262, and -0.00001 gives 0 rather than a
        // negative count.
        long long reads, loops;
    } loads[] = {
        {0.0, 5, 1, 0},       {11.5129, 1, 1, 55262},
        {1.0, 5, 5, 4800},    {0.6, 3, 2, 2880},
        {-0.00001, 10, 1, 0}, {11.5129, INT_MAX, 24723764469LL, 55262}}; // no overflow at the int limit
    for (const auto& c : loads) {
        EXPECT_EQ(reads_of(c.load, c.ios), c.reads) << c.load;
        EXPECT_EQ(cpu_loops_of(c.load), c.loops) << c.load;
    }
}

TEST(SkellionFlushRule, FirstAfterFortyThenEveryForty)
{
    // The rule counts transactions in state that outlives a call, so the count has to restart here
    // for the first flush to fall on 40.
    reset_flush_rule();
    std::vector<int> flushed;
    for (int tx = 1; tx <= 125; ++tx) {
        // Each call counts one transaction, so it must be made exactly once per transaction. The
        // loop runs to 125 to show that the five after the third flush do not trigger another.
        if (transaction_logged()) {
            flushed.push_back(tx);
        }
    }
    EXPECT_EQ(flushed, (std::vector<int>{40, 80, 120}));
}

TEST(SkellionDataFile, MegabytesOfALength)
{
    struct {
        long long length;
        // Lengths round to the nearest megabyte, with the half going up at 524288.
        // 2251799812636672 is exactly INT_MAX megabytes, and longer files are held there. At
        // LLONG_MAX, adding half a megabyte before dividing would overflow a long long.
        int megabytes;
    } cases[] = {{0, 0},
                 {524287, 0},
                 {524288, 1},
                 {1045652, 1},
                 {1048576 * 3LL, 3},
                 {2251799812636672LL, INT_MAX},
                 {LLONG_MAX, INT_MAX}}; // a sparse file
    for (const auto& c : cases) {
        EXPECT_EQ(megabytes_of_length(c.length), c.megabytes) << c.length;
    }
}

using SkellionRecords = temp_directory_test;

TEST_F(SkellionRecords, NumberedRecordsMakeOneTextLine)
{
    build_record_pattern();
    std::string pattern = record_pattern;
    // The pattern is an 18-character heading followed by 254 copies of a 16-character phrase: 18 +
    // 254 * 16 = 4082. The record number goes in front, so a record's length grows with its
    // digits.
    EXPECT_EQ(pattern.size(), 4082u);
    EXPECT_EQ(pattern.substr(0, 50), " Random disk test  - This is data  - This is data ");
    EXPECT_EQ(pattern.substr(pattern.size() - 16), " - This is data ");
    struct {
        long long j;
        std::string digits;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "10"}, {999, "999"}, {123456, "123456"}};
    for (const auto& c : cases) {
        build_record(c.j);
        EXPECT_EQ(std::string(record_buffer), c.digits + pattern);
    }

    std::string path = directory_ + "/records";
    record_count = 256;
    // write_records uses the pattern and record_count set beforehand. The stream is handed over to
    // it: the test never closes it and reads the file right after, so all buffered data must have
    // reached the file by the time the call returns.
    ASSERT_EQ(write_records(std::fopen(path.c_str(), "w")), 0);
    std::string file = read_file(path);
    // Records count from 1 and have no separator: 9 of 4083 bytes, 90 of 4084 and 157 of 4085 make
    // 1045652. Record 10 thus starts at 9 * 4083, and the last record fills the final 4085 bytes.
    ASSERT_EQ(file.size(), 1045652u);
    EXPECT_EQ(file.find('\n'), std::string::npos);
    EXPECT_EQ(file.substr(0, 18), "1 Random disk test");
    EXPECT_EQ(file.substr(9 * 4083, 19), "10 Random disk test");
    EXPECT_EQ(file.substr(file.size() - 4085, 20), "256 Random disk test");
}

TEST_F(SkellionRecords, RandomReadsFetchFromMultiplesOf4096)
{
    build_record_pattern();
    std::string path = directory_ + "/records";
    record_count = 256;
    ASSERT_EQ(write_records(std::fopen(path.c_str(), "w")), 0);
    const std::string file = read_file(path);
    int data = platform_open_for_positioned_reads(path.c_str());
    ASSERT_GE(data, 0);

    // As the write form reads it (256 records: k = 256 lies past the end), then as a read
    // form does (length / 4096 = 255 records: k = 255 reads the last 1,172 bytes).
    for (long long records : {256LL, 255LL}) {
        // A fixed seed makes the run repeatable. The top draw comes up about once in 32768, so
        // 200000 draws are enough to reach k equal to records, which the check on highest demands.
        random_seed(1);
        long long highest = -1;
        for (int i = 0; i < 200000; ++i) {
            // A read past the end must empty the buffer; if it left the buffer alone, this text
            // would still be there and the comparison would fail.
            std::strcpy(record_buffer, "stale");
            long long k = random_read(data, records);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, records);
            highest = std::max(highest, k);
            // Records are shorter than 4096 bytes, so a block usually starts inside a record. At
            // most 4095 characters are expected, leaving one byte for the terminator. The size
            // check is needed because substr throws when the start is beyond the end: k 256 starts
            // at 1048576, past 1045652.
            std::string expected =
                static_cast<std::size_t>(k * 4096) < file.size() ? file.substr(k * 4096, 4095) : "";
            ASSERT_EQ(std::string(record_buffer), expected) << "k " << k;
        }
        EXPECT_EQ(highest, records);
    }
    EXPECT_EQ(file.size() - 255 * 4096, 1172u);
    platform_close_descriptor(data);
}

// A data file that is not made of records (line ends, bytes of every other value): each
// positioned read leaves in record_buffer what a seek and a line read of at most 4095
// characters gave.
TEST_F(SkellionRecords, RandomReadsGiveWhatALineReadGave)
{
    std::string text;
    std::uint32_t state = 7;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245u + 12345u;
        char byte = static_cast<char>(1 + (state >> 24) % 255); // no terminator inside
        // About two bytes in a thousand are forced to a line end, and the other branch can yield
        // one as well, when the top eight bits of state are 9. Many reads therefore have to stop
        // early, keeping the line end as fgets does.
        text += (state >> 16) % 1000 < 2 ? '\n' : byte;
    }
    std::string path = directory_ + "/lines";
    write_file(path, text);
    int data = platform_open_for_positioned_reads(path.c_str());
    std::FILE* stream = std::fopen(path.c_str(), "r");
    ASSERT_GE(data, 0);
    ASSERT_NE(stream, nullptr);
    // 300000 / 4096 is 73, so records is 74. Block 73 starts at 299008 and has 992 bytes left;
    // block 74 would start at 303104.
    const long long records = static_cast<long long>(text.size() / 4096) + 1; // the last past the end
    random_seed(3);
    for (int i = 0; i < 20000; ++i) {
        long long k = random_read(data, records);
        char line[4096] = "";
        // Seeking also clears the end-of-file mark left by an earlier read, without which later
        // fgets calls could fail.
        std::fseek(stream, static_cast<long>(k * 4096), SEEK_SET);
        if (std::fgets(line, sizeof line, stream) == nullptr) {
            line[0] = '\0';
        }
        ASSERT_EQ(std::string(record_buffer), std::string(line)) << "k " << k;
    }
    std::fclose(stream);
    platform_close_descriptor(data);
}

TEST_F(SkellionRecords, AFailedWriteGivesItsReason)
{
    build_record_pattern();
    record_count = 10;
    // On Linux this device accepts an open but fails writes with ENOSPC. Because stdio buffers
    // output, the error may appear only when the buffer is flushed, and write_records must still
    // return that errno value instead of 0.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(write_records(full), ENOSPC);
}

TEST(SkellionLoad, WorkCheckAfterProcessorLoadAndMemoryWrites)
{
    for (int i = 0; i < CPU_ARRAY_SIZE; ++i) {
        cpu_array_a[i] = cpu_array_b[i] = i;
    }
    // A leftover value that the processor load has to replace: work_check must be 0 afterwards,
    // since the memory writes below add to it.
    work_check = 12345;
    spend_processor_time(3);
    EXPECT_EQ(work_check, 0u);
    // One kilobyte is 256 four-byte words, so 2 KB is 512. The fill of 99 shows that the words
    // really are overwritten, each with its own index.
    std::vector<std::uint32_t> memory(2 * 256, 99);
    extra_memory = memory.data();
    extra_memory_kb = 2;
    write_extra_memory();
    write_extra_memory();
    // Each call adds 511, the index of the last word, so two calls give 1022; the sum builds up
    // across calls.
    EXPECT_EQ(work_check, 2u * 511);
    EXPECT_EQ(memory[0], 0u);
    EXPECT_EQ(memory[300], 300u);
    // The vector is freed at the end of the test, so the global pointer must not go on pointing
    // into it.
    extra_memory = nullptr;
}

} // namespace
