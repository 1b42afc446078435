// Data files known by identity: created exclusively, removed on failure and interruption only
// while their names still lead to them.
#include "data_files.h"

#include "held_signals.h"
#include "positioned_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Room for the four files of the patterned-block test and a few more; names of the fields
// of the disk tests (80 characters at most) fit.
constexpr int KNOWN_ROOM = 8;
constexpr std::size_t NAME_ROOM = 256;

enum : int { FREE = 0, OWNED = 1, KEPT = 2 };

// A file the run made. The descriptor is held for as long as the entry lives: while it is
// open, no other file can be given the same inode, so device and inode tell this file apart.
struct known_file {
    volatile std::sig_atomic_t state;
    int descriptor;
    dev_t device;
    ino_t inode;
    char name[NAME_ROOM];
};
known_file known[KNOWN_ROOM];

known_file* entry_of(const char* name)
{
    for (known_file& file : known) {
        if (file.state != FREE && std::strcmp(file.name, name) == 0) {
            return &file;
        }
    }
    return nullptr;
}

bool still_at_name(const known_file& file)
{
    return name_leads_to(file.name, file.device, file.inode);
}

// Forgets an entry; safe in a signal handler. Called with the signals held, or from one.
void forget(known_file& file)
{
    file.state = FREE;
    close(file.descriptor);
    file.descriptor = -1;
}

void remove_and_forget(known_file& file)
{
    if (still_at_name(file)) {
        unlink(file.name);
    }
    forget(file);
}

// Enters the file open at descriptor under name, with a descriptor of its own: 0, or the errno
// (a name too long for the table, a full table). Called with the signals held.
int enter(const char* name, int descriptor, int state)
{
    if (std::strlen(name) >= NAME_ROOM) {
        return ENAMETOOLONG;
    }
    if (known_file* old = entry_of(name)) {
        forget(*old);
    }
    for (known_file& file : known) {
        if (file.state != FREE) {
            continue;
        }
        struct stat info {
        };
        if (fstat(descriptor, &info) != 0) {
            return errno;
        }
        int held = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            return errno;
        }
        file.descriptor = held;
        file.device = info.st_dev;
        file.inode = info.st_ino;
        std::strcpy(file.name, name);
        file.state = state;
        return 0;
    }
    return EMFILE;
}

// A file just created at name that cannot be entered goes again at once.
int enter_created(const char* name, int descriptor)
{
    int error = enter(name, descriptor, OWNED);
    if (error != 0) {
        unlink(name);
        close(descriptor);
    }
    return error;
}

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
        if (int error = enter_created(name, fd)) {
            errno = error;
            return nullptr;
        }
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        platform_remove_data_file(name);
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
        if (int error = enter_created(name, fd)) {
            errno = error;
            return -1;
        }
        *created = true;
        return fd;
    }
    if (errno != EEXIST) {
        return -1;
    }
    return open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

void platform_own_data_file(const char* name, int descriptor)
{
    signals_held held;
    enter(name, descriptor, OWNED);
}

std::FILE* platform_reopen_data_file(const char* name)
{
    known_file* file = entry_of(name);
    if (file == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    // Not followed through a link, not waited on (a FIFO), and checked again once open, so
    // that whatever was moved in since is neither opened for long nor emptied.
    int fd = -1;
    if (still_at_name(*file)) {
        fd = open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ELOOP && errno != ENXIO && errno != ENOENT) {
            return nullptr; // the file is still ours; the failure removes it
        }
    }
    struct stat info {
    };
    bool same = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == file->device &&
                info.st_ino == file->inode;
    if (!same) {
        int error = lstat(name, &info) == 0 ? EEXIST : ENOENT;
        if (fd >= 0) {
            close(fd);
        }
        platform_release_data_file(name);
        errno = error;
        return nullptr;
    }
    return platform_empty_for_writing(fd);
}

void platform_keep_data_file(const char* name)
{
    signals_held held;
    if (known_file* file = entry_of(name)) {
        file->state = KEPT;
    }
}

void platform_release_data_file(const char* name)
{
    signals_held held;
    if (known_file* file = entry_of(name)) {
        forget(*file);
    }
}

bool platform_remove_data_file(const char* name)
{
    signals_held held;
    known_file* file = entry_of(name);
    if (file == nullptr) {
        return false;
    }
    bool there = still_at_name(*file);
    remove_and_forget(*file);
    return there;
}

int platform_remove_owned_data_files()
{
    signals_held held; // safe in a handler too, and a handler never meets this loop halfway
    int removed = 0;
    for (known_file& file : known) {
        if (file.state == OWNED) {
            remove_and_forget(file);
            ++removed;
        }
    }
    return removed;
}
