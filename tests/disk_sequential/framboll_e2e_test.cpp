// framboll end to end (quick clock): a write and read-back run, the questions, the reading of
// an existing file, and the failures that end the program after a key.
#include "format_pattern.h"
#include "interrupt_sweep.h"
#include "program_runner.h"
#include "small_disk_test.h"
#include "stand_ins.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace
{

const std::string DATE = DATE_TEXT_PATTERN;
const std::string TIME = "[0-9]{2}:[0-9]{2}:[0-9]{2}";

const char* const BANNER = "\n\n KEPHAR C++ Disk Performance Test %s %s\n\n";
const char* const HEAD = "\n\n##############################################\n"
                         "    Disk test kephar in C++ OS/2 Version 1\n\n";
const char* const END = "\n    End of program - results are in file %s\n"
                        "    If you can see this close window in normal way\n";
const char* const FAILURE_END = "\n    End of program\n\n    Press any key to end\n";

int count_of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class FrambollRun : public temp_directory_test
{
  protected:
    // The job names of the seconds around now (two before, ten after), with suffix.
    static std::vector<std::string> job_names_around_now(char suffix)
    {
        std::vector<std::string> names;
        std::time_t now = std::time(nullptr);
        for (int s = -2; s <= 10; ++s) {
            std::time_t t = now + s;
            std::tm local{};
            localtime_r(&t, &local);
            char name[16];
            std::strftime(name, sizeof name, "J%H%M%S", &local);
            names.push_back(name + std::string(1, suffix));
        }
        return names;
    }

    // The one results file J<hhmmss><suffix>.txt, and its job name.
    std::string results(char suffix, std::string* job = nullptr) const
    {
        for (const std::string& name : files()) {
            if (std::regex_match(name, std::regex(std::string("J[0-9]{6}") + suffix + "\\.txt"))) {
                if (job != nullptr) {
                    *job = name.substr(0, 8);
                }
                return read_file(directory_ + "/" + name);
            }
        }
        return "(no results file)";
    }
};

TEST_F(FrambollRun, WritesReadsBackTwiceAndRemovesItsFile)
{
    batch_result run = run_batch({quick_program_path("framboll"), "4", "2", "q"}, in_batch());
    ASSERT_FALSE(run.timed_out);
    std::string job;
    std::string file = results('q', &job);
    EXPECT_TRUE(prints_lines(run.out,
                             std::string(BANNER) +
                                 "\n    Data File %s      4.0 Mbytes\n\n"
                                 "    Read Passes = 2\n\n"
                                 "\n    Data file closed 4194304 bytes (data*4) \n\n"
                                 " %8.2f seconds for writing file at  %8.2f Mbytes/second\n\n"
                                 " %8.2f seconds for read pass   1 at %8.2f Mbytes/second \n"
                                 " %8.2f seconds for read pass   2 at %8.2f Mbytes/second \n" +
                                 END,
                             {"OS/2 Version 1", DATE, job + "\\.tmp", job + "\\.txt"}));
    EXPECT_TRUE(prints_lines(file,
                             std::string(HEAD) + "    Job %s %s\n"
                                                 "  \n    Data File %s      4.0 Mbytes\n\n"
                                                 "\n    Files written 4194304 bytes (data*4)\n\n"
                                                 "  %8.2f seconds for writing file  at %8.2f MB/s %s\n"
                                                 "  %8.2f seconds for read pass   1 at %8.2f MB/s %s\n"
                                                 "  %8.2f seconds for read pass   2 at %8.2f MB/s %s\n",
                             {job, DATE, job + "\\.tmp", TIME, TIME, TIME}));
    EXPECT_EQ(files(), std::vector<std::string>{job + ".txt"}); // the data file is gone
}

TEST_F(FrambollRun, NoArgumentsAsksNamesSizeAndPassesInTurn)
{
    run_options options = in_batch();
    options.close_stdin = false;
    terminal_session run({quick_program_path("framboll")}, options);
    ASSERT_TRUE(run.wait_for("Z Enter server computer name: "));
    run.send_line("server box");
    ASSERT_TRUE(run.wait_for("Z Enter client computer name: "));
    run.send_line(std::string(100, 'c'));
    // Answers that are not a number, or below 1, bring the question back.
    for (const char* answer : {"x", "0", "1"}) {
        ASSERT_TRUE(run.wait_for("    File Size - Enter number of 1048576 repeats ")) << answer;
        run.send_line(answer);
    }
    ASSERT_TRUE(run.wait_for("\n    Data File J"));
    for (const char* answer : {"-1", "2 extra"}) {
        ASSERT_TRUE(run.wait_for("    Enter number of read passes               ")) << answer;
        run.send_line(answer);
    }
    ASSERT_TRUE(run.wait_for("    Read Passes = 2\n\n"));
    EXPECT_EQ(run.wait_exit(30000), 0);
    std::string job;
    std::string file = results('Z', &job);
    EXPECT_TRUE(prints_lines(file,
                             std::string(HEAD) + "    Server  server box\n"
                                                 "    Client  %s\n\n"
                                                 "    Job %s %s\n"
                                                 "  \n    Data File %s      1.0 Mbytes\n\n"
                                                 "\n    Files written 1048576 bytes (data*1)\n\n"
                                                 "  %8.2f seconds for writing file  at %8.2f MB/s %s\n"
                                                 "  %8.2f seconds for read pass   1 at %8.2f MB/s %s\n"
                                                 "  %8.2f seconds for read pass   2 at %8.2f MB/s %s\n",
                             {std::string(79, 'c'), job, DATE, job + "\\.tmp", TIME, TIME, TIME}));
}

TEST_F(FrambollRun, EndOfInputAtTheQuestionsTakesTheSmallestAnswers)
{
    batch_result run = run_batch({quick_program_path("framboll")}, in_batch());
    ASSERT_FALSE(run.timed_out);
    std::string job;
    std::string file = results('Z', &job);
    EXPECT_TRUE(prints_lines(run.out,
                             std::string(BANNER) +
                                 "    %s Enter server computer name:     %s Enter client computer name: \n"
                                 "    File Size - Enter number of 1048576 repeats \n"
                                 "\n    Data File %s      1.0 Mbytes\n\n"
                                 "    Enter number of read passes               \n"
                                 "    Read Passes = 1\n\n"
                                 "\n    Data file closed 1048576 bytes (data*1) \n\n"
                                 " %8.2f seconds for writing file at  %8.2f Mbytes/second\n\n"
                                 " %8.2f seconds for read pass   1 at %8.2f Mbytes/second \n" +
                                 END,
                             {"OS/2 Version 1", DATE, job, job, job + "\\.tmp", job + "\\.txt"}));
    EXPECT_EQ(file.find("    Server   \n    Client  \n\n    Job "), std::string(HEAD).size());
}

TEST_F(FrambollRun, ZeroRepeatsReadsAnExistingFileToItsEnd)
{
    write_file(directory_ + "/blocks.bin", std::string(150000, 'b'));
    batch_result run = run_batch({quick_program_path("framboll"), "0", "2", "r", "blocks.bin"}, in_batch());
    std::string job;
    std::string file = results('r', &job);
    EXPECT_TRUE(prints_lines(run.out,
                             std::string(BANNER) +
                                 "    Reading file blocks.bin\n\n"
                                 "    Read Passes = 2\n\n"
                                 " %8.2f seconds      0.2MB pass   1 at %8.2f Mbytes/second \n"
                                 " %8.2f seconds      0.2MB pass   2 at %8.2f Mbytes/second \n" +
                                 END,
                             {"OS/2 Version 1", DATE, job + "\\.txt"}));
    EXPECT_TRUE(prints_lines(file,
                             std::string(HEAD) + "    Reading file blocks.bin\n\n"
                                                 "    Job %s %s\n"
                                                 "  \n"
                                                 "  %8.2f seconds      0.2MB pass   1 at %8.2f MB/s %s\n"
                                                 "  %8.2f seconds      0.2MB pass   2 at %8.2f MB/s %s\n",
                             {job, DATE, TIME, TIME}));
    EXPECT_EQ(read_file(directory_ + "/blocks.bin").size(), 150000u); // read, not removed
}

// Every failure to open a file: its line, then "End of program", a key and status 1, and no
// data file left. A data folder that cannot be used is found where the write opens the
// file, after the results file has its heading, Job line and data file line, and the
// failure line goes there too.
TEST_F(FrambollRun, FailuresEndAfterAKey)
{
    const std::string quick = quick_program_path("framboll");
    const std::string p67(67, 'p');
    struct {
        const char* name;
        std::vector<std::string> argv;
        const char* read_only; // folder made read-only, or null
        std::string message;
        bool at_write;           // the data file fails where the write opens it
        std::string data_prefix; // of its name on the data file line
    } cases[] = {
        {"no file named Not defined",
         {quick, "0", "1"},
         nullptr,
         "    Cannot open file Not defined\n",
         false,
         ""},
        {"results file",
         {quick, "0", "1", "z", "/dev/null"},
         ".",
         "    Cannot open results file \n\n",
         false,
         ""},
        {"results file of a run that writes",
         {quick, "1", "1"},
         ".",
         "    Cannot open results file \n\n",
         false,
         ""},
        {"data folder read-only",
         {quick, "1", "1", "z", "ro/"},
         "ro",
         "    Cannot open file 1\n",
         true,
         "ro/"},
        {"data folder missing",
         {quick, "1", "1", "z", "nodir/"},
         nullptr,
         "    Cannot open file 1\n",
         true,
         "nodir/"},
        // The path is cut to its field and never created: it would name another file.
        {"prefix too long",
         {quick, "1", "1", "z", p67 + "q"},
         nullptr,
         "    Cannot open file 1\n",
         true,
         p67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew_directory();
        mkdir(path("ro").c_str(), 0755);
        run_options options = in_batch();
        options.close_stdin = false;
        if (c.read_only != nullptr) {
            chmod(path(c.read_only).c_str(), 0555);
            options.unprivileged = true;
        }
        terminal_session run(c.argv, options);
        ASSERT_TRUE(run.wait_for(c.message + FAILURE_END)) << run.screen();
        ASSERT_TRUE(run.wait_for_key_pause());
        EXPECT_TRUE(run.running());
        ASSERT_TRUE(run.press_key("k"));
        EXPECT_EQ(run.wait_exit(), 1);
        EXPECT_EQ(run.screen().find("seconds for"), std::string::npos);
        chmod(path("ro").c_str(), 0755);
        for (const std::string& folder : {std::string("."), std::string("ro")}) {
            for (const auto& entry : std::filesystem::directory_iterator(path(folder))) {
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path(); // no data file is left
            }
        }
        if (c.at_write) {
            std::string job;
            std::string file = results('z', &job);
            EXPECT_TRUE(prints_lines(file,
                                     std::string(HEAD) +
                                         "    Job %s %s\n"
                                         "  \n    Data File %s      1.0 Mbytes\n\n" +
                                         c.message,
                                     {job, DATE, c.data_prefix + job + "\\.tmp"}));
        }
    }
}

// A data file that cannot be written or read: the one line on the screen (standard error)
// and in the results file, the data file gone before the key pause, status 1, and no rate.
TEST_F(FrambollRun, FailedDataWriteOrReadIsRecordedAndEndsTheRun)
{
    const std::string quick = quick_program_path("framboll");
    struct {
        const char* name;
        std::vector<std::string> argv;
        long long file_size_limit;
        std::string line;                   // a format
        std::vector<std::string> fragments; // of its %s
    } cases[] = {
        // A file size limit stops the write after 1 MiB of the 4.
        {"file size limit",
         {quick, "4", "1", "z"},
         1048576,
         "Cannot write data file %s: File too large",
         {"J[0-9]{6}z\\.tmp"}},
        {"a folder to read", {quick, "0", "1", "z", "."}, -1, "Cannot read data file .: Is a directory", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew_directory();
        run_options options = in_directory();
        options.file_size_limit = c.file_size_limit;
        terminal_session run(c.argv, options);
        ASSERT_TRUE(run.wait_for(FAILURE_END));
        ASSERT_TRUE(run.wait_for_key_pause());
        for (const std::string& name : files()) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left at the key pause";
        }
        ASSERT_TRUE(run.press_key("k"));
        EXPECT_EQ(run.wait_exit(), 1);
        const std::string screen = run.screen();
        EXPECT_TRUE(ends_with_lines(screen, c.line + "\n" + FAILURE_END, c.fragments)) << screen;
        EXPECT_EQ(screen.find("seconds"), std::string::npos) << screen;
        std::string file = results('z');
        EXPECT_TRUE(ends_with_lines(file, c.line + "\n", c.fragments)) << file;
    }
}

// A size beyond the free space is refused before anything is written, with both figures.
TEST_F(FrambollRun, SizeBeyondTheFreeSpaceIsRefusedAtTheStart)
{
    struct statvfs info {
    };
    ASSERT_EQ(statvfs(directory_.c_str(), &info), 0);
    long long free_mib =
        static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize) / 1048576;
    for (long long size : {free_mib + 1024, 99999999999LL}) {
        SCOPED_TRACE(size);
        renew_directory();
        long long needed = size > 2147483647LL ? 2147483647LL : size;
        batch_result run =
            run_batch({quick_program_path("framboll"), std::to_string(size), "1", "z"}, in_batch());
        EXPECT_EQ(run.exit_status, 1);
        const std::string line =
            "    Not enough free space for %s: " + std::to_string(needed) + " MiB needed, %.2f MiB free\n";
        std::vector<printed_field> refusal;
        ASSERT_TRUE(ends_with_lines(run.out, line + FAILURE_END, {"J[0-9]{6}z\\.tmp"}, &refusal)) << run.out;
        EXPECT_NEAR(refusal[1].number(), free_mib, 512);
        EXPECT_TRUE(ends_with_lines(results('z'), line, {"J[0-9]{6}z\\.tmp"})) << results('z');
        EXPECT_EQ(files().size(), 1u); // the results file alone: no data was written
    }
}

// A second copy started in the same second as a first: the first copy's files, here made
// beforehand for every name of the seconds around the start, are never opened; the run takes
// the next free job name for both of its files. A first copy with its data in another folder
// has only its results file here, and that name is taken all the same.
TEST_F(FrambollRun, NameClashTakesTheNextJobName)
{
    struct {
        const char* name;
        bool first_data_here; // the first copy's data files are in this folder too
        std::string prefix;   // the second copy's data folder
    } cases[] = {
        {"data in one folder", true, ""},
        {"data in two folders", false, "b/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renew_directory();
        mkdir(path("b").c_str(), 0755);
        const std::vector<std::string> taken = job_names_around_now('z');
        for (const std::string& name : taken) {
            if (c.first_data_here) {
                write_file(path(name + ".tmp"), "first copy's data");
            }
            write_file(path(name + ".txt"), "first copy's results\n");
        }
        batch_result run = run_batch({quick_program_path("framboll"), "1", "1", "z", c.prefix}, in_batch());
        EXPECT_EQ(run.exit_status, 0) << run.out;
        for (const std::string& name : taken) {
            if (c.first_data_here) {
                EXPECT_EQ(file(name + ".tmp"), "first copy's data") << name;
            }
            EXPECT_EQ(file(name + ".txt"), "first copy's results\n") << name;
        }
        std::vector<std::string> added;
        for (const std::string& name : files()) {
            if (name != "b" && std::find(taken.begin(), taken.end(), name.substr(0, 8)) == taken.end()) {
                added.push_back(name);
            }
        }
        ASSERT_EQ(added.size(), 1u); // the results file; the data file is gone
        const std::string job = added[0].substr(0, 8);
        EXPECT_EQ(added[0], job + ".txt");
        EXPECT_NE(run.out.find("\n    Data File " + c.prefix + job + ".tmp      1.0 Mbytes\n"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("results are in file " + job + ".txt\n"), std::string::npos);
        EXPECT_NE(file(job + ".txt").find("    Job " + job + " "), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(path("b")));
    }
}

// The sequential read of an existing file also takes a job name of its own: a results file of
// a run started in the same second is never appended to.
TEST_F(FrambollRun, ReadModeTakesAResultsFileOfItsOwn)
{
    write_file(path("data.bin"), std::string(150000, 'x'));
    std::vector<std::string> taken;
    for (const std::string& job : job_names_around_now('Z')) {
        taken.push_back(job + ".txt");
        write_file(path(taken.back()), "a claimed run's results\n");
    }
    batch_result run = run_batch({quick_program_path("framboll"), "0", "1", "Z", "data.bin"}, in_batch());
    EXPECT_EQ(run.exit_status, 0) << run.out;
    for (const std::string& name : taken) {
        EXPECT_EQ(file(name), "a claimed run's results\n") << name;
    }
    std::vector<std::string> added;
    for (const std::string& name : files()) {
        if (name != "data.bin" && std::find(taken.begin(), taken.end(), name) == taken.end()) {
            added.push_back(name);
        }
    }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(file(added[0]).find("    Reading file data.bin\n"), std::string::npos) << added[0];
    EXPECT_NE(run.out.find("results are in file " + added[0] + "\n"), std::string::npos);
}

// What another program puts at the data file's name while the run waits at its question is
// not the run's: the write refuses it, and neither that failure nor Ctrl+C removes it. The
// interrupted run's results file, which got no record, goes with it.
TEST_F(FrambollRun, WhatStandsAtTheDataFileNameIsLeftAlone)
{
    const stand_in_run run = {{quick_program_path("framboll"), "1"},
                              "    Enter number of read passes               ",
                              "\n    Data File %s.tmp ",
                              "J[0-9]{6}Z",
                              ".tmp",
                              std::string("    Cannot open file 1\n") + FAILURE_END};
    run_with_every_stand_in(
        run, [this] { return fresh_directory(); },
        [this](const std::string& job, bool interrupted) {
            if (interrupted) {
                EXPECT_FALSE(file_exists(path(job + ".txt")));
            } else {
                EXPECT_NE(file(job + ".txt").find("\n    Cannot open file 1\n"), std::string::npos);
            }
        });
}

// Ctrl+C at any moment of a run, from its claim to its end: neither a data file nor an empty
// results file is left behind.
TEST_F(FrambollRun, InterruptsAtAnyMomentLeaveNoEmptyFiles)
{
    expect_interrupts_leave_no_empty_files({quick_program_path("framboll"), "20", "3"},
                                           [this] { return fresh_directory(); });
}

// Two copies at once, their data in two folders: the second, started while the first waits
// at its question, writes a results file of its own, and each file holds one run.
TEST_F(FrambollRun, TwoCopiesWithDataInTwoFolders)
{
    mkdir(path("b").c_str(), 0755);
    terminal_session first({quick_program_path("framboll"), "1"}, in_directory());
    ASSERT_TRUE(first.wait_for("    Enter number of read passes               ")) << first.screen();
    batch_result second = run_batch({quick_program_path("framboll"), "1", "1", "Z", "b/"}, in_batch());
    EXPECT_EQ(second.exit_status, 0) << second.out;
    first.send_line("2");
    ASSERT_TRUE(first.wait_for("End of program - results are in file")) << first.screen();
    EXPECT_EQ(first.wait_exit(), 0);

    std::vector<printed_field> jobs;
    ASSERT_TRUE(finds_format(first.screen(), "\n    Data File %s.tmp ", {"J[0-9]{6}Z"}, &jobs));
    ASSERT_TRUE(finds_format(second.out, "\n    Data File b/%s.tmp ", {"J[0-9]{6}Z"}, &jobs));
    const std::string first_job = jobs[0].text;
    const std::string second_job = jobs[1].text;
    EXPECT_NE(first_job, second_job);
    for (const auto& [name, passes] : {std::pair{first_job, 2}, std::pair{second_job, 1}}) {
        SCOPED_TRACE(name);
        const std::string text = file(name + ".txt");
        EXPECT_EQ(count_of(text, "    Disk test kephar"), 1) << text;
        EXPECT_EQ(count_of(text, "    Job "), 1) << text;
        EXPECT_NE(text.find("    Job " + name + " "), std::string::npos) << text;
        EXPECT_EQ(count_of(text, " seconds for read pass "), passes) << text;
    }
    EXPECT_EQ(files().size(), 3u); // the two results files and the folder b
    EXPECT_TRUE(std::filesystem::is_empty(path("b")));
}

// Two copies of 5 MiB on a disk of 8 MiB that holds their results files too, both past the
// free-space check: the second writes while the first holds its whole data file (it reads
// without end until it is stopped). The second's write is refused; it removes its data file
// first, so that its failure line has room in its results file.
class FrambollOnASmallDisk : public small_disk_test
{
  protected:
    FrambollOnASmallDisk() { disk_size_ = "8m"; }
};

TEST_F(FrambollOnASmallDisk, TwoCopiesOnADiskTooSmallForBoth)
{
    const std::string disk = disk_;
    run_options options = in_directory();
    options.directory = disk;
    const std::string passes_question = "    Enter number of read passes               ";
    terminal_session first({quick_program_path("framboll"), "5"}, options);
    ASSERT_TRUE(first.wait_for(passes_question)) << first.screen();
    terminal_session second({quick_program_path("framboll"), "5"}, options);
    ASSERT_TRUE(second.wait_for(passes_question)) << second.screen();
    first.send_line("2147483647");
    ASSERT_TRUE(first.wait_for(" seconds for read pass   1 at ")) << first.screen();
    second.send_line("1");
    ASSERT_TRUE(second.wait_for(FAILURE_END)) << second.screen();
    ASSERT_TRUE(second.press_key("k"));
    EXPECT_EQ(second.wait_exit(), 1);
    first.signal_foreground(SIGINT);
    first.wait_exit();

    std::vector<printed_field> jobs;
    ASSERT_TRUE(finds_format(first.screen(), "\n    Data File %s.tmp ", {"J[0-9]{6}Z"}, &jobs));
    const std::string screen = second.screen();
    ASSERT_TRUE(finds_format(screen, "\n    Data File %s.tmp ", {"J[0-9]{6}Z"}, &jobs));
    const std::string first_job = jobs[0].text;
    const std::string second_job = jobs[1].text;
    const std::string line = "Cannot write data file " + second_job + ".tmp: No space left on device\n";
    EXPECT_NE(screen.find(line + FAILURE_END), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Cannot write results file"), std::string::npos) << screen;
    EXPECT_TRUE(prints_lines(read_file(disk + "/" + second_job + ".txt"),
                             std::string(HEAD) +
                                 "    Job %s %s\n"
                                 "  \n    Data File %s      5.0 Mbytes\n\n" +
                                 line,
                             {second_job, DATE, second_job + "\\.tmp"}));
    EXPECT_NE(read_file(disk + "/" + first_job + ".txt").find(" seconds for writing file  at "),
              std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path(); // no data file is left
    }
}

// A results file that refuses a record, once the data file of 1 MiB is in: on a disk that
// the data file fills, or under a file-size limit of 1 MiB that the pass records reach. The
// run ends like every failure: the line naming the file and the reason, "End of program" and
// a key, status 1, no data file left, and the file holds whole records only.
struct refused_write {
    const char* name;
    std::string passes;
    bool full_disk; // else a file-size limit of 1 MiB
    std::string reason;
};

class FrambollRefusedResultsWrite : public small_disk_test,
                                    public ::testing::WithParamInterface<refused_write>
{
  protected:
    FrambollRefusedResultsWrite() { uses_disk_ = GetParam().full_disk; }
};

TEST_P(FrambollRefusedResultsWrite, EndsLikeEveryFailure)
{
    const refused_write& c = GetParam();
    run_options options = in_batch();
    std::string folder = directory_;
    if (c.full_disk) {
        folder = disk_;
        options.directory = folder;
    } else {
        options.file_size_limit = 1048576;
    }
    batch_result run = run_batch({quick_program_path("framboll"), "1", c.passes, "z"}, options);
    EXPECT_EQ(run.exit_status, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 1u); // the results file alone: the data file is gone
    const std::string name = names[0];
    EXPECT_TRUE(std::regex_match(name, std::regex("J[0-9]{6}z\\.txt"))) << name;
    EXPECT_EQ(run.err, "Cannot write results file " + name + ": " + c.reason + "\n");
    EXPECT_EQ(run.out.find("results are in file"), std::string::npos);
    EXPECT_EQ(run.out.compare(run.out.size() - std::strlen(FAILURE_END), std::string::npos, FAILURE_END), 0)
        << run.out.substr(run.out.size() - 200);
    const std::string text = read_file(folder + "/" + name);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "a torn record stays in the file";
    if (!c.full_disk) {
        ASSERT_GT(text.size(), 1048576u - 100);
        EXPECT_LE(text.size(), 1048576u);
        EXPECT_TRUE(ends_with_lines(text, "  %8.2f seconds for read pass %3d at %8.2f MB/s %s\n", {TIME}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrambollRefusedResultsWrite,
                         ::testing::Values(refused_write{"FileSizeLimit", "99999", false, "File too large"},
                                           refused_write{"FullDisk", "1", true, "No space left on device"}),
                         [](const ::testing::TestParamInfo<refused_write>& info) { return info.param.name; });

// The write is timed from before its open to after its close, and each read pass up to after
// its close: at every reading of the clock no stream is open on the data file, only the
// descriptor by which the run knows its file from the claim to its removal; the first two
// readings find it empty (claimed, not yet written) and then whole.
TEST_F(FrambollRun, TimedSpansHoldTheirOpensAndCloses)
{
    batch_result run = run_batch({SPAN_PROGRAM, "2", "2", "s"}, in_batch());
    ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
    std::vector<std::string> readings;
    for (const std::string& line : split_lines(run.err)) {
        if (line.compare(0, 7, "clock: ") == 0) {
            readings.push_back(line);
        }
    }
    ASSERT_GE(readings.size(), 6u) << run.err; // the write's two, and two per pass at least
    EXPECT_EQ(readings[0], "clock: 1 open, 0 bytes");
    for (std::size_t i = 1; i < readings.size(); ++i) {
        EXPECT_EQ(readings[i], "clock: 1 open, 2097152 bytes") << i;
    }
}

// Rates are never inf or nan: an empty file, and passes shorter than one clock tick (the real
// program reading 1 MiB from the page cache).
TEST_F(FrambollRun, SpansUnderOneTickGiveFiniteRates)
{
    write_file(path("empty"), "");
    struct {
        std::vector<std::string> argv;
        std::string pass_line;
    } cases[] = {
        {{quick_program_path("framboll"), "0", "2", "e", "empty"},
         " %8.2f seconds      0.0MB pass   1 at     0.00 Mbytes/second "},
        {{program_path("framboll"), "1", "5", "e"},
         " %8.2f seconds for read pass   5 at %8.2f Mbytes/second "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[1]);
        batch_result run = run_batch(c.argv, in_batch());
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_TRUE(finds_format(run.out, c.pass_line)) << run.out;
        for (const char* word : {"inf", "nan"}) {
            EXPECT_EQ(run.out.find(word), std::string::npos) << run.out;
            for (const std::string& name : files()) {
                EXPECT_EQ(file(name).find(word), std::string::npos) << name;
            }
        }
    }
}

// A read pass count beyond int is held at its largest value; the run is stopped in its
// second pass and leaves no data file.
TEST_F(FrambollRun, HugePassCountIsHeldAtTheLargestCount)
{
    run_options options = in_batch();
    options.interrupt_after = "for read pass   2 at";
    batch_result run = run_batch({quick_program_path("framboll"), "1", "99999999999", "z"}, options);
    EXPECT_EQ(run.end_signal, SIGINT);
    EXPECT_NE(run.out.find("    Read Passes = 2147483647\n"), std::string::npos) << run.out;
    for (const std::string& name : files()) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

} // namespace
