// Inside the platform layer: signals held over a span, and whether a name still leads to a
// file known by its device and inode. Both are safe in a signal handler.
#pragma once
#include <csignal>

#include <sys/stat.h>

// The signals of a set are held from construction to destruction.
class signals_held
{
  public:
    // Every signal: a table that a handler reads never changes halfway under it.
    signals_held()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    explicit signals_held(const sigset_t& set) { sigprocmask(SIG_BLOCK, &set, &previous_); }
    ~signals_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

  private:
    sigset_t previous_;
};

// Does name lead to the regular file of device and inode itself (no link followed)?
inline bool name_leads_to(const char* name, dev_t device, ino_t inode)
{
    struct stat info {
    };
    return lstat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}
