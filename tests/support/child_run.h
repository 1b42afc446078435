// Runs a piece of a test in a child process, as a program's run, with its standard error to a
// file; and a write lock on a file, held as another program would hold it.
#pragma once
#include "program_runner.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts body in a child with standard error to the file screen; the child ends with status 98
// if body returns.
template <class Body> pid_t start_child(const std::string& screen, Body body)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(screen.c_str(), "w", stderr)) {
            _exit(99);
        }
        body();
        _exit(98);
    }
    return child;
}

// The exit status of child, or -1 when a signal ended it.
inline int wait_child(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <class Body> int in_child(const std::string& screen, Body body)
{
    return wait_child(start_child(screen, body));
}

// Waits until the file at path holds text; false after timeout_ms.
inline bool wait_for_file_text(const std::string& path, const std::string& text, int timeout_ms = 10000)
{
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (read_file(path).find(text) != std::string::npos) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

// An fcntl write lock on the whole file at path, held until the end of the scope.
class held_lock
{
  public:
    explicit held_lock(const std::string& path) : fd_(open(path.c_str(), O_RDWR))
    {
        struct flock lock {
        };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        held_ = fd_ >= 0 && fcntl(fd_, F_SETLK, &lock) == 0;
    }
    ~held_lock() { release(); }
    held_lock(const held_lock&) = delete;
    held_lock& operator=(const held_lock&) = delete;
    bool held() const { return held_; }
    void release()
    {
        if (fd_ >= 0) {
            close(fd_); // the lock goes with the descriptor
            fd_ = -1;
        }
        held_ = false;
    }

  private:
    int fd_;
    bool held_ = false;
};
