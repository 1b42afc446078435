// Data files owned by the run: created exclusively, removed on failure and interruption.
#include "data_files.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Room for the four files of the patterned-block test and a few more; names of the fields
// of the disk tests (80 characters at most) fit.
constexpr int OWNED_ROOM = 8;
constexpr std::size_t NAME_ROOM = 256;
char owned_names[OWNED_ROOM][NAME_ROOM];
volatile std::sig_atomic_t owned_in_use[OWNED_ROOM];

// The ending signals are held while the table changes, so a handler never sees half a name.
class signals_held
{
  public:
    signals_held()
    {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

  private:
    sigset_t previous_;
};

} // namespace

std::FILE* platform_create_data_file(const char* name)
{
    int fd = -1;
    {
        // Created and marked as owned in one step for the ending signals: an interrupt that
        // lands in between would leave a file that no run removes.
        signals_held held;
        fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            return nullptr;
        }
        platform_own_data_file(name);
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        unlink(name);
        platform_release_data_file(name);
        errno = error;
    }
    return file;
}

int platform_open_data_file_unemptied(const char* name, bool* created)
{
    signals_held held;
    *created = false;
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0) {
        *created = true;
        platform_own_data_file(name);
        return fd;
    }
    if (errno != EEXIST) {
        return -1;
    }
    return open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

void platform_own_data_file(const char* name)
{
    if (std::strlen(name) >= NAME_ROOM) {
        return;
    }
    signals_held held;
    for (int i = 0; i < OWNED_ROOM; ++i) {
        if (!owned_in_use[i]) {
            std::strcpy(owned_names[i], name);
            owned_in_use[i] = 1;
            return;
        }
    }
}

void platform_release_data_file(const char* name)
{
    signals_held held;
    for (int i = 0; i < OWNED_ROOM; ++i) {
        if (owned_in_use[i] && std::strcmp(owned_names[i], name) == 0) {
            owned_in_use[i] = 0;
        }
    }
}

int platform_remove_owned_data_files()
{
    int removed = 0;
    for (int i = 0; i < OWNED_ROOM; ++i) {
        if (owned_in_use[i]) {
            unlink(owned_names[i]);
            owned_in_use[i] = 0;
            ++removed;
        }
    }
    return removed;
}
