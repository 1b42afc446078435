// velligant end to end with the quick clock, each run in a fresh folder: whole runs in the
// three close modes with their results files, the usage text on a bad first parameter, the
// refusal on a processor without MMX, and a results file that cannot be opened.
#include "mmx_texts.h"
#include "program_runner.h"
#include "velligant_checks.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace
{

// Starts the program as a child process in the fixture's temporary folder and compares its whole
// output, exit status and files with expected texts. Terminal sessions wait for a printed prompt
// before they press a key, while batch runs have no terminal to answer from. The date is read back
// from each run's own banner, so no test has to predict it. For completed runs,
// check_velligant_run verifies the figures and returns the block that the screen and results file
// are then compared with.
const std::string heading = "Test                        Passes   Secs     MOPS     MB/S    Result\n\n";

class Velligant : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        directory_ = make_temp_directory();
        options_.directory = directory_;
        options_.deadline_seconds = 120;
    }
    void TearDown() override
    {
        // ResultsFileCannotBeOpened leaves the folder at 0555, and deleting entries needs write
        // permission on their folder. TearDown also runs after a failed ASSERT, so the mode is
        // restored here and not in that test.
        chmod(directory_.c_str(), 0755);
        remove_tree(directory_);
    }
    std::string file(const std::string& name) const { return directory_ + "/" + name; }
    int files_in_folder() const
    {
        int count = 0;
        DIR* dir = opendir(directory_.c_str());
        while (dirent* entry = readdir(dir)) {
            // Skips "." and "..", and with them any other name that starts with a dot; the
            // comparison adds 0 or 1.
            count += entry->d_name[0] != '.';
        }
        closedir(dir);
        return count;
    }
    std::string directory_;
    run_options options_;
};

TEST_F(Velligant, WithoutParametersEndsWithoutAKeyPause)
{
    terminal_session run({quick_program_path("velligant")}, options_);
    ASSERT_EQ(run.wait_exit(60000), 0) << run.screen();
    std::string block = check_velligant_run(run.screen(), 512, "MMXres.txt");
    // Equality with the block leaves no room for a key prompt after the last test line.
    EXPECT_EQ(run.screen(), block);
    EXPECT_EQ(read_file(file("MMXres.txt")), block);
}

TEST_F(Velligant, NoCloseWaitsForAKeyAndAnExistingFileIsAppendedTo)
{
    terminal_session first({quick_program_path("velligant"), "NoClose", "run.log", "1001"}, options_);
    ASSERT_TRUE(first.wait_for("\nPress any key to end\n", 60000)) << first.screen();
    ASSERT_TRUE(first.press_key());
    ASSERT_EQ(first.wait_exit(), 0);
    std::string first_block = check_velligant_run(first.screen(), 1001, "run.log");
    // The prompt belongs to the screen alone: the file comparison at the end expects the two
    // blocks without it.
    EXPECT_EQ(first.screen(), first_block + "\nPress any key to end\n");

    // C with a DIM that is not a number: 512, no key pause.
    terminal_session second({quick_program_path("velligant"), "C", "run.log", "abc"}, options_);
    ASSERT_EQ(second.wait_exit(60000), 0) << second.screen();
    std::string second_block = check_velligant_run(second.screen(), 512, "run.log");
    EXPECT_EQ(second.screen(), second_block);

    EXPECT_EQ(read_file(file("run.log")), first_block + second_block);
    EXPECT_FALSE(file_exists(file("MMXres.txt")));
}

TEST_F(Velligant, BadFirstParameterShowsUsageThenExample)
{
    // The first parameter is case-sensitive: n is refused here, while N is accepted in the tests
    // below.
    terminal_session run({quick_program_path("velligant"), "n", "run.log", "1000"}, options_);
    ASSERT_TRUE(run.wait_for("CPU\n")) << run.screen();
    ASSERT_TRUE(run.wait_for_key_pause());
    std::string date = banner_date(run.screen());
    std::string banner = "\n       MMX Speed Test OS/2 Version 1 " + date + "\n ";
    // Compared before the key is pressed, because the example must not appear until the first
    // pause has ended.
    EXPECT_EQ(run.screen(), banner + usage_text);
    ASSERT_TRUE(run.press_key());
    ASSERT_TRUE(run.wait_for("to end\n")) << run.screen();
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_EQ(run.screen(), banner + usage_text + stored_example(SUITE_COMPILER_TEXT));
    EXPECT_EQ(files_in_folder(), 0);

    // Without a terminal the key pauses end at the end of input.
    for (const char* first : {"c", "x", "-N", ""}) {
        // An empty first parameter counts as a bad one, unlike a run with no parameters at all,
        // which takes the defaults.
        batch_result batch = run_batch({quick_program_path("velligant"), first}, options_);
        EXPECT_EQ(batch.exit_status, 0) << first;
        std::string batch_banner = "\n       MMX Speed Test OS/2 Version 1 " + banner_date(batch.out) + "\n ";
        EXPECT_EQ(batch.out, batch_banner + usage_text + stored_example(SUITE_COMPILER_TEXT)) << first;
    }
    EXPECT_EQ(files_in_folder(), 0);
}

const std::string no_mmx_text = "\n\n           Program will not run. MMX facilities not detected.\n\n"
                                "                      Press any key to close.\n";

TEST_F(Velligant, RefusesWithoutMmx)
{
    terminal_session run({VELLIGANT_NO_MMX, "N", "x.txt", "2048"}, options_);
    ASSERT_TRUE(run.wait_for("close.\n")) << run.screen();
    ASSERT_TRUE(run.press_key());
    EXPECT_EQ(run.wait_exit(), 0);
    // The head already shows the given 2048 and x.txt, since it is printed before the processor
    // check; the file itself is not created.
    EXPECT_EQ(run.screen(), expected_head(banner_date(run.screen()), 2048, "x.txt") + no_mmx_text);

    batch_result batch = run_batch({VELLIGANT_NO_CPUID}, options_);
    EXPECT_EQ(batch.exit_status, 0);
    // The key prompt is part of this text even without parameters, where a completed run prints
    // none.
    EXPECT_EQ(batch.out, expected_head(banner_date(batch.out), 512, "MMXres.txt") + no_mmx_text);
    EXPECT_EQ(files_in_folder(), 0);
}

const std::string cannot_open_text =
    "    Cannot open results file \n\n\n    End of program\n\n    Press any key to end\n";

TEST_F(Velligant, ResultsFileCannotBeOpened)
{
    // A name whose folder is a file.
    write_file(file("plain"), "x");
    // Opening a path below a regular file fails for root too, so this half needs no change of
    // user.
    terminal_session run({quick_program_path("velligant"), "N", "plain/MMXres.txt"}, options_);
    ASSERT_TRUE(run.wait_for("to end\n")) << run.screen();
    ASSERT_TRUE(run.press_key());
    // Status 1, where the usage text and the refusal without MMX both end with 0.
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.screen(),
              expected_head(banner_date(run.screen()), 512, "plain/MMXres.txt") + cannot_open_text);

    // A folder without write permission, for a user without root's override.
    remove(file("plain").c_str());
    // Must follow the removal of plain, which needs a writable folder. Mode 0555 keeps read
    // permission, so files_in_folder can still list it below.
    chmod(directory_.c_str(), 0555);
    options_.unprivileged = true;
    batch_result batch = run_batch({quick_program_path("velligant")}, options_);
    EXPECT_EQ(batch.exit_status, 1);
    EXPECT_EQ(batch.out, expected_head(banner_date(batch.out), 512, "MMXres.txt") + cannot_open_text);
    EXPECT_EQ(files_in_folder(), 0);
}

} // namespace
