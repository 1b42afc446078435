// The quick-clock builds end to end: a run without questions of each build, a run with the
// dialogue under a terminal, and a folder that cannot be written.
#include "whetstone_run_check.h"

#include "program_runner.h"
#include "temp_directory_test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

class WhetstoneRun : public temp_directory_test, public ::testing::WithParamInterface<whetstone_build>
{
  protected:
    WhetstoneRun() { deadline_seconds_ = 120; }
};

TEST_P(WhetstoneRun, WithoutQuestions)
{
    run_options options = in_directory();
    // With stdin closed, an unexpected question would find no input instead of holding the run
    // until the deadline.
    options.close_stdin = true;
    const batch_result run = run_batch({quick_program_path(GetParam().program), "N"}, options);
    // A run cut off at the deadline has incomplete output, so the test stops here rather than
    // report differences that follow from that.
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0);
    check_whetstone_run(GetParam(), run.out, read_file(directory_ + "/Whets.txt"));
}

INSTANTIATE_TEST_SUITE_P(Builds, WhetstoneRun, ::testing::ValuesIn(whetstone_builds()),
                         [](const ::testing::TestParamInfo<whetstone_build>& info) {
                             // The program name ends the test name, as in
                             // Builds/WhetstoneRun.WithoutQuestions/pannikplain; GoogleTest needs
                             // it unique and free of blanks and dashes.
                             return info.param.program;
                         });

// Inherits the temporary folder and the deadline for TEST_F cases. These have no parameter, so
// GetParam() must not be called in them.
class WhetstoneFrame : public WhetstoneRun
{
};

// The dialogue follows the figures; its answers go into the block; the key pause ends it.
TEST_F(WhetstoneFrame, DialogueAfterTheFiguresUnderATerminal)
{
    terminal_session run({quick_program_path("pannikplain")}, in_directory());
    ASSERT_TRUE(run.wait_for("With run time input data\n\nCalibrate\n"));
    ASSERT_TRUE(run.wait_for("\nMWIPS            ", 60000));
    ASSERT_TRUE(run.wait_for("Enter the following which will be added with results to file WHETS.TXT\n"));
    const char* const answers[][2] = {{"PC Supplier/model     ? ", "Test box"},
                                      {"CPU chip              ? ", "x86-64"},
                                      {"Clock MHz             ? ", "3000"},
                                      {"Cache size            ? ", ""},
                                      {"Chipset & H/W options ? ", ""},
                                      {"OS/DOS version        ? ", "Linux"},
                                      {"Your name             ? ", "Tester"},
                                      {"Company/Location      ? ", "Lab"},
                                      {"E-mail address        ? ", "t@example.org"}};
    for (const auto& answer : answers) {
        // Each answer waits for its own prompt, so a changed order or wording of the questions
        // stops the test at the prompt named in the message.
        ASSERT_TRUE(run.wait_for(answer[0])) << answer[0];
        run.send_line(answer[1]);
    }
    ASSERT_TRUE(run.wait_for("you may wish to rename WHETS.TXT with a more informative title.\n\n"));
    ASSERT_TRUE(run.wait_for("Press any key to exit\n"));
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);
    // Read only after the exit, when the program can write nothing more.
    const std::string block = read_file(directory_ + "/Whets.txt");
    EXPECT_NE(block.find("\nPC model          Test box\nCPU               x86-64\nClock MHz         3000\n"),
              std::string::npos);
    // Matching up to "Loop content " as one string also proves the order of the rows and that the
    // figures follow the e-mail row after one blank line.
    EXPECT_NE(
        block.find("\nRun by            Tester\nFrom              Lab\nE-mail address    t@example.org\n\n"
                   "Loop content "),
        std::string::npos);
}

TEST_F(WhetstoneFrame, FolderThatCannotBeWritten)
{
    // Mode 0555 allows listing and entering but no new file. Root would pass over these bits,
    // which is why the program runs unprivileged.
    chmod(directory_.c_str(), 0555);
    run_options options = in_directory();
    options.unprivileged = true;
    terminal_session run({quick_program_path("pannikdoublefast"), "N"}, options);
    ASSERT_TRUE(run.wait_for("\n Double Precision C/C++ Whetstone Benchmark\n\nNo run time input data\n\n"
                             "Cannot open results file \n\nPress any key\n"));
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 1);
    // No calibration heading on the screen: the program gives up before it measures anything.
    EXPECT_EQ(run.screen().find("Calibrate"), std::string::npos);
    EXPECT_FALSE(file_exists(directory_ + "/Whets.txt"));
}

} // namespace
