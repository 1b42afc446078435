// nettlecard end to end: under a terminal, from an empty input file, in batch, twice, and in
// a folder it cannot write.
#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Takes nettlecard through its questions and checks the screen, the exit status and the exact
// contents of benchsys.txt in a temporary directory. The terminal tests wait for each expected
// text before they send an answer or a key, so input never runs ahead of the program. Batch runs
// have nobody to answer and must end unaided, each adding one record to the file.
const char* const closing_text =
    "\n"
    "New results files will have been created in the same directory as the\n"
    ".EXE files if they did not already exist. If you made a mistake on input, \n"
    "you can use a text editor to correct it, delete the results or copy \n"
    "them to a different file name. If you intend to run multiple tests you\n"
    "you may wish to rename files with more informative titles.\n\n"
    "Please submit feedback and results files";

// The record left when no question gets an answer. Labels fill 18 columns, except the e-mail line,
// which has one blank more here than when an answer follows it. An empty line closes the record.
const char* const initial_record = "PC model          \n"
                                   "CPU               \n"
                                   "Clock MHz         \n"
                                   "Cache             \n"
                                   "H/W Options       \n"
                                   "OS/DOS            \n"
                                   "Run by            \n"
                                   "From              \n"
                                   "E-mail address     \n\n";

class Nettlecard : public temp_directory_test
{
  protected:
    Nettlecard() { deadline_seconds_ = 30; }
    // The name is in lower case although the program's own text says BENCHSYS.TXT, which matters
    // where file names are case-sensitive.
    std::string record() const { return read_file(directory_ + "/benchsys.txt"); }
};

TEST_F(Nettlecard, NineAnswersUnderATerminal)
{
    terminal_session run({program_path("nettlecard")}, in_directory());
    ASSERT_TRUE(run.wait_for("\nBenchmark Configuration Details\n\n"
                             "Enter the following benchmark configuration details\n"
                             "which will be added to file BENCHSYS.TXT\n\n"));
    const char* answers[][2] = {
        {"PC Supplier/model     ? ", "(100 x and a tail)"},
        {"CPU chip              ? ", "x86-64 8 cores"},
        {"Clock MHz             ? ", "3000"},
        {"Cache size            ? ", "32M"},
        {"Chipset & H/W options ? ", "none"},
        {"OS/DOS version        ? ", "Linux 6"},
        {"Your name             ? ", "A. Tester"},
        {"Company/Location      ? ", "Lab"},
        {"E-mail address        ? ", "tester@example.org"},
    };
    // Takes the place of the first table entry, which is never sent. Of its 104 characters the
    // record keeps 79; the rest must not spill into the CPU answer.
    std::string long_answer = std::string(100, 'x') + "tail";
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(run.wait_for(answers[i][0])) << answers[i][0];
        run.send_line(i == 0 ? long_answer : answers[i][1]);
    }
    ASSERT_TRUE(run.wait_for(closing_text));
    ASSERT_TRUE(run.wait_for("Press any key to exit\n"));
    // This line belongs after the key press, so it must not be on the screen yet.
    EXPECT_EQ(run.screen().find("If this is displayed"), std::string::npos);
    // The arrow key arrives as three bytes, and the program must take them as a single press.
    ASSERT_TRUE(run.press_key("\x1b[A")); // an arrow key is one key
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_TRUE(run.wait_for("\nIf this is displayed you must close the window in the normal way\n"));
    EXPECT_EQ(record(), "PC model          " + std::string(79, 'x') +
                            "\n"
                            "CPU               x86-64 8 cores\n"
                            "Clock MHz         3000\n"
                            "Cache             32M\n"
                            "H/W Options       none\n"
                            "OS/DOS            Linux 6\n"
                            "Run by            A. Tester\n"
                            "From              Lab\n"
                            "E-mail address    tester@example.org\n\n");
}

TEST_F(Nettlecard, EmptyInputFileStillWaitsForTheKeyboard)
{
    write_file(directory_ + "/empty", "");
    run_options options = in_directory();
    // Every question meets the end of the file at once, so the record holds labels only, while the
    // closing key still has to come from the terminal.
    options.stdin_path = directory_ + "/empty";
    terminal_session run({program_path("nettlecard")}, options);
    ASSERT_TRUE(run.wait_for("Press any key to exit\n"));
    ASSERT_TRUE(run.wait_for_key_pause());
    EXPECT_TRUE(run.running());
    EXPECT_EQ(record(), initial_record);
    ASSERT_TRUE(run.press_key("q"));
    EXPECT_EQ(run.wait_exit(), 0);
}

TEST_F(Nettlecard, BatchRunsAppendOneRecordEach)
{
    // No terminal and no standard input: nothing waits.
    run_options options = in_directory();
    options.close_stdin = true;
    batch_result first = run_batch({program_path("nettlecard")}, options);
    // The extra arguments must make no difference to the record.
    batch_result second = run_batch({program_path("nettlecard"), "ignored", "args"}, in_directory());
    EXPECT_EQ(first.exit_status, 0);
    EXPECT_EQ(second.exit_status, 0);
    // The closing line follows the key prompt directly, which shows that the program did not
    // pause.
    EXPECT_NE(first.out.find("Press any key to exit\n\nIf this is displayed"), std::string::npos);
    EXPECT_EQ(record(), std::string(initial_record) + initial_record);
}

TEST_F(Nettlecard, FolderThatCannotBeWritten)
{
    chmod(directory_.c_str(), 0555);
    run_options options = in_directory();
    // Root could write to the folder despite its mode, so the program runs without that privilege.
    options.unprivileged = true;
    terminal_session run({program_path("nettlecard")}, options);
    ASSERT_TRUE(run.wait_for("\nBenchmark Configuration Details\n\n"
                             "Cannot open results file \n\nPress RETURN to exit\n"));
    // The prompt names RETURN, but another key is expected to end the program as well.
    ASSERT_TRUE(run.press_key("z"));
    EXPECT_EQ(run.wait_exit(), 1);
    // The file is opened before the first question, so a failure must not ask for answers it
    // cannot store.
    EXPECT_EQ(run.screen().find("Enter the following"), std::string::npos);
    EXPECT_FALSE(file_exists(directory_ + "/benchsys.txt"));
}

} // namespace
