// Things that another program may put at the name of a run's data file while the run waits:
// a file moved in, a link to another file, a FIFO. None of them is the run's to open, empty or
// remove.
#pragma once
#include "program_runner.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
