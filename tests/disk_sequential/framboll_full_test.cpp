// The real framboll at the system-call level: every 64 KiB block of its data file is one
// write, and one read in each pass, each of the whole block. Skipped without strace.
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>

namespace
{

struct data_file_calls {
    int writes = 0;       // write calls on the data file
    int block_writes = 0; // of them, those of one whole block
    int reads = 0;
    int block_reads = 0;
};

// The calls on descriptors opened on a name ending in ".tmp", from strace -f -s 0 output.
data_file_calls calls_on_data_file(const std::string& trace)
{
    static const std::regex open_call(R"(openat\(AT_FDCWD, "[^"]*\.tmp", [^)]*\)\s+= (\d+))");
    static const std::regex close_call(R"(close\((\d+)\)\s+= 0)");
    static const std::regex data_call(R"((write|read)\((\d+), .*, (\d+)\)\s+= (-?\d+))");
    std::map<int, bool> data_fds;
    data_file_calls calls;
    for (const std::string& line : split_lines(trace)) {
        std::smatch m;
        if (std::regex_search(line, m, open_call)) {
            data_fds[std::stoi(m[1])] = true;
        } else if (std::regex_search(line, m, close_call)) {
            data_fds.erase(std::stoi(m[1]));
        } else if (std::regex_search(line, m, data_call) && data_fds.count(std::stoi(m[2])) != 0) {
            bool whole = m[3] == "65536" && m[4] == "65536";
            if (m[1] == "write") {
                ++calls.writes;
                calls.block_writes += whole ? 1 : 0;
            } else {
                ++calls.reads;
                calls.block_reads += whole ? 1 : 0;
            }
        }
    }
    return calls;
}

TEST(FrambollFull, EachBlockIsOneWriteAndOneReadPerPass)
{
    if (std::system("command -v strace > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::string directory = make_temp_directory();
    run_options options;
    options.directory = directory;
    options.close_stdin = true;
    options.deadline_seconds = 120;
    batch_result run = run_batch(
        {"/bin/sh", "-c", "exec strace -f -s 0 -e trace=openat,close,write,read -o strace.txt \"$0\" 64 2 s",
         program_path("framboll")},
        options);
    ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
    data_file_calls calls = calls_on_data_file(read_file(directory + "/strace.txt"));
    EXPECT_EQ(calls.writes, 1024);
    EXPECT_EQ(calls.block_writes, 1024);
    EXPECT_EQ(calls.reads, 2 * 1024);
    EXPECT_EQ(calls.block_reads, 2 * 1024);
    EXPECT_NE(run.out.find(" seconds for read pass   2 at "), std::string::npos) << run.out;
    remove_tree(directory);
}

} // namespace
