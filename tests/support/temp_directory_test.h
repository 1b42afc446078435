// A test fixture with a fresh temporary folder of its own, removed afterwards.
#pragma once
#include "program_runner.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

class temp_directory_test : public ::testing::Test
{
  protected:
    void SetUp() override { directory_ = make_temp_directory(); }
    // Write rights come back first, so that tests of a read-only folder leave nothing behind.
    void TearDown() override
    {
        chmod(directory_.c_str(), 0755);
        remove_tree(directory_);
    }
    // Starts again with an empty folder, for a table of cases within one test.
    void renew_directory()
    {
        TearDown();
        SetUp();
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
};
