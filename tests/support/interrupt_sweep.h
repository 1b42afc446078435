// Ctrl+C at every moment of a run: interrupt times that sweep the length of an uninterrupted
// run, each run in a fresh folder.
#pragma once
#include "program_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// After each interrupted run of argv in the folder that fresh_folder() empties and returns,
// only results files (".txt") that hold something may be left: no data file, no empty file.
inline void expect_interrupts_leave_no_empty_files(const std::vector<std::string>& argv,
                                                   const std::function<std::string()>& fresh_folder,
                                                   int times = 40)
{
    using clock = std::chrono::steady_clock;
    run_options options;
    options.directory = fresh_folder();
    options.close_stdin = true;
    clock::time_point start = clock::now();
    ASSERT_EQ(run_batch(argv, options).exit_status, 0);
    const auto run_length = clock::now() - start;
    for (int i = 0; i < times; ++i) {
        SCOPED_TRACE("interrupt " + std::to_string(i) + " of " + std::to_string(times));
        options.directory = fresh_folder();
        options.close_stdin = false;
        terminal_session session(argv, options);
        std::this_thread::sleep_for(run_length * i / times);
        session.signal_foreground(SIGINT);
        session.wait_exit(20000);
        for (const auto& entry : std::filesystem::directory_iterator(options.directory)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(entry.path().extension(), ".txt") << name << " was left";
            EXPECT_GT(std::filesystem::file_size(entry.path()), 0u) << "an empty " << name << " was left";
        }
    }
}
