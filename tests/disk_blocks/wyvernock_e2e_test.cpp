// wyvernock end to end, each run in a fresh folder: a clean run, the prompts, later passes,
// damaged and short data, files that cannot be opened or written, a size the disk cannot
// hold, names taken by other runs, and bad input.
#include "disk_blocks_kernels.h"
#include "format_pattern.h"
#include "interrupt_sweep.h"
#include "program_runner.h"
#include "small_disk_test.h"
#include "stand_ins.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace
{

namespace fs = std::filesystem;

const std::string DATE = DATE_TEXT_PATTERN;
const std::string RULE(46, '#');
const std::string ERA = "             Program from another era\n\n";

// How every failure ends on the screen.
const std::string FAILURE_END = "\n    End of program - press any key to exit\n";

const char* const DAMAGE_REPORT = "\n             File no   Part  Pattern\n"
                                  " Data read         3       1      48\n"
                                  "\n  509 words hex value 55555555\n\n"
                                  "   word    5 was      55555554\n"
                                  "   word  100 was      55555554\n";

// The cases of a full disk (WyvernockFullDisk) have a small file system at disk/.
class Wyvernock : public small_disk_test
{
  protected:
    Wyvernock() { uses_disk_ = false; }
    run_options in_dir(const std::string& answers = "")
    {
        run_options options;
        options.directory = directory_;
        if (answers.empty()) {
            options.close_stdin = true;
        } else {
            options.stdin_path = directory_ + "/answers.in";
            write_file(options.stdin_path, answers);
        }
        return options;
    }

    // The one results file of the run, named D<hhmmss><suffix>.txt.
    std::string results_name(char suffix = 'q')
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            std::string name = entry.path().filename().string();
            if (std::regex_match(name, std::regex(std::string("D\\d{6}") + suffix + "\\.txt"))) {
                names.push_back(name);
            }
        }
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? "" : names[0];
    }

    std::vector<std::string> data_files_left()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            if (std::regex_match(entry.path().filename().string(), std::regex(R"(D\d{6}.\.tm[1-4])"))) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    }
};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The fragments of a format whose every %s prints a date.
std::vector<std::string> dates_for(const std::string& format)
{
    return std::vector<std::string>(static_cast<std::size_t>(occurrences(format, "%s")), DATE);
}

// The results file's line of a read pass, without its line end.
std::string pass_line(int pass)
{
    char number[8];
    std::snprintf(number, sizeof number, "%3d", pass);
    return std::string(" %8.2f seconds read pass ") + number + " at %8.2f MB/sec %s";
}

TEST_F(Wyvernock, CleanRunWritesReadsBackAndRemovesTheFiles)
{
    batch_result run = run_batch({program_path("wyvernock"), "1.33", "2", "q"}, in_dir());
    ASSERT_FALSE(run.timed_out);
    std::string name = results_name();
    EXPECT_TRUE(data_files_left().empty());
    const std::string job = name.substr(0, 8);
    const std::string results = "\n\n" + RULE +
                                "\n"
                                "Disk test vb22 in C++  Job " +
                                job +
                                "\n\n\n"
                                "    Disk Mbytes will use      1.3\n\n"
                                " %8.2f seconds for data generation and display\n\n"
                                "    File writing starting on %s\n\n"
                                "     4 files written each 335872 bytes (data*1)\n\n"
                                " %8.2f seconds writing files at %8.2f MB/sec %s\n\n" +
                                pass_line(1) + "\n" + pass_line(2) +
                                "\n\n"
                                "    Finished Files Erased on %s\n\n";
    EXPECT_TRUE(prints_lines(file(name), results, dates_for(results)));
    EXPECT_TRUE(begins_with_lines(run.out,
                                  " VB22 C++ Disk Test %s\n  Job " + job +
                                      "\n\n         Based on HAVB22 a KVB Acceptance Trials\n" + ERA,
                                  {DATE}));
    EXPECT_TRUE(finds_format(run.out,
                             "\n     4 Data files closed each 335872 bytes (data*1) \n     %s\n"
                             " %8.2f seconds for writing files at %8.2f Mbytes/second\n\n",
                             {DATE}));
    for (const char* pass : {"   1 of    2", "   2 of    2"}) {
        EXPECT_TRUE(finds_format(run.out,
                                 "\n     4 Data files closed %s\n %8.2f seconds for read pass " +
                                     std::string(pass) + " at %8.2f Mbytes/second\n\n",
                                 {DATE}));
    }
    EXPECT_TRUE(ends_with_lines(run.out, "    Files erased\n\n\n    End of program - results are in file " +
                                             name + "\n"));
    EXPECT_EQ(run.out.find("Erase files"), std::string::npos);
}

TEST_F(Wyvernock, PromptsFollowTheMissingArguments)
{
    const std::string server = "    Enter server computer name: ";
    const std::string client = "    Enter client computer name: ";
    const std::string size = "   File Size - Enter total Megabytes (minimum 1.33)  ";
    const std::string passes = "    Enter number of read passes               ";
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> dialogue;
    } cases[] = {
        {{}, {{server, "alpha"}, {client, "beta"}, {"   of read passes.", ""}, {size, "0.5"}, {passes, "1"}}},
        {{"1.33"}, {{passes, "1"}}},
        {{"1.33", "1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.args.size()) + " arguments");
        std::string run_dir = make_temp_directory();
        run_options options;
        options.directory = run_dir;
        std::vector<std::string> argv = {program_path("wyvernock")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        terminal_session session(argv, options);
        for (const auto& [prompt, answer] : c.dialogue) {
            ASSERT_TRUE(session.wait_for(prompt)) << prompt << "\n" << session.screen();
            if (!answer.empty()) {
                session.send_line(answer);
            }
        }
        // The real program writes and reads its files: allow for a loaded machine.
        ASSERT_TRUE(session.wait_for("End of program - results are in file", 60000)) << session.screen();
        EXPECT_EQ(session.wait_exit(60000), 0);
        std::string screen = session.screen();
        EXPECT_NE(screen.find("\n    Disk Mbytes will use      1.3\n"), std::string::npos);
        for (const std::string& prompt : {server, client, size, passes}) {
            bool asked = false;
            for (const auto& step : c.dialogue) {
                asked = asked || step.first == prompt;
            }
            EXPECT_EQ(screen.find(prompt) != std::string::npos, asked) << prompt;
        }
        if (c.args.empty()) {
            std::string name;
            for (const auto& entry : fs::directory_iterator(run_dir)) {
                if (std::regex_match(entry.path().filename().string(), std::regex(R"(D\d{6}Z\.txt)"))) {
                    name = entry.path().string();
                }
            }
            EXPECT_TRUE(begins_with_lines(read_file(name),
                                          "\n\n" + RULE +
                                              "\nDisk test vb22 in C++  Job %s\n\n"
                                              "    Server  alpha\n    Client  beta\n\n\n"
                                              "    Disk Mbytes will use      1.3\n",
                                          {"D[0-9]{6}Z"}));
        }
        remove_tree(run_dir);
    }
}

TEST_F(Wyvernock, PassesAfterTheTenthAreSummed)
{
    const struct {
        const char* passes;
        std::string tail;       // results-file lines from pass 10 on
        std::size_t tail_lines; // as split_lines counts them
    } cases[] = {
        {"10", pass_line(10) + "\n\n    Finished Files Erased on %s\n\n", 4},
        {"12",
         pass_line(10) + "\n\n       2 more passes - total time given\n\n"
                         " %8.2f seconds       2.6 MB  at %8.2f MB/sec %s\n\n"
                         "    Finished Files Erased on %s\n\n",
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.passes) + " passes");
        TearDown();
        SetUp();
        batch_result run = run_batch({program_path("wyvernock"), "1.33", c.passes, "q"}, in_dir());
        const std::string results = file(results_name());
        ASSERT_EQ(split_lines(results).size(), 16 + 10 + c.tail_lines - 1);
        std::string first_nine;
        for (int pass = 1; pass <= 9; ++pass) {
            first_nine += pass_line(pass) + "\n";
        }
        EXPECT_TRUE(ends_with_lines(results, first_nine + c.tail, dates_for(first_nine + c.tail)));
        int passes = std::atoi(c.passes);
        char last[40];
        std::snprintf(last, sizeof last, "read pass %4d of %4d at", passes, passes);
        EXPECT_NE(run.out.find(last), std::string::npos);
    }
}

// The test build's block read flips bit 0 of words 5 and 100 of the block of repeat 1,
// pattern 48 in file 3 on every read: 7 a pass.
TEST_F(Wyvernock, DamagedWordsAreReportedAndTheAnswerDecidesTheFiles)
{
    const struct {
        const char* answers;
        bool kept;
    } cases[] = {{"n\n", true}, {"maybe\ny\n", false}};
    generate_bit_patterns();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        TearDown();
        SetUp();
        batch_result run = run_batch({FLIPPED_PROGRAM, "1.33", "2", "q"}, in_dir(c.answers));
        std::string results = file(results_name());
        EXPECT_EQ(occurrences(run.out, DAMAGE_REPORT), 2);
        EXPECT_EQ(occurrences(results, DAMAGE_REPORT), 2);
        EXPECT_TRUE(ends_with_lines(
            results, pass_line(2) + "\n\n    Files " + (c.kept ? "not " : "") + "erased \n", {DATE}));
        EXPECT_EQ(occurrences(run.out, "    Erase files y or n ? \n"), c.kept ? 1 : 2);
        EXPECT_EQ(results.find("Finished Files Erased"), std::string::npos);
        EXPECT_EQ(data_files_left().size(), c.kept ? 4u : 0u);
        if (!c.kept) {
            continue;
        }
        // The kept files as written: the header block, then per block file, repeat, pattern
        // number and 509 copies of the pattern, in little-endian words.
        std::string stem = directory_ + "/" + results_name().substr(0, 8);
        for (int m = 0; m < 4; ++m) {
            std::string bytes = read_file(stem + ".tm" + std::to_string(m + 1));
            ASSERT_EQ(bytes.size(), m == 0 ? 337920u : 335872u);
            std::vector<std::int32_t> words(bytes.size() / 4);
            std::memcpy(words.data(), bytes.data(), bytes.size());
            std::size_t at = 0;
            if (m == 0) {
                EXPECT_EQ(std::count(words.begin(), words.begin() + 512, 1), 512);
                at = 512;
            }
            for (int p = 1; p <= 164; ++p, at += 512) {
                ASSERT_EQ(words[at], m);
                ASSERT_EQ(words[at + 1], 1);
                ASSERT_EQ(words[at + 2], p);
                ASSERT_EQ(std::count(words.begin() + at + 3, words.begin() + at + 512, bit_patterns[p - 1]),
                          509)
                    << "file " << m + 1 << " pattern " << p;
            }
        }
    }
}

TEST_F(Wyvernock, AScoreAbove609EndsTheRun)
{
    const struct {
        const char* passes;
        bool stops; // 87 passes of 7 make 609, the 88th block takes it to 616
    } cases[] = {{"87", false}, {"88", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.passes) + " passes");
        TearDown();
        SetUp();
        batch_result run = run_batch({FLIPPED_PROGRAM, "1.33", c.passes, "q"}, in_dir("n\n"));
        std::string name = results_name();
        std::string results = read_file(directory_ + "/" + name);
        int passes = std::atoi(c.passes);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(occurrences(run.out, DAMAGE_REPORT), passes);
        std::string ending = std::string(DAMAGE_REPORT) + "\n    Too many errors - ending program\n\n";
        EXPECT_EQ(occurrences(run.out, ending), c.stops ? 1 : 0);
        EXPECT_EQ(occurrences(results, ending), c.stops ? 1 : 0);
        char last[40];
        std::snprintf(last, sizeof last, "read pass %4d of %4d", passes, passes);
        EXPECT_EQ(run.out.find(last) == std::string::npos, c.stops);
        EXPECT_TRUE(ends_with_lines(run.out, "    Erase files y or n ? \n\n    Files not erased \n\n"
                                             "    End of program - results are in file " +
                                                 name + "\n"));
        EXPECT_EQ(data_files_left().size(), 4u);
    }
}

// The names of the seconds from base + first to base + last, as D<hhmmss><suffix><extension>.
std::vector<std::string> names_of_seconds(std::time_t base, int first, int last,
                                          const std::string& suffix_and_extension)
{
    std::vector<std::string> names;
    for (int s = first; s <= last; ++s) {
        std::time_t t = base + s;
        std::tm local{};
        localtime_r(&t, &local);
        char name[32];
        std::strftime(name, sizeof name, "D%H%M%S", &local);
        names.push_back(name + suffix_and_extension);
    }
    return names;
}

// A folder where data files cannot be created, but results files can be appended to.
TEST_F(Wyvernock, DataFileThatCannotBeCreated)
{
    for (const auto& name : names_of_seconds(std::time(nullptr), -1, 30, "q.txt")) {
        write_file(path(name), "");
        chmod(path(name).c_str(), 0666);
    }
    chmod(directory_.c_str(), 0555);
    run_options options = in_dir();
    options.unprivileged = true;
    batch_result run = run_batch({program_path("wyvernock"), "1.33", "1", "q"}, options);
    chmod(directory_.c_str(), 0755);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(ends_with_lines(run.out, ERA + "Cannot open file 1\n" + FAILURE_END));
    int written = 0;
    for (const auto& name : files()) {
        std::string results = file(name);
        if (!results.empty()) {
            ++written;
            EXPECT_TRUE(prints_lines(results, "\n\n" + RULE + "\nDisk test vb22 in C++  Job " +
                                                  name.substr(0, 8) + "\n\nCannot open file 1\n"));
        }
    }
    EXPECT_EQ(written, 1);
}

// Files of another run (or a folder) in the place of data files or of the results file: the
// run takes the names of the next free second, and leaves the other files as they were.
TEST_F(Wyvernock, NamesTakenByOtherRunsAreLeftAlone)
{
    const char* const taken_files[] = {"q.tm1", "q.tm3", "q.tm4", "q.txt"};
    for (const char* taken : taken_files) {
        SCOPED_TRACE(taken);
        renew_directory();
        std::time_t before = std::time(nullptr);
        std::vector<std::string> taken_names = names_of_seconds(before, -1, 10, taken);
        for (const auto& name : taken_names) {
            write_file(path(name), "another run's data");
        }
        fs::create_directory(path(names_of_seconds(before, 11, 11, taken)[0]));
        std::string first_free = names_of_seconds(before, 12, 12, "q")[0];
        batch_result run = run_batch({program_path("wyvernock"), "1.33", "1", "q"}, in_dir());
        bool started_in_window = std::time(nullptr) <= before + 10;
        EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
        std::vector<printed_field> job;
        ASSERT_TRUE(finds_format(run.out, "  Job %s\n", {"D[0-9]{6}q"}, &job));
        std::string name = job[0].text + ".txt";
        if (started_in_window) {
            EXPECT_EQ(name, first_free + ".txt");
        }
        EXPECT_NE(run.out.find("  Job " + name.substr(0, 8) + "\n"), std::string::npos);
        // The run's whole record in its own file.
        EXPECT_TRUE(begins_with_lines(file(name), "\n\n" + RULE + "\nDisk test vb22 in C++  Job %s\n",
                                      {text_pattern(job[0].text)}));
        EXPECT_TRUE(ends_with_lines(file(name), "    Finished Files Erased on %s\n\n", {DATE}));
        for (const auto& taken_name : taken_names) {
            EXPECT_EQ(file(taken_name), "another run's data") << taken_name;
        }
        // Nothing else: no data files given back left behind, no other results file.
        EXPECT_EQ(files().size(), taken_names.size() + 2);
    }
}

// The data files and the results file are claimed before the questions; Ctrl+C at a question
// leaves none of them behind.
TEST_F(Wyvernock, AnInterruptAtAQuestionRemovesTheClaimedFiles)
{
    run_options options;
    options.directory = directory_;
    terminal_session session({program_path("wyvernock")}, options);
    ASSERT_TRUE(session.wait_for("    Enter server computer name: ")) << session.screen();
    EXPECT_EQ(data_files_left().size(), 4u);
    session.signal_foreground(SIGINT);
    EXPECT_EQ(session.wait_exit(), -1);
    EXPECT_TRUE(data_files_left().empty());
    EXPECT_TRUE(files().empty()) << "the claimed results file, which got no record, was left";
}

// What another program puts at a data file's name while the run waits at its question is not
// the run's: the write refuses it, and neither that failure nor Ctrl+C removes it, while the
// run's other three files go. The interrupted run's results file, which got no record, goes too.
TEST_F(Wyvernock, WhatStandsAtADataFileNameIsLeftAlone)
{
    const stand_in_run run = {{program_path("wyvernock"), "1.33"},
                              "    Enter number of read passes               ",
                              "  Job %s\n",
                              "D[0-9]{6}Z",
                              ".tm2",
                              "Cannot open file 2\n" + FAILURE_END};
    run_with_every_stand_in(
        run, [this] { return fresh_directory(); },
        [this](const std::string& job, bool interrupted) {
            if (interrupted) {
                EXPECT_FALSE(file_exists(path(job + ".txt")));
            } else {
                EXPECT_TRUE(ends_with_lines(file(job + ".txt"), "Cannot open file 2\n"));
            }
            for (const char* extension : {".tm1", ".tm3", ".tm4"}) {
                EXPECT_FALSE(file_exists(path(job + extension))) << extension;
            }
        });
}

// Ctrl+C at any moment of a clean run, from its claim to its end: neither a data file nor an
// empty results file is left behind.
TEST_F(Wyvernock, InterruptsAtAnyMomentLeaveNoEmptyFiles)
{
    expect_interrupts_leave_no_empty_files({program_path("wyvernock"), "8", "3"},
                                           [this] { return fresh_directory(); });
}

// Once a pass has found damage, the files are the evidence: an ending signal in a later pass
// (the build hangs in its second pass) leaves all four, and the screen said they are kept.
TEST_F(Wyvernock, AnEndingSignalAfterDamageKeepsTheFiles)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        renew_directory();
        run_options options;
        options.directory = directory_;
        terminal_session session({STALLED_PROGRAM, "1.33", "2", "q"}, options);
        ASSERT_TRUE(
            session.wait_for(std::string(DAMAGE_REPORT) + "    Data files kept: errors found\n", 60000))
            << session.screen();
        session.signal_foreground(signal_number);
        EXPECT_EQ(session.wait_exit(), -1);
        // Whole, as written: the signal may land in the first pass or in the second.
        std::vector<std::string> kept = data_files_left();
        std::sort(kept.begin(), kept.end());
        ASSERT_EQ(kept.size(), 4u);
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(fs::file_size(kept[m]), m == 0 ? 337920u : 335872u) << kept[m];
        }
    }
}

// A second copy started while the first waits at its last question (its data files claimed):
// each has its own job name, data files and results file, and the first reads its data back
// clean.
TEST_F(Wyvernock, TwoCopiesAtOnce)
{
    run_options options;
    options.directory = directory_;
    terminal_session first({program_path("wyvernock"), "1.33"}, options);
    ASSERT_TRUE(first.wait_for("    Enter number of read passes               ")) << first.screen();
    batch_result second = run_batch({program_path("wyvernock"), "1.33", "1"}, in_dir());
    EXPECT_EQ(second.exit_status, 0);
    first.send_line("2");
    ASSERT_TRUE(first.wait_for("End of program - results are in file", 60000)) << first.screen();
    EXPECT_EQ(first.wait_exit(60000), 0);

    std::string first_screen = first.screen();
    std::vector<printed_field> jobs;
    ASSERT_TRUE(finds_format(first_screen, "  Job %s\n", {"D[0-9]{6}Z"}, &jobs));
    ASSERT_TRUE(finds_format(second.out, "  Job %s\n", {"D[0-9]{6}Z"}, &jobs));
    std::string first_job = jobs[0].text;
    std::string second_job = jobs[1].text;
    EXPECT_NE(first_job, second_job);
    for (const auto& [name, passes] : {std::pair{first_job, 2}, std::pair{second_job, 1}}) {
        std::string text = file(name + ".txt");
        EXPECT_EQ(occurrences(text, "Disk test vb22"), 1) << name;
        EXPECT_EQ(occurrences(text, "seconds read pass"), passes) << name;
        EXPECT_TRUE(ends_with_lines(text, "    Finished Files Erased on %s\n\n", {DATE})) << name;
    }
    EXPECT_EQ(first_screen.find("Data read"), std::string::npos);
    EXPECT_TRUE(data_files_left().empty());
}

TEST_F(Wyvernock, FolderThatCannotBeWritten)
{
    chmod(directory_.c_str(), 0555);
    run_options options = in_dir();
    options.unprivileged = true;
    batch_result run = run_batch({program_path("wyvernock"), "1.33", "1", "q"}, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_TRUE(ends_with_lines(run.out, ERA + "      Cannot open results file \n\n" + FAILURE_END));
    EXPECT_TRUE(fs::is_empty(directory_));
    chmod(directory_.c_str(), 0755);
}

// A file-size limit stands in for a full disk: the first write that fails ends the run,
// with no figure for the writing, and the data files go.
TEST_F(Wyvernock, AWriteThatFailsEndsTheRun)
{
    const struct {
        const char* what;
        const char* size;
        long long limit;
    } cases[] = {
        {"a block write fails", "2.63", 307200},
        {"the last block fails as the file is closed", "1.33", 337920 - 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renew_directory();
        run_options options = in_dir();
        options.file_size_limit = c.limit;
        batch_result run = run_batch({program_path("wyvernock"), c.size, "1", "q"}, options);
        EXPECT_EQ(run.exit_status, 1);
        std::string name = results_name();
        std::string failure = "Cannot write data file " + name.substr(0, 8) + ".tm1: File too large\n";
        EXPECT_EQ(run.err, failure);
        EXPECT_TRUE(ends_with_lines(file(name), "    File writing starting on %s\n" + failure, {DATE}));
        EXPECT_TRUE(
            ends_with_lines(run.out, "\n %8.2f seconds for data generation and display\n\n" + FAILURE_END));
        EXPECT_TRUE(data_files_left().empty());
    }
}

// A disk that fills up after the space check: a small file system of its own, filled by another
// file while the run waits at its last question. When the data cannot be written, the failure
// is recorded in the results file, which has the room the data took once the data files are
// gone. When the data fits to the last page but its record does not, the results file
// refuses the record, which goes in once the data files are removed. Either way the run ends
// as every failure does.
struct full_disk_case {
    const char* name;
    long long room; // left for the run, in pages of the file system
    bool data_fails;
};

class WyvernockFullDisk : public Wyvernock, public ::testing::WithParamInterface<full_disk_case>
{
  protected:
    WyvernockFullDisk()
    {
        uses_disk_ = true;
        disk_size_ = "2m";
    }
};

TEST_P(WyvernockFullDisk, EndsTheRunAsAFailure)
{
    const long long PAGE = 4096; // the file system's unit
    const full_disk_case& c = GetParam();
    const std::string disk = disk_;
    run_options options;
    options.directory = disk;
    terminal_session session({program_path("wyvernock"), "1.33"}, options);
    ASSERT_TRUE(session.wait_for("    Enter number of read passes               ")) << session.screen();
    struct statvfs space {
    };
    ASSERT_EQ(statvfs(disk.c_str(), &space), 0);
    long long free_bytes = static_cast<long long>(space.f_bavail) * static_cast<long long>(space.f_frsize);
    ASSERT_GT(free_bytes, c.room * PAGE);
    write_file(disk + "/other", std::string(static_cast<std::size_t>(free_bytes - c.room * PAGE), 'x'));
    session.send_line("1");
    ASSERT_TRUE(session.wait_for(FAILURE_END)) << session.screen();
    EXPECT_TRUE(session.press_key());
    EXPECT_EQ(session.wait_exit(), 1);

    std::vector<printed_field> jobs;
    std::string screen = session.screen();
    ASSERT_TRUE(finds_format(screen, "  Job %s\n", {"D[0-9]{6}Z"}, &jobs));
    const std::string job = jobs[0].text;
    std::string results = read_file(disk + "/" + job + ".txt");
    if (c.data_fails) {
        std::string failure = "Cannot write data file " + job + ".tm1: No space left on device\n";
        EXPECT_TRUE(ends_with_lines(screen, failure + FAILURE_END)) << screen;
        EXPECT_TRUE(ends_with_lines(results, "    File writing starting on %s\n" + failure, {DATE}))
            << results;
    } else {
        std::string failure = "Cannot write results file " + job + ".txt: No space left on device\n";
        EXPECT_TRUE(ends_with_lines(screen, failure + FAILURE_END)) << screen;
        // Refused while the run's data filled the disk, the record goes in whole once the
        // data files are gone.
        EXPECT_TRUE(ends_with_lines(results, " %8.2f seconds writing files at %8.2f MB/sec %s\n\n", {DATE}))
            << results;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{job + ".txt", "other"}));
}

INSTANTIATE_TEST_SUITE_P(AFullDisk, WyvernockFullDisk,
                         ::testing::Values(full_disk_case{"TheData", 16, true},
                                           // file 1 holds the header block too
                                           full_disk_case{"TheRecord", 83 + 3 * 82, false}),
                         [](const ::testing::TestParamInfo<full_disk_case>& info) {
                             return info.param.name;
                         });

// A size that needs more than the free space is refused before anything is written.
TEST_F(Wyvernock, ASizeTheDiskCannotHoldIsRefused)
{
    const struct {
        std::vector<std::string> args;
        std::string answers;
    } cases[] = {
        {{"1e30", "1", "q"}, ""},
        {{"99999999"}, "1\n"},
        {{}, "server\nclient\n" + std::string(300, '9') + "\n1\n"},
    };
    const std::string refusal = "    Disk Mbytes will use %8.1f\n\n"
                                "    Not enough disk space - %.1f Mbytes needed, %.1f Mbytes free\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "answer" : c.args[0]);
        renew_directory();
        run_options options = in_dir(c.answers);
        options.file_size_limit = 4 << 20; // should the refusal fail, the run stops soon
        std::vector<std::string> argv = {program_path("wyvernock")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        batch_result run = run_batch(argv, options);
        EXPECT_EQ(run.exit_status, 1);
        std::vector<printed_field> figures;
        ASSERT_TRUE(ends_with_lines(run.out, refusal + FAILURE_END, {}, &figures)) << run.out;
        EXPECT_GE(figures[1].number(), figures[0].number());
        EXPECT_GT(figures[1].number(), figures[2].number());
        EXPECT_EQ(run.out.find("Enter number of read passes"), std::string::npos);
        std::string name = results_name(c.args.size() > 2 ? 'q' : 'Z');
        EXPECT_TRUE(ends_with_lines(file(name), refusal));
        EXPECT_TRUE(data_files_left().empty());
    }
}

// Blocks cut short (a build whose read sees the last block of file 4 missing and that of
// file 2 cut by 512 bytes) are reported as short, and the two cost more than 609.
TEST_F(Wyvernock, ShortBlocksAreReportedAsShort)
{
    batch_result run = run_batch({CUT_PROGRAM, "1.33", "2", "q"}, in_dir("n\n"));
    EXPECT_EQ(run.exit_status, 0);
    const std::string first = "\n             File no   Part  Pattern\n"
                              " Should be         4       1     164\n"
                              "\n 509 words hex value ffff0000\n\n"
                              "   block short - 0 of 2048 bytes read\n";
    const std::string second = "\n             File no   Part  Pattern\n"
                               " Data read         2       1     164\n"
                               " Should be         2       1     164\n"
                               "\n 509 words hex value ffff0000\n\n"
                               "   block short - 1536 of 2048 bytes read\n"
                               "\n    Too many errors - ending program\n\n";
    std::string name = results_name();
    std::string results = file(name);
    EXPECT_NE(results.find(" seconds writing files at"), std::string::npos);
    std::string ending = first + second + "\n    Files not erased \n";
    EXPECT_EQ(results.substr(results.size() - std::min(results.size(), ending.size())), ending);
    // The screen says the files are kept as soon as the first damage is found.
    EXPECT_EQ(occurrences(run.out, first + "    Data files kept: errors found\n" + second), 1);
    EXPECT_EQ(run.out.find("read pass"), std::string::npos);
    EXPECT_EQ(data_files_left().size(), 4u);
}

TEST_F(Wyvernock, InputThatIsNotANumber)
{
    batch_result run = run_batch({program_path("wyvernock"), "abc", "x", "qrs"}, in_dir());
    std::string results = file(results_name('q'));
    EXPECT_NE(run.out.find("    Size is not a number - the minimum is used\n"
                           "    Read passes is not a number - 1 is used\n"),
              std::string::npos);
    EXPECT_NE(results.find("    Disk Mbytes will use      1.3\n"), std::string::npos);
    EXPECT_TRUE(finds_format(results, pass_line(1) + "\n\n    Finished Files Erased on ", {DATE}));
    EXPECT_NE(run.out.find("read pass    1 of    1"), std::string::npos);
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

// The timed spans of the writing and of each read pass begin before the four opens: seen by a
// tracer in a build whose clock readings are system calls, no clock reading lies between the
// open of a data file and the first block moved through it.
TEST_F(Wyvernock, TheOpensLieInsideTheTimedSpans)
{
    std::string strace = strace_path();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    // The leak checker of a sanitizer build cannot run under a tracer; nothing else changes.
    batch_result run = run_batch({strace, "-f", "-s", "0", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                                  "trace=openat,close,read,write,clock_gettime", "-o", path("trace.txt"),
                                  TRACED_PROGRAM, "1.33", "2", "q"},
                                 in_dir());
    if (run.exit_status != 0 || !file_exists(path("trace.txt"))) {
        GTEST_SKIP() << "strace cannot trace here: " << run.err;
    }
    static const std::regex clock_call(R"(clock_gettime\(CLOCK_MONOTONIC, )");
    static const std::regex open_call(
        R"re(openat\(AT_FDCWD, "D\d{6}q\.tm([1-4])", (O_[A-Z]+)[^)]*\)\s+= (\d+))re");
    static const std::regex close_call(R"(close\((\d+)\))");
    static const std::regex move_call(R"((?:read|write)\((\d+), )");
    struct opened {
        std::string file;
        std::string mode;
        bool clock_read = false; // since the open
        bool moved = false;      // a block has been written or read through it
    };
    std::map<int, opened> data_fds;
    std::map<std::string, int> spans; // by mode: opens followed by a block moved
    for (const std::string& line : split_lines(file("trace.txt"))) {
        std::smatch m;
        if (std::regex_search(line, m, clock_call)) {
            for (auto& [fd, data] : data_fds) {
                data.clock_read = true;
            }
        } else if (std::regex_search(line, m, open_call)) {
            data_fds[std::stoi(m[3])] = opened{m[1], m[2]};
        } else if (std::regex_search(line, m, close_call)) {
            data_fds.erase(std::stoi(m[1]));
        } else if (std::regex_search(line, m, move_call) && data_fds.count(std::stoi(m[1])) != 0) {
            opened& data = data_fds[std::stoi(m[1])];
            if (!data.moved) {
                data.moved = true;
                ++spans[data.mode];
                EXPECT_FALSE(data.clock_read) << "a clock reading between the open of file " << data.file
                                              << " and its first block (" << data.mode << ")";
            }
        }
    }
    EXPECT_EQ(spans["O_WRONLY"], 4);
    EXPECT_EQ(spans["O_RDONLY"], 8); // two passes
}

} // namespace
