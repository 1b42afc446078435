// Every program against the ordinary faults of runs from scripts and cron: a results file
// that refuses writes or meets a file-size limit, a closed standard descriptor, a reader
// that closes its pipe, an interrupt in the middle of a long run, and a stop at the key
// pause. Quick-clock builds, each in a fresh folder.
#include "child_run.h"
#include "format_pattern.h"
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct program_run {
    std::string program;           // the quick build
    std::vector<std::string> args; // a whole run without questions or pauses
    std::string results;           // the results file; for the job-named ones, "C", "D" or "J"
    std::string file_start;        // the first 16 bytes of the file's record
    std::string last_line;         // the start of the last non-empty line of a complete file
    std::string screen_text;       // a text of the screen that the file holds screen_count times
    int screen_count;
    std::string written_text; // a screen text printed only once the results are in the file
};

const std::string CLASSIC_CLOSING = "A new results file will have been created in the same directory as the";

const std::vector<program_run> programs = {
    {"nettlecard",
     {},
     "benchsys.txt",
     "PC model        ",
     "E-mail address",
     "Configuration Details",
     0,
     "New results files will have been created"},
    {"corvelplain",
     {"N"},
     "Dhry.txt",
     "----------------",
     "VAX MIPS rating:",
     "Version 1.1 (Language",
     1,
     CLASSIC_CLOSING},
    {"corvelfast",
     {"N"},
     "Dhry.txt",
     "----------------",
     "VAX MIPS rating:",
     "Version 1.1 (Language",
     1,
     CLASSIC_CLOSING},
    {"ostrelplain",
     {"N"},
     "Dhry.txt",
     "----------------",
     "VAX MIPS rating:",
     "Version 2.1 (Language",
     1,
     CLASSIC_CLOSING},
    {"ostrelfast",
     {"N"},
     "Dhry.txt",
     "----------------",
     "VAX MIPS rating:",
     "Version 2.1 (Language",
     1,
     CLASSIC_CLOSING},
    {"pannikplain",
     {"N"},
     "Whets.txt",
     "----------------",
     "Results  to  load  to  spreadsheet   ",
     "Calibrate",
     0,
     CLASSIC_CLOSING},
    {"pannikfast",
     {"N"},
     "Whets.txt",
     "----------------",
     "Results  to  load  to  spreadsheet   ",
     "Calibrate",
     0,
     CLASSIC_CLOSING},
    {"pannikdoublefast",
     {"N"},
     "Whets.txt",
     "----------------",
     "Results  to  load  to  spreadsheet   ",
     "Calibrate",
     0,
     CLASSIC_CLOSING},
    {"tambleplain",
     {"N"},
     "Linpack.txt",
     "----------------",
     "Average      ",
     "norm resid",
     0,
     CLASSIC_CLOSING},
    {"tamblefast",
     {"N"},
     "Linpack.txt",
     "----------------",
     "Average      ",
     "norm resid",
     0,
     CLASSIC_CLOSING},
    {"harrowplain",
     {"N"},
     "LLloops.txt",
     "------------ -- ",
     "                     Do Span",
     "KERNELS: MFLOPS",
     0,
     CLASSIC_CLOSING},
    {"harrowfast",
     {"N"},
     "LLloops.txt",
     "------------ -- ",
     "                     Do Span",
     "KERNELS: MFLOPS",
     0,
     CLASSIC_CLOSING},
    {"drossmere",
     {},
     "XferMBPS.txt",
     "     Memory Read",
     "                End of test",
     "Passes",
     0,
     "End of test"},
    {"pordimax",
     {"S", "1"},
     "Busread.txt",
     "\n\n   Bus Read Te",
     "  524288 2048",
     ",  log file",
     0,
     "   16384   64"},
    {"velligant",
     {"C"},
     "MMXres.txt",
     "\n       MMX Spee",
     "42 ops plus moves",
     "MMX Speed Test",
     1,
     "Compare bytes"},
    {"jostrel", {"1"}, "C", "\n***************", "Finished 0 errors", "Based on HAZM31", 0, " Finished"},
    {"wyvernock",
     {"1.33", "1", "q"},
     "D",
     "\n\n##############",
     "    Finished Files Erased",
     "Based on HAVB22",
     0,
     "results are in file"},
    {"framboll", {"1", "1", "z"}, "J", "\n\n##############", "      0.", "KEPHAR", 0, "results are in file"},
    {"skellion",
     {"Write", "DF", "1", "1", "LF"},
     "LF",
     "\n\n ##############",
     "     ",
     "WOBL C++ Disk",
     0,
     "Check "},
};

bool has_data_files(const program_run& p)
{
    return p.program == "wyvernock" || p.program == "framboll";
}

bool job_named(const program_run& p)
{
    return p.results.size() == 1;
}

// The last line that is not empty.
std::string last_line_of(const std::string& text)
{
    std::vector<std::string> lines = split_lines(text);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->empty()) {
            return *line;
        }
    }
    return "";
}

int count_of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RunFailures : public temp_directory_test
{
  protected:
    void SetUp() override
    {
        temp_directory_test::SetUp();
        deadline_seconds_ = 120;
    }

    std::vector<std::string> argv_of(const program_run& p) const
    {
        std::vector<std::string> argv = {quick_program_path(p.program)};
        argv.insert(argv.end(), p.args.begin(), p.args.end());
        return argv;
    }

    // The results file of the run: the fixed name, or the one job-named file of its letter.
    std::string results_name(const program_run& p) const
    {
        if (!job_named(p)) {
            return p.results;
        }
        std::string found;
        for (const std::string& name : files()) {
            if (name.size() == 12 && name.compare(0, 1, p.results) == 0 && name.compare(8, 4, ".txt") == 0) {
                EXPECT_TRUE(found.empty()) << "two results files: " << found << " and " << name;
                found = name;
            }
        }
        return found;
    }

    // Links the results file to a device: for a job-named file, every name the run may take
    // in the next minute.
    void link_results_to(const program_run& p, const std::string& device)
    {
        if (!job_named(p)) {
            std::filesystem::create_symlink(device, path(p.results));
            return;
        }
        std::time_t now = std::time(nullptr);
        for (int s = -1; s <= 60; ++s) {
            std::filesystem::create_symlink(device, path(job_name_at(p, now + s)));
        }
    }

    // The name of the results file in a failure text: a fragment for its %s.
    static std::string results_name_pattern(const program_run& p)
    {
        return job_named(p) ? p.results + "[0-9]{6}" + (p.args.size() > 2 ? p.args[2] : "Z") + "\\.txt"
                            : text_pattern(p.results);
    }

    // The job-named results file of a run started at t.
    static std::string job_name_at(const program_run& p, std::time_t t)
    {
        std::tm local{};
        localtime_r(&t, &local);
        char name[32];
        std::string pattern = p.results + "%H%M%S" + (p.args.size() > 2 ? p.args[2] : "Z") + ".txt";
        std::strftime(name, sizeof name, pattern.c_str(), &local);
        return name;
    }

    // Writes text as the results file that the run will append to: for a job-named file,
    // every name the run may take in the next minute. The names written.
    std::vector<std::string> write_results_ahead(const program_run& p, const std::string& text)
    {
        std::vector<std::string> names;
        if (!job_named(p)) {
            names.push_back(p.results);
        } else {
            std::time_t now = std::time(nullptr);
            for (int s = -1; s <= 60; ++s) {
                names.push_back(job_name_at(p, now + s));
            }
        }
        for (const std::string& name : names) {
            write_file(path(name), text);
        }
        return names;
    }

    void expect_no_data_files()
    {
        for (const std::string& name : files()) {
            EXPECT_EQ(name.find(".tm"), std::string::npos) << name << " left behind";
        }
    }

    void expect_complete(const program_run& p)
    {
        std::string name = results_name(p);
        ASSERT_FALSE(name.empty()) << "no results file";
        std::string text = file(name);
        EXPECT_EQ(text.compare(0, p.file_start.size(), p.file_start), 0) << text.substr(0, 200);
        EXPECT_EQ(last_line_of(text).compare(0, p.last_line.size(), p.last_line), 0)
            << "not a complete file:\n"
            << text.substr(text.size() > 600 ? text.size() - 600 : 0);
        EXPECT_EQ(count_of(text, p.screen_text), p.screen_count) << "console text in the results file";
    }

    // Every program run with these options ends as usual, with its whole results file.
    void expect_whole_runs(const run_options& options)
    {
        for (const program_run& p : programs) {
            SCOPED_TRACE(p.program);
            renew_directory();
            run_options in_fresh_folder = options;
            in_fresh_folder.directory = directory_;
            batch_result run = run_batch(argv_of(p), in_fresh_folder);
            EXPECT_EQ(run.exit_status, 0) << run.err;
            EXPECT_EQ(run.end_signal, 0);
            EXPECT_EQ(run.err.find("Cannot"), std::string::npos) << run.err;
            expect_complete(p);
            expect_no_data_files();
        }
    }
};

// Another program holds the write lock of the results file when the run's record is due: the
// screen says which file the run waits for, and Ctrl+C ends the wait at once, with nothing
// appended.
TEST_F(RunFailures, TheWaitForALockedResultsFileEndsOnCtrlC)
{
    for (const program_run& p : programs) {
        // One classic benchmark and one speed test: the lock and its wait are the same code
        // in every program.
        if (p.program != "corvelfast" && p.program != "pordimax") {
            continue;
        }
        SCOPED_TRACE(p.program);
        renew_directory();
        const std::string earlier = "an earlier run's record\n";
        write_file(path(p.results), earlier);
        held_lock lock(path(p.results));
        ASSERT_TRUE(lock.held());
        terminal_session session(argv_of(p), in_directory());
        EXPECT_TRUE(session.wait_for(
            "Waiting for results file " + p.results + ", locked by another program\n", 60000))
            << session.screen();
        session.signal_foreground(SIGINT);
        EXPECT_EQ(session.wait_exit(5000), -1) << "the interrupt did not end the wait";
        lock.release();
        EXPECT_EQ(file(p.results), earlier);
    }
}

// A results file that refuses every write: the run says so, names the file and the reason,
// never says its results were written, keeps no data file and ends with status 1.
TEST_F(RunFailures, ResultsFileThatRefusesWrites)
{
    for (const program_run& p : programs) {
        if (has_data_files(p)) {
            // A results name that exists is taken for them (the run takes the next free one),
            // so a link cannot stand in for their results file; their own tests fill a disk.
            continue;
        }
        SCOPED_TRACE(p.program);
        renew_directory();
        link_results_to(p, "/dev/full");
        batch_result run = run_batch(argv_of(p), in_batch());
        // The line ends standard error (where Linpack's tables also go).
        EXPECT_TRUE(ends_with_lines(run.err, "Cannot write results file %s: No space left on device\n",
                                    {results_name_pattern(p)}))
            << run.err;
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out.find(p.written_text), std::string::npos) << run.out;
        expect_no_data_files();
    }
}

// A file-size limit that lets part of a record in, on a new file and on one that holds an
// earlier run's records: the run ends as above, the file keeps its length (no torn record),
// and the next run's record starts whole after the earlier ones.
TEST_F(RunFailures, ResultsFileAtTheFileSizeLimit)
{
    // Larger than the random test's data file of 1 MiB, which meets the limit first otherwise.
    const std::string earlier = std::string(1999999, '-') + "\n";
    for (const program_run& p : programs) {
        for (bool new_file : {true, false}) {
            if (has_data_files(p) || (new_file && p.program == "skellion")) {
                continue; // their data files meet the limit first, or an earlier file takes the name
            }
            SCOPED_TRACE(p.program + (new_file ? " new file" : " earlier records"));
            renew_directory();
            const std::string before = new_file ? "" : earlier;
            std::vector<std::string> names;
            if (!new_file) {
                names = write_results_ahead(p, before);
            }
            run_options options = in_batch();
            options.file_size_limit = static_cast<long long>(before.size()) + 16;
            batch_result run = run_batch(argv_of(p), options);
            EXPECT_NE(run.err.find("Cannot write results file "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(": File too large\n"), std::string::npos) << run.err;
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.out.find(p.written_text), std::string::npos);
            if (new_file) {
                EXPECT_EQ(file(results_name(p)), "") << "a torn record stays in the file";
                continue;
            }
            for (const std::string& name : names) {
                ASSERT_EQ(file(name).size(), before.size()) << name << ": a torn record stays in the file";
            }

            ASSERT_EQ(run_batch(argv_of(p), in_batch()).exit_status, 0);
            int grown = 0;
            for (const std::string& name : names) {
                std::string text = file(name);
                if (text.size() == before.size()) {
                    continue;
                }
                ++grown;
                EXPECT_EQ(text.compare(0, before.size(), before), 0);
                EXPECT_EQ(text.compare(before.size(), p.file_start.size(), p.file_start), 0)
                    << "the next record does not start whole: " << text.substr(before.size(), 100);
                EXPECT_EQ(last_line_of(text).compare(0, p.last_line.size(), p.last_line), 0);
            }
            EXPECT_EQ(grown, 1);
        }
    }
}

// Started with standard output closed: the results file is not given its descriptor, so
// no console text lands in it, and the run is whole.
TEST_F(RunFailures, StandardOutputClosed)
{
    run_options options = in_batch();
    options.close_stdout = true;
    expect_whole_runs(options);
}

// Standard input closed with an older results file present: the answers are not read back
// out of it. Standard error closed: Linpack's tables do not land in its results file.
TEST_F(RunFailures, StandardInputOrErrorClosed)
{
    const std::string old_answers = "old answer\nold answer\nold answer\nold answer\nold answer\n"
                                    "old answer\nold answer\nold answer\nold answer\n";
    for (const char* program : {"nettlecard", "corvelfast"}) {
        SCOPED_TRACE(program);
        renew_directory();
        std::string name = std::string(program) == "nettlecard" ? "benchsys.txt" : "Dhry.txt";
        write_file(path(name), old_answers);
        batch_result run = run_batch({quick_program_path(program)}, in_batch());
        EXPECT_EQ(run.exit_status, 0);
        std::string text = file(name);
        EXPECT_EQ(count_of(text, "old answer"), 9) << text;
    }

    renew_directory();
    run_options options = in_batch();
    options.close_stderr = true;
    batch_result run = run_batch({quick_program_path("tamblefast"), "N"}, options);
    EXPECT_EQ(run.exit_status, 0);
    std::string text = file("Linpack.txt");
    EXPECT_EQ(text.find("Times are reported"), std::string::npos) << text;
    EXPECT_EQ(last_line_of(text).compare(0, 7, "Average"), 0);
}

// A reader that takes one line and goes away: the run is not killed, it goes on to write
// its whole results file, removes its data files and ends as usual.
TEST_F(RunFailures, ReaderClosesThePipe)
{
    run_options options = in_batch();
    options.close_pipe_after_first_line = true;
    expect_whole_runs(options);
}

// Ctrl+C in the middle of a program that writes its results line by line: the lines it
// finished are in the file, and its data files are gone.
TEST_F(RunFailures, InterruptedLongRunKeepsItsFinishedRecords)
{
    struct {
        std::vector<std::string> argv; // the quick build and a long run
        std::string file;              // results file, or the job letter
        std::string interrupt_after;   // screen text printed once the records below are written
        std::string kept;              // the last of them, as the file holds it
    } cases[] = {
        {{"drossmere"}, "XferMBPS.txt", "  16000 ", "\n    8000 "},
        {{"pordimax", "S", "60"}, "Busread.txt", "   16384   64", "\n    1024    4"},
        {{"velligant", "C"}, "MMXres.txt", "Multiply add  pmaddwd  M", "Compare bytes pcmpeqb  E"},
        {{"jostrel", "10"}, "C", "\n Extra pass 2 of", "  End   at "},
        {{"wyvernock", "1.33", "400", "q"}, "D", "for read pass    2 of", " read pass   1 at"},
        {{"framboll", "1", "4000", "z"}, "J", "for read pass   2 at", "for read pass   1 at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        renew_directory();
        std::vector<std::string> argv = c.argv;
        argv[0] = quick_program_path(argv[0]);
        run_options options = in_batch();
        options.interrupt_after = c.interrupt_after;
        batch_result run = run_batch(argv, options);
        EXPECT_EQ(run.end_signal, SIGINT) << "not interrupted: " << run.out.substr(run.out.size() - 300);
        program_run named{c.argv[0], {}, c.file, "", "", "", 0, ""};
        std::string name = results_name(named);
        ASSERT_FALSE(name.empty());
        EXPECT_NE(file(name).find(c.kept), std::string::npos) << file(name);
        expect_no_data_files();
    }

    // The random test's log keeps its own rule: a flush after every 40 transactions. The
    // interrupt comes after the first flush, and how many more the run makes before it lands
    // depends on the machine: the log holds whole lines, in whole runs of 40.
    renew_directory();
    ASSERT_EQ(
        run_batch({quick_program_path("skellion"), "Write", "DF", "1", "1", "LF"}, in_batch()).exit_status,
        0);
    run_options options = in_batch();
    options.interrupt_after = "\n   45    7 ";
    batch_result run =
        run_batch({quick_program_path("skellion"), "Read", "DF", "7", "100000000", "TX", "1", "0"}, options);
    EXPECT_EQ(run.end_signal, SIGINT);
    std::string log = file("TX");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n') << "a torn line ends the log";
    int transactions = 0;
    for (const std::string& line : split_lines(log)) {
        if (line.find(" response ") != std::string::npos) {
            ++transactions;
            EXPECT_TRUE(prints_lines(line, "     7 %9s think %6d response %8.3f secs. load  0.000",
                                     {" [0-9]{2}:[0-9]{2}:[0-9]{2}"}));
        }
    }
    EXPECT_GT(transactions, 0);
    EXPECT_EQ(transactions % 40, 0) << transactions;
    EXPECT_EQ(count_of(log, "Disk test WOBL"), 1);
}

// Ctrl+Z at the key pause gives the shell its terminal back as it was; on fg the pause
// takes keys again. A hang-up that was ignored at start stays ignored.
TEST_F(RunFailures, StopAndHangUpAtTheKeyPause)
{
    struct {
        std::vector<std::string> argv;
        int answers; // empty lines for the questions before the pause
        std::string results;
    } cases[] = {
        {{"nettlecard"}, 9, "benchsys.txt"},
        {{"corvelfast"}, 9, "Dhry.txt"},
        {{"drossmere"}, 0, "XferMBPS.txt"},
        {{"velligant", "N"}, 0, "MMXres.txt"},
    };
    for (const auto& c : cases) {
        for (bool hang_up : {false, true}) {
            SCOPED_TRACE(c.argv[0] + (hang_up ? " hang-up" : " stop"));
            renew_directory();
            std::vector<std::string> argv = c.argv;
            argv[0] = quick_program_path(argv[0]);
            run_options options = in_directory();
            options.job_control = !hang_up;
            options.ignore_sighup = hang_up;
            terminal_session run(argv, options);
            for (int i = 0; i < c.answers; ++i) {
                ASSERT_TRUE(run.wait_for("? ", 60000)) << run.screen();
                run.send_line("");
            }
            ASSERT_TRUE(run.wait_for_key_pause(60000)) << run.screen();
            if (hang_up) {
                run.signal_foreground(SIGHUP);
                usleep(300000);
                EXPECT_TRUE(run.running());
                EXPECT_FALSE(run.terminal_cooked()) << "the pause left its key mode";
            } else {
                run.signal_foreground(SIGTSTP);
                ASSERT_TRUE(run.wait_job_stopped());
                EXPECT_TRUE(run.terminal_cooked()) << "the terminal stayed raw while stopped";
                run.continue_job();
            }
            ASSERT_TRUE(run.press_key("k"));
            EXPECT_EQ(run.wait_exit(), 0) << run.screen();
            EXPECT_TRUE(file_exists(path(c.results)));
        }
    }
}

} // namespace
