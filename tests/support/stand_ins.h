// Things that another program may put at the name of a run's data file while the run waits:
// a file moved in, a link to another file, a FIFO. None of them is the run's to open, empty or
// remove.
#pragma once
#include "format_pattern.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct stand_in {
    const char* what;
    // Puts it at name, in place of what stands there; other is a file of another's beside it.
    void (*put)(const std::string& name, const std::string& other);
};

inline const stand_in STAND_INS[] = {
    {"a file moved in",
     [](const std::string& name, const std::string&) {
         write_file(name + ".moved", "moved in");
         std::rename((name + ".moved").c_str(), name.c_str());
     }},
    {"a link to another file",
     [](const std::string& name, const std::string& other) {
         unlink(name.c_str());
         if (symlink(other.c_str(), name.c_str()) != 0) {
             std::perror("symlink");
         }
     }},
    {"a FIFO",
     [](const std::string& name, const std::string&) {
         unlink(name.c_str());
         mkfifo(name.c_str(), 0644);
     }},
};

// The inode that stands at name itself (a link not followed), or 0.
inline ino_t inode_at(const std::string& name)
{
    struct stat info {
    };
    return lstat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A disk test's run under a terminal, with a stand-in put at one of its data file names while
// it waits at a question: then Ctrl+C, or the answer "1" and the run's failure (its screen ends
// with failure_end), a key, status 1. Neither removes the stand-in. The run's job name, or "".
struct stand_in_run {
    std::vector<std::string> argv;
    std::string question;      // the prompt at which the stand-in is put
    std::string job_in_screen; // a format of the screen whose one %s prints the job name
    std::string job_pattern;   // the fragment of that %s
    std::string extension;     // of the data file replaced
    std::string failure_end;   // the screen's last text after the answer
};

inline std::string run_with_stand_in(const stand_in_run& run, const stand_in& stand, bool interrupted,
                                     const std::string& directory)
{
    run_options options;
    options.directory = directory;
    const std::string other = directory + "/other";
    write_file(other, "another's");
    terminal_session session(run.argv, options);
    EXPECT_TRUE(session.wait_for(run.question)) << session.screen();
    std::vector<printed_field> found;
    const std::string screen = session.screen();
    if (!finds_format(screen, run.job_in_screen, {run.job_pattern}, &found)) {
        ADD_FAILURE() << "no job name in " << screen;
        return "";
    }
    const std::string job = found[0].text;
    const std::string data = directory + "/" + job + run.extension;
    stand.put(data, other);
    const ino_t stand_in_inode = inode_at(data);
    if (interrupted) {
        session.signal_foreground(SIGINT);
        EXPECT_EQ(session.wait_exit(), -1);
    } else {
        session.send_line("1");
        EXPECT_TRUE(session.wait_for(run.failure_end)) << session.screen();
        EXPECT_TRUE(session.press_key());
        EXPECT_EQ(session.wait_exit(), 1);
    }
    EXPECT_EQ(inode_at(data), stand_in_inode) << "the stand-in was removed";
    EXPECT_EQ(read_file(other), "another's");
    return job;
}

// Every stand-in, with Ctrl+C and with the failing write, each run in the folder that
// fresh_folder() empties and returns; check(job, interrupted) after each.
template <class Fresh, class Check>
void run_with_every_stand_in(const stand_in_run& run, Fresh fresh_folder, Check check)
{
    for (const stand_in& stand : STAND_INS) {
        for (bool interrupted : {false, true}) {
            SCOPED_TRACE(std::string(stand.what) + (interrupted ? ", then Ctrl+C" : ", then the write"));
            check(run_with_stand_in(run, stand, interrupted, fresh_folder()), interrupted);
        }
    }
}
