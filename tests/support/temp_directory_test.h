// A test fixture with a fresh temporary folder of its own, removed afterwards. Fixtures of
// code that makes its files in the working folder set works_in_directory_ (in their
// constructor): each test then runs with its folder as the working folder, and the one it
// started in comes back at its end.
#pragma once
#include "program_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class temp_directory_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        directory_ = make_temp_directory();
        if (works_in_directory_) {
            char here[4096];
            ASSERT_NE(getcwd(here, sizeof here), nullptr);
            ASSERT_EQ(chdir(directory_.c_str()), 0) << directory_;
            started_in_ = here;
        }
    }
    // Write rights come back first, so that tests of a read-only folder leave nothing behind.
    void TearDown() override
    {
        if (!started_in_.empty()) {
            EXPECT_EQ(chdir(started_in_.c_str()), 0) << started_in_;
            started_in_.clear();
        }
        chmod(directory_.c_str(), 0755);
        remove_tree(directory_);
    }
    // Starts again with an empty folder, for a table of cases within one test.
    void renew_directory()
    {
        TearDown();
        SetUp();
    }
    // The folder emptied anew, for helpers that run a table of programs in fresh folders.
    std::string fresh_directory()
    {
        renew_directory();
        return directory_;
    }
    // Options to run a program in the folder, killed after deadline_seconds_.
    run_options in_directory() const
    {
        run_options options;
        options.directory = directory_;
        options.deadline_seconds = deadline_seconds_;
        return options;
    }
    // Runs without a terminal and without standard input, as CI does.
    run_options in_batch() const
    {
        run_options options = in_directory();
        options.close_stdin = true;
        return options;
    }
    // The names of the files in the folder, in the order the folder lists them.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    std::string file(const std::string& name) const { return read_file(path(name)); }

    std::string directory_;
    int deadline_seconds_ = 60;
    bool works_in_directory_ = false;

  private:
    std::string started_in_;
};
