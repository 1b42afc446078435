// skellion end to end (quick clock, sleeps a hundred times shorter): the write form, the read
// forms with their draws, load and memory, the two logs, two copies sharing one log, the usage
// text, the erase form, the failures that end after a key, and a log and a data file on a
// full disk.
#include "format_pattern.h"
#include "program_runner.h"
#include "small_disk_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

const std::string DATE = DATE_TEXT_PATTERN;
const std::string TIME = "[0-9]{2}:[0-9]{2}:[0-9]{2}";
const std::string TIME9 = " " + TIME;

const char* const BANNER = "\n\n WOBL C++ Disk Performance Test %s %s\n\n";
const char* const LOG_HEAD = "\n\n ##############################################\n"
                             "    Disk test WOBL in C++ OS/2 Version 1\n\n"
                             "    %s\n\n\n";
const char* const USAGE = " The program requires run time parameters with one of the following formats\n\n"
                          "                Woblxx Write DF MB RS LF\n"
                          "                Woblxx Read  DF UN NT LF IO TT [KM CP]\n"
                          "                Woblxx Erase DF\n\n"
                          " Woblxx - the EXE file name     DF - data file name    MB - file size Mbytes \n"
                          " RS     - reading seconds       LF - log file name     UN - user number\n"
                          " NT     - no. of transactions   IO - I/Os/transaction  TT - think time\n"
                          " KM     - extra KB of memory    CP - CPU load factor\n\n"
                          " Write writes a file of size MB and reads it randomly for at least 15 seconds\n"
                          " Read executes NT transactions of IO disk I/Os with average of TT seconds\n"
                          "      between transactions. UN is unique user number for multitasking tests\n"
                          "      Extra memory to allocate and CPU load factors are optional\n"
                          " Erase erases the data file\n"
                          "\n Press any key to end\n";
const char* const FAILURE_END = "\n    End of program\n\n    Press any key to end\n";
// A transaction's line in the log: user, time, think seconds, response time, load.
const char* const LOG_TRANSACTION = "%6d %9s think %6d response %8.3f secs. load %6.3f";

// The size of a data file written for 1 megabyte; its contents do not matter to the reads.
constexpr std::size_t ONE_MEGABYTE_FILE = 1045652;

// The cases of a full disk (SkellionOnASmallDisk) have a small file system at disk/.
class SkellionRun : public small_disk_test
{
  protected:
    SkellionRun() { uses_disk_ = false; }
    batch_result run(std::vector<std::string> words) const
    {
        words.insert(words.begin(), quick_program_path("skellion"));
        return run_batch(words, in_batch());
    }
    void make_data_file() const { write_file(directory_ + "/data", std::string(ONE_MEGABYTE_FILE, 'r')); }
};

// The transaction lines of one run, as the screen prints them, for a known think time.
std::string screen_transactions(int count, int user, const char* think, const char* load)
{
    std::string lines;
    for (int tx = 0; tx < count; ++tx) {
        char start[16];
        std::snprintf(start, sizeof start, "%5d%5d", tx, user);
        lines +=
            std::string(start) + " %9s think " + think + " response %8.3f secs. load factor " + load + "\n";
    }
    return lines;
}

std::vector<std::string> repeated(const std::string& fragment, int count,
                                  std::vector<std::string> before = {})
{
    before.insert(before.end(), static_cast<std::size_t>(count), fragment);
    return before;
}

TEST_F(SkellionRun, WriteFormWritesRecordsThenCalibratesAndTimesThreeRuns)
{
    batch_result out = run({"Wx", "data", "1", "16", "log.txt"});
    std::vector<printed_field> figures;
    EXPECT_TRUE(prints_lines(out.out,
                             std::string(BANNER) +
                                 "\n    Writing file data 1 Mbytes\n\n"
                                 "    File written 1 Mbytes, 256 records of 4096 bytes \n\n"
                                 " %8.2f seconds for writing file  at  %8.2f Mbytes/second\n\n"
                                 "    Random reading records of 4096 bytes \n\n"
                                 "    Calibrating\n"
                                 " %8.2f seconds for %6d records\n\n"
                                 " %8.2f seconds for %6d records at %8.2f ms\n"
                                 " %8.2f seconds for %6d records at %8.2f ms\n"
                                 " %8.2f seconds for %6d records at %8.2f ms\n"
                                 "\nCheck 0 load total 0.000000",
                             {"OS/2 Version 1", DATE}, &figures));
    EXPECT_TRUE(prints_lines(file("log.txt"),
                             std::string(LOG_HEAD) +
                                 "    data written 1 Mbytes, 256 records of 4096 bytes \n\n"
                                 " %8.2f seconds for writing file   at %8.2f MB/s %s\n\n"
                                 "    Random reading  records of 4096 bytes \n\n"
                                 " %8.2f seconds for %6d records at %8.2f ms   %s\n"
                                 " %8.2f seconds for %6d records at %8.2f ms   %s\n"
                                 " %8.2f seconds for %6d records at %8.2f ms   %s\n",
                             {DATE, TIME, TIME, TIME, TIME}));
    EXPECT_EQ(file("data").size(), ONE_MEGABYTE_FILE);

    // Calibration: batches of 200 up to one second; each run: batches of the calibrated size
    // for at least reading_seconds (16 / 3 = 5).
    // The figures: version and date, the write's two, the calibration's two, three runs of three.
    ASSERT_EQ(figures.size(), 2u + 2 + 2 + 3 * 3);
    double calibration_seconds = figures[4].number();
    long batch = static_cast<long>(figures[5].integer());
    EXPECT_GE(calibration_seconds, 1.0);
    EXPECT_EQ(batch % 200, 0);
    for (std::size_t run_figures = 6; run_figures < figures.size(); run_figures += 3) {
        double seconds = figures[run_figures].number();
        long count = static_cast<long>(figures[run_figures + 1].integer());
        EXPECT_GE(seconds, 5.0);
        EXPECT_EQ(count % batch, 0);
        EXPECT_NEAR(figures[run_figures + 2].number(), seconds * 1000 / count, 0.006);
    }
}

TEST_F(SkellionRun, ReadFormRunsItsTransactions)
{
    make_data_file();
    batch_result out = run({"R", "data", "7", "45", "log.txt", "3", "0"});
    EXPECT_TRUE(prints_lines(out.out,
                             std::string(BANNER) +
                                 "    User 7, 45 transactions, 3 I/O/transaction, 0 think secs\n"
                                 "    data, 1 MB, 255 records, log log.txt, 0 CP load\n"
                                 "    Random number seed 7\n\n" +
                                 screen_transactions(45, 7, "     0", " 0.000") +
                                 "\nCheck 0 load total 0.000000",
                             repeated(TIME9, 45, {"OS/2 Version 1", DATE})));
    std::string log_lines;
    for (int tx = 0; tx < 45; ++tx) {
        log_lines += "     7 %9s think      0 response %8.3f secs. load  0.000\n";
    }
    EXPECT_TRUE(prints_lines(file("log.txt"),
                             std::string(LOG_HEAD) +
                                 "    User 7, 45 transactions, 3 I/O/transaction, 0 think secs\n"
                                 "    Read data, 1 MB, 255 records, 0 CP load\n"
                                 "    Random number seed 7\n\n" +
                                 log_lines,
                             repeated(TIME9, 45, {DATE})));
    EXPECT_EQ(file("data").size(), ONE_MEGABYTE_FILE); // kept for later runs
}

// The calls of each system call that "strace -c" counted, by name.
std::map<std::string, long> system_calls(const std::string& summary)
{
    std::map<std::string, long> calls;
    std::regex row(" *[0-9.]+ +[0-9.]+ +[0-9]+ +([0-9]+) +(?:[0-9]+ +)?([a-z0-9_]+)");
    for (const std::string& line : split_lines(summary)) {
        std::smatch m;
        if (std::regex_match(line, m, row) && m[2] != "total") {
            calls[m[2]] = std::stol(m[1]);
        }
    }
    return calls;
}

std::string strace_path()
{
    for (const char* candidate : {"/usr/bin/strace", "/bin/strace", "/usr/local/bin/strace"}) {
        if (file_exists(candidate)) {
            return candidate;
        }
    }
    return "";
}

// Each random read is one positioned read, and a think time of 0 sleeps not at all (the real
// program, as a user runs it).
TEST_F(SkellionRun, EachReadIsOneCallAndNoThinkTimeNoSleep)
{
    std::string strace = strace_path();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    make_data_file();
    // The leak checker of a sanitizer build cannot run under a tracer; nothing else changes.
    batch_result out =
        run_batch({strace, "-f", "-c", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o", path("calls.txt"),
                   program_path("skellion"), "R", "data", "1", "3", "log.txt", "400", "0"},
                  in_batch());
    if (out.exit_status != 0 || !file_exists(path("calls.txt"))) {
        GTEST_SKIP() << "strace cannot trace here: " << out.err;
    }
    std::map<std::string, long> calls = system_calls(file("calls.txt"));
    EXPECT_GE(calls["pread64"], 1200) << file("calls.txt");
    EXPECT_LT(calls["pread64"], 1200 + 10);
    EXPECT_LT(calls["lseek"], 5);
    EXPECT_LT(calls["read"], 100); // start-up reads, none per random read
    EXPECT_EQ(calls.count("clock_nanosleep") + calls.count("nanosleep"), 0u);
    EXPECT_NE(out.out.find("\nCheck 0 load total 0.000000"), std::string::npos);
}

// Think times and load factors printed by a run of the read forms, and the two figures of
// its last line.
struct draws {
    std::vector<std::string> thinks, loads;
    std::string check, load_total;
};

draws draws_of(const std::string& out)
{
    draws d;
    for (const std::string& line : split_lines(out)) {
        std::vector<printed_field> f;
        if (prints_lines(line, "%5d%5d %9s think %6d response %8.3f secs. load factor %6.3f", {TIME9}, &f)) {
            d.thinks.push_back(f[3].unpadded());
            d.loads.push_back(f[5].unpadded());
        }
    }
    std::vector<printed_field> end;
    EXPECT_TRUE(ends_with_lines(out, "\nCheck %d load total %f", {}, &end)) << out;
    if (end.size() == 2) {
        d.check = end[0].text;
        d.load_total = end[1].text;
    }
    return d;
}

TEST_F(SkellionRun, SameUserNumberDrawsTheSameThinkTimesAndLoads)
{
    make_data_file();
    // One I/O per transaction: the variable load keeps it at one read, so forms R and Y make
    // the same draws.
    draws first = draws_of(run({"Y", "data", "3", "12", "log.txt", "1", "2"}).out);
    draws again = draws_of(run({"Y", "data", "3", "12", "log.txt", "1", "2"}).out);
    draws plain = draws_of(run({"R", "data", "3", "12", "log.txt", "1", "2"}).out);
    draws other = draws_of(run({"Y", "data", "4", "12", "log.txt", "1", "2"}).out);
    ASSERT_EQ(first.thinks.size(), 12u);
    EXPECT_EQ(again.thinks, first.thinks);
    EXPECT_EQ(again.loads, first.loads);
    EXPECT_EQ(again.check, first.check);
    EXPECT_EQ(again.load_total, first.load_total);
    // The load value is drawn in every form, so form R sleeps the same think times.
    EXPECT_EQ(plain.thinks, first.thinks);
    EXPECT_EQ(plain.loads, std::vector<std::string>(12, "0.000"));
    EXPECT_EQ(plain.check, "0");
    EXPECT_EQ(plain.load_total, "0.000000");
    EXPECT_NE(other.loads, first.loads);
    for (const std::string& think : first.thinks) {
        EXPECT_LE(std::stoi(think), 4); // 0 to twice the think time
    }
    double sum = 0;
    for (const std::string& load : first.loads) {
        sum += std::stod(load);
    }
    EXPECT_NEAR(std::stod(first.load_total), sum, 0.006);
}

TEST_F(SkellionRun, TimeSeedAddsTheStartSecondsModulo10000)
{
    make_data_file();
    std::time_t before = std::time(nullptr);
    batch_result out = run({"X", "data", "11", "1", "log.txt", "1", "0"});
    std::time_t after = std::time(nullptr);
    std::vector<printed_field> seed;
    ASSERT_TRUE(finds_format(out.out, "    Random number seed %d\n", {}, &seed));
    long added = static_cast<long>(seed[0].integer()) - 11;
    bool within = false;
    for (std::time_t t = before; t <= after; ++t) {
        within = within || added == static_cast<long>(t % 10000);
    }
    EXPECT_TRUE(within) << added;
    EXPECT_NE(file("log.txt").find("    Random number seed " + seed[0].text + "\n\n"), std::string::npos);
}

TEST_F(SkellionRun, ProcessorLoadAndExtraMemoryLeaveTheirCheck)
{
    make_data_file();
    struct {
        std::vector<std::string> words;
        const char* kilobytes; // "" without extra memory
        const char* check;
    } cases[] = {
        {{"R", "data", "9", "3", "log.txt", "1", "0"}, "", "0"},
        {{"R", "data", "9", "3", "log.txt", "1", "0", "0"}, "1", "765"},       // 1 KB, no load: 3 x 255
        {{"R", "data", "9", "3", "log.txt", "1", "0", "2", "0"}, "2", "1533"}, // 3 x 511
        {{"Z", "data", "9", "3", "log.txt", "1", "0", "2", "1"}, "2", "511"},  // reset by each load
        {{"Y", "data", "9", "3", "log.txt", "1", "0", "1", "3"}, "1", "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + " KM " + c.kilobytes);
        std::remove((directory_ + "/log.txt").c_str());
        batch_result out = run(c.words);
        EXPECT_TRUE(ends_with_lines(out.out, "Check " + std::string(c.check) + " load total %f"));
        const std::string memory_line =
            std::string("%6d %9s start/allocate memory %8.3f secs. ") + c.kilobytes + " Kbytes";
        bool with_memory = *c.kilobytes != '\0';
        EXPECT_EQ(static_cast<bool>(finds_format(
                      out.out, "Version 1 %s\n\n" + memory_line + "\n\n    User 9,", {DATE, TIME9})),
                  with_memory);
        EXPECT_EQ(static_cast<bool>(
                      finds_format(file("log.txt"), "\n\n\n" + memory_line + "\n\n    User 9,", {TIME9})),
                  with_memory);
    }
}

TEST_F(SkellionRun, TwoLogsTakeTheHeadAndTheTransactionsApart)
{
    batch_result write = run({"W", "data", "1", "16", "2logs"});
    EXPECT_NE(write.out.find("\nCheck 0 load total 0.000000"), std::string::npos);
    EXPECT_NE(file("Multi1.txt").find("    data written 1 Mbytes, 256 records of 4096 bytes \n\n"),
              std::string::npos);
    ASSERT_TRUE(file_exists(directory_ + "/Multi2.txt"));
    EXPECT_EQ(file("Multi2.txt"), "");

    std::string head = file("Multi1.txt");
    batch_result read = run({"R", "data", "5", "3", "2logs", "1", "0"});
    EXPECT_NE(read.out.find("    data, 1 MB, 255 records, log Multi1.txt, 0 CP load\n"), std::string::npos);
    EXPECT_TRUE(prints_lines(file("Multi1.txt").substr(head.size()),
                             std::string(LOG_HEAD) +
                                 "    User 5, 3 transactions, 1 I/O/transaction, 0 think secs\n"
                                 "    Read data, 1 MB, 255 records, 0 CP load\n"
                                 "    Random number seed 5\n\n"
                                 "    See transaction results in file Multi2.txt\n\n",
                             {DATE}));
    EXPECT_TRUE(prints_lines(file("Multi2.txt"),
                             "     5 %9s think      0 response %8.3f secs. load  0.000\n"
                             "     5 %9s think      0 response %8.3f secs. load  0.000\n"
                             "     5 %9s think      0 response %8.3f secs. load  0.000\n",
                             {TIME9, TIME9, TIME9}));
}

TEST_F(SkellionRun, TwoCopiesAppendWholeLinesInRunsToOneLog)
{
    make_data_file();
    // 85 transactions: each copy writes its head with its first 40 lines, then 40, then 5.
    batch_result outs[2];
    std::thread copies[2];
    for (int user = 1; user <= 2; ++user) {
        copies[user - 1] = std::thread([this, user, &outs] {
            outs[user - 1] = run({"R", "data", std::to_string(user), "85", "shared.txt", "2", "1"});
        });
    }
    for (auto& copy : copies) {
        copy.join();
    }
    std::map<int, int> lines_of_user;
    std::map<int, int> runs_of_user;
    int previous_user = 0;
    int heads = 0;
    for (const std::string& line : split_lines(file("shared.txt"))) {
        std::vector<printed_field> figures;
        if (prints_lines(line, LOG_TRANSACTION, {TIME9}, &figures)) {
            int user = static_cast<int>(figures[0].integer());
            ++lines_of_user[user];
            if (user != previous_user) {
                ++runs_of_user[user];
            }
            previous_user = user;
            continue;
        }
        previous_user = 0; // a head line ends a run
        heads += line.find("Disk test WOBL") != std::string::npos;
        EXPECT_TRUE(line.empty() || line[0] == ' ') << "a broken line: " << line;
    }
    EXPECT_EQ(heads, 2);
    for (int user = 1; user <= 2; ++user) {
        EXPECT_EQ(lines_of_user[user], 85) << "user " << user;
        EXPECT_LE(runs_of_user[user], 3) << "user " << user;
        EXPECT_NE(outs[user - 1].out.find("\nCheck 0 load total 0.000000"), std::string::npos);
    }
}

TEST_F(SkellionRun, UsageWaitsForAKey)
{
    run_options options = in_batch();
    options.close_stdin = false;
    terminal_session session({quick_program_path("skellion"), "write", "data", "1", "16", "log.txt"},
                             options);
    ASSERT_TRUE(session.wait_for(USAGE));
    ASSERT_TRUE(session.wait_for_key_pause());
    EXPECT_TRUE(session.running());
    ASSERT_TRUE(session.press_key("u"));
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_TRUE(prints_lines(session.screen(), std::string(BANNER) + USAGE, {"OS/2 Version 1", DATE}));
    EXPECT_TRUE(files().empty());
}

TEST_F(SkellionRun, CommandLinesThatDoNotFitPrintTheUsageOnly)
{
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"Q", "data"},
        {"E"},
        {"W", "data", "1", "16"},
        {"R", "data", "1", "1", "log.txt"},
        {"Z", "data", "1", "1", "log.txt", "1"},
        {"W", std::string(80, 'd'), "1", "16", "log.txt"},
    };
    for (const auto& words : lines) {
        batch_result out = run(words);
        EXPECT_TRUE(prints_lines(out.out, std::string(BANNER) + USAGE, {"OS/2 Version 1", DATE}))
            << (words.empty() ? "(none)" : words[0]);
        EXPECT_EQ(out.exit_status, 0);
    }
    EXPECT_TRUE(files().empty());
}

TEST_F(SkellionRun, EraseRemovesTheDataFileAndSaysWhenItCannot)
{
    make_data_file();
    write_file(path("keep"), "x");
    std::filesystem::create_directory(path("folder"));
    std::filesystem::create_directory(path("locked"));
    write_file(path("locked/data"), "x");
    chmod(path("locked").c_str(), 0555);
    struct {
        std::vector<std::string> words;
        bool unprivileged;
        std::string said; // "" for silence
        int status;
    } cases[] = {
        {{"E", "data", "ignored"}, false, "", 0},
        {{"Erase", "nothere.dat"}, false, "", 0}, // as rm -f: a script may erase before it writes
        {{"E", "folder"}, false, "    Cannot erase file folder: not a regular file\n", 1},
        {{"E", "locked/data"}, true, "    Cannot erase file locked/data: Permission denied\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[1]);
        std::vector<std::string> argv = c.words;
        argv.insert(argv.begin(), quick_program_path("skellion"));
        run_options options = in_batch();
        options.unprivileged = c.unprivileged;
        batch_result out = run_batch(argv, options);
        // Erase never waits for a key, not even after a refusal: scripts erase before they write.
        EXPECT_TRUE(prints_lines(out.out, std::string(BANNER) + c.said, {"OS/2 Version 1", DATE})) << out.out;
        EXPECT_EQ(out.exit_status, c.status);
    }
    chmod(path("locked").c_str(), 0755);
    std::vector<std::string> left = files();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "keep", "locked"}));
    EXPECT_TRUE(file_exists(path("locked/data")));
}

TEST_F(SkellionRun, FailuresEndAfterAKey)
{
    const std::string quick = quick_program_path("skellion");
    struct {
        const char* name;
        std::vector<std::string> argv;
        std::string message;
        std::vector<std::string> made; // the files the run leaves besides those it was given
    } cases[] = {
        {"log folder missing",
         {quick, "R", "data", "1", "1", "nodir/log.txt", "1", "0"},
         "    Cannot open results file \n\n",
         {}},
        {"second log is a folder",
         {quick, "R", "data", "1", "1", "2logs", "1", "0"},
         "    Cannot open second results file \n\n",
         {"Multi1.txt", "Multi2.txt"}},
        {"no data file",
         {quick, "R", "missing", "1", "1", "log.txt", "1", "0"},
         "    Cannot open file missing\n",
         {}},
        {"data folder missing",
         {quick, "W", "nodir/data", "1", "16", "log.txt"},
         "    Cannot open file 1\n",
         {}},
        // A file size limit of 512 KiB stops the records of 1 megabyte: the part written is
        // removed, and the line is in the log too.
        {"write cut short",
         {"/bin/sh", "-c", "ulimit -f 1024; trap '' XFSZ; exec \"$0\" W new.dat 1 16 log.txt", quick},
         "Cannot write data file new.dat: File too large\n",
         {}},
        // Refused data files are left as they were.
        {"data file is the log",
         {quick, "W", "log.txt", "1", "16", "log.txt"},
         "    Cannot use log.txt as data file: it is the log file log.txt\n",
         {}},
        {"data file is a link to the log",
         {quick, "R", "link", "1", "1", "log.txt", "1", "0"},
         "    Cannot use link as data file: it is the log file log.txt\n",
         {}},
        {"data file is the second log",
         {quick, "R", "Multi2.txt", "1", "1", "2logs", "1", "0"},
         "    Cannot use Multi2.txt as data file: it is the log file Multi2.txt\n",
         {"Multi1.txt", "Multi2.txt"}},
        {"data file is a folder",
         {quick, "R", "folder", "1", "1", "log.txt", "1", "0"},
         "    Cannot use folder as data file: not a regular file\n",
         {}},
        {"data file is a device",
         {quick, "W", "/dev/null", "1", "16", "log.txt"},
         "    Cannot use /dev/null as data file: not a regular file\n",
         {}},
        {"data file is empty",
         {quick, "Y", "empty", "1", "1", "log.txt", "1", "0"},
         "    Cannot use empty as data file: it holds no record\n",
         {}},
        {"more megabytes than the disk holds",
         {quick, "W", "huge", "2147483647", "16", "log.txt"},
         "    Cannot write 2147483647 Mbytes to file huge: %.2f Mbytes free\n",
         {}},
        {"no memory",
         {"/bin/sh", "-c", "ulimit -v 200000; exec \"$0\" R data 1 1 log.txt 1 0 1000000", quick},
         "    Cannot allocate 1000000 Kbytes memory \n\n",
         {}},
    };
    const std::string old_log = "an earlier run's log\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer cannot start under a small address-space limit.
        if (c.message.find("allocate") != std::string::npos) {
            continue;
        }
#endif
        renew_directory();
        make_data_file();
        write_file(path("log.txt"), old_log);
        std::filesystem::create_symlink("log.txt", path("link"));
        std::filesystem::create_directory(path("folder"));
        write_file(path("empty"), "");
        if (c.message.find("second results") != std::string::npos) {
            std::filesystem::create_directory(path("Multi2.txt"));
        }
        run_options options = in_batch();
        options.close_stdin = false;
        terminal_session session(c.argv, options);
        ASSERT_TRUE(session.wait_for(FAILURE_END));
        ASSERT_TRUE(session.wait_for_key_pause());
        std::string expected = c.message + FAILURE_END;
        EXPECT_TRUE(ends_with_lines(session.screen(), expected)) << session.screen();
        EXPECT_TRUE(session.running());
        // The part-written file is gone before the pause, not after the key.
        std::vector<std::string> left = files();
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected_left = {"data", "empty", "folder", "link", "log.txt"};
        expected_left.insert(expected_left.end(), c.made.begin(), c.made.end());
        std::sort(expected_left.begin(), expected_left.end());
        EXPECT_EQ(left, expected_left);
        ASSERT_TRUE(session.press_key("k"));
        EXPECT_EQ(session.wait_exit(), 1);
        EXPECT_EQ(session.screen().find("Check"), std::string::npos);
        EXPECT_EQ(file("data").size(), ONE_MEGABYTE_FILE);
        EXPECT_EQ(file("empty"), "");
        std::string log = file("log.txt");
        EXPECT_EQ(log.substr(0, old_log.size()), old_log);
        EXPECT_EQ(log.find("Cannot write data file new.dat: File too large\n") != std::string::npos,
                  c.message.find("Cannot write data file") == 0);
    }
}

// The cases of a full disk: a small file system of their own at disk/.
class SkellionOnASmallDisk : public SkellionRun
{
  protected:
    SkellionOnASmallDisk()
    {
        uses_disk_ = true;
        disk_size_ = "256k";
    }
};

// The log meets a full disk or a file-size limit in the middle of the transactions: it keeps
// whole records only (the head and runs of 40 lines), the run says so and ends like every
// other failure, after its key pause, with status 1.
struct full_log {
    const char* name;
    bool full_disk; // else a file-size limit of the same room
    const char* reason;
};

class SkellionFullLog : public SkellionRun, public ::testing::WithParamInterface<full_log>
{
  protected:
    SkellionFullLog()
    {
        uses_disk_ = GetParam().full_disk;
        disk_size_ = "64k";
    }
};

TEST_P(SkellionFullLog, KeepsWholeRecords)
{
    const full_log& c = GetParam();
    make_data_file();
    // Three pages of room: the head with a few runs of 40 lines fits, 1000 lines do not.
    constexpr long long ROOM = 3 * 4096;
    run_options options = in_directory();
    std::string log = "log.txt";
    if (c.full_disk) {
        write_file(path("disk/fill"), std::string(64 * 1024 - ROOM, 'f'));
        log = "disk/log.txt";
    } else {
        options.file_size_limit = ROOM;
    }
    terminal_session session({quick_program_path("skellion"), "R", "data", "3", "1000", log, "1", "0"},
                             options);
    std::string expected = "Cannot write results file " + log + ": " + c.reason + "\n" + FAILURE_END;
    ASSERT_TRUE(session.wait_for(FAILURE_END));
    ASSERT_TRUE(session.wait_for_key_pause());
    EXPECT_TRUE(ends_with_lines(session.screen(), expected)) << session.screen();
    ASSERT_TRUE(session.press_key("k"));
    EXPECT_EQ(session.wait_exit(), 1);
    EXPECT_EQ(session.screen().find("Check"), std::string::npos);

    std::string text = file(log);
    int lines = 0;
    for (const std::string& line : split_lines(text)) {
        lines += bool(prints_lines(line, LOG_TRANSACTION, {TIME9}));
    }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(lines % 40, 0) << lines;
    std::string lines_of_log;
    for (int i = 0; i < lines; ++i) {
        lines_of_log += "     3 %9s think      0 response %8.3f secs. load  0.000\n";
    }
    EXPECT_TRUE(prints_lines(text,
                             std::string(LOG_HEAD) +
                                 "    User 3, 1000 transactions, 1 I/O/transaction, 0 think secs\n"
                                 "    Read data, 1 MB, 255 records, 0 CP load\n"
                                 "    Random number seed 3\n\n" +
                                 lines_of_log,
                             repeated(TIME9, lines, {DATE})))
        << text.substr(text.size() > 300 ? text.size() - 300 : 0);
}

INSTANTIATE_TEST_SUITE_P(LogThatMeetsAFullDisk, SkellionFullLog,
                         ::testing::Values(full_log{"FullDisk", true, "No space left on device"},
                                           full_log{"FileSizeLimit", false, "File too large"}),
                         [](const ::testing::TestParamInfo<full_log>& info) { return info.param.name; });

// A data write refused by a full disk: the part-written file is removed before the line goes
// to the log on the same disk, so the log holds it; nothing of the data file is left.
TEST_F(SkellionOnASmallDisk, DataWriteOnAFullDiskIsInTheLog)
{
    // An old sparse file of the name holds no room, but its length counts as room that
    // emptying it frees: the write starts, and meets the full disk.
    write_file(path("disk/data"), "");
    ASSERT_EQ(truncate(path("disk/data").c_str(), 2 * 1048576), 0);
    terminal_session session({quick_program_path("skellion"), "W", "disk/data", "1", "16", "disk/log.txt"},
                             in_directory());
    std::string line = "Cannot write data file disk/data: No space left on device\n";
    std::string expected = line + FAILURE_END;
    ASSERT_TRUE(session.wait_for(FAILURE_END));
    ASSERT_TRUE(session.wait_for_key_pause());
    EXPECT_TRUE(ends_with_lines(session.screen(), expected)) << session.screen();
    EXPECT_FALSE(file_exists(path("disk/data")));
    ASSERT_TRUE(session.press_key("k"));
    EXPECT_EQ(session.wait_exit(), 1);
    EXPECT_TRUE(prints_lines(file("disk/log.txt"), std::string(LOG_HEAD) + line, {DATE}));
}

} // namespace
