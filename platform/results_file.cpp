// Results files: opened for appending, written a record at a time, every write checked.
//
// What a program prints to a results file is gathered in memory until the record ends; the
// record then goes to the file in one append, under a write lock that other copies of the
// suite's programs take too. When the file refuses part of it (a full disk, a file-size
// limit), the file is cut back to its length before the record, so it only ever holds whole
// records and the next run's record starts on a line of its own.
#include "results_file.h"

#include "held_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <stdio_ext.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The open results files and their names, for the failure line, and the claims not yet
// opened. The random disk test keeps two open.
constexpr int RESULTS_ROOM = 6;
constexpr std::size_t NAME_ROOM = 256;
constexpr std::size_t STREAM_BUFFER_BYTES = 64 * 1024;
struct results_entry {
    volatile std::sig_atomic_t in_use;
    std::FILE* file; // null for a claim not yet opened
    int fd;
    bool claimed; // created empty by this run's claim
    dev_t device;
    ino_t inode;
    char name[NAME_ROOM];
    char* record; // what the record holds so far, not yet in the file
    std::size_t record_bytes;
    std::size_t record_room;
};
results_entry entries[RESULTS_ROOM];

// How long a locked file is waited for before the screen says so, in steps of 10 ms.
constexpr int QUIET_LOCK_TRIES = 100;

results_entry* entry_of(std::FILE* file)
{
    for (results_entry& entry : entries) {
        if (file != nullptr && entry.in_use && entry.file == file) {
            return &entry;
        }
    }
    return nullptr;
}

results_entry* claim_of(const char* name)
{
    for (results_entry& entry : entries) {
        if (entry.in_use && entry.file == nullptr && std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

results_entry* free_entry()
{
    for (results_entry& entry : entries) {
        if (!entry.in_use) {
            return &entry;
        }
    }
    return nullptr;
}

// Does the entry's name still lead to the file it has open?
bool still_at_name(const results_entry& entry)
{
    return name_leads_to(entry.name, entry.device, entry.inode);
}

void forget(results_entry& entry)
{
    signals_held held;
    std::free(entry.record);
    entry = results_entry{};
}

// The stream's writes land in the record; they never fail but for want of memory.
ssize_t gather(void* cookie, const char* bytes, std::size_t size)
{
    results_entry& entry = *static_cast<results_entry*>(cookie);
    if (entry.record_bytes + size > entry.record_room) {
        std::size_t room = entry.record_room != 0 ? entry.record_room : STREAM_BUFFER_BYTES;
        while (room < entry.record_bytes + size) {
            room *= 2;
        }
        char* grown = static_cast<char*>(std::realloc(entry.record, room));
        if (grown == nullptr) {
            errno = ENOMEM;
            return -1;
        }
        entry.record = grown;
        entry.record_room = room;
    }
    std::memcpy(entry.record + entry.record_bytes, bytes, size);
    entry.record_bytes += size;
    return static_cast<ssize_t>(size);
}

// The stream closed: its descriptor goes with it. Its record has been written or dropped.
int let_go(void* cookie)
{
    results_entry& entry = *static_cast<results_entry*>(cookie);
    int error = close(entry.fd) != 0 ? errno : 0;
    forget(entry);
    errno = error;
    return error != 0 ? -1 : 0;
}

bool set_lock(int fd, short type, bool wait)
{
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0;
}

// Takes the write lock that the other copies take for their appends. A copy that holds it
// for long (stopped in its own append, say) is waited for, interruptibly, and the screen says
// so. False when the file cannot be locked at all (a file system without locks).
bool take_lock(const results_entry& entry)
{
    for (int tries = 0; tries < QUIET_LOCK_TRIES; ++tries) {
        if (set_lock(entry.fd, F_WRLCK, false)) {
            return true;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            return false;
        }
        timespec step{0, 10000000};
        nanosleep(&step, nullptr);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "Waiting for results file %s, locked by another program\n", entry.name);
    std::fflush(stderr);
    for (;;) {
        if (set_lock(entry.fd, F_WRLCK, true)) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// The ending signals and a stop, which are held from the moment the lock is taken until the
// append, and its cut-back, are done, so that no interrupt comes between the two.
sigset_t ending_signals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        sigaddset(&ending, signal_number);
    }
    return ending;
}

// Appends the record; 0, or the reason of the failure after the file was cut back. The
// record stays held either way: the caller empties it.
int append_record(results_entry& entry)
{
    if (entry.record_bytes == 0) {
        return 0;
    }
    bool locked = take_lock(entry);
    int error = 0;
    {
        signals_held held(ending_signals());
        struct stat before {
        };
        bool regular = fstat(entry.fd, &before) == 0 && S_ISREG(before.st_mode);
        std::size_t done = 0;
        while (done < entry.record_bytes) {
            ssize_t n = write(entry.fd, entry.record + done, entry.record_bytes - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // Part of the record went in: take it back, so no torn record stays in the file.
        // Without the lock, only when nothing but this part came in since: another copy's
        // record after it must not be cut away.
        struct stat after {
        };
        if (error != 0 && done > 0 && regular &&
            (locked ||
             (fstat(entry.fd, &after) == 0 && after.st_size == before.st_size + static_cast<off_t>(done)))) {
            if (ftruncate(entry.fd, before.st_size) != 0) {
                // Nothing more to do: the failure line still names the file.
            }
        }
        if (locked) {
            set_lock(entry.fd, F_UNLCK, false);
        }
    }
    return error;
}

// The stream's own buffer into the record; 0, or the reason it could not be taken.
int gather_stream(results_entry& entry)
{
    errno = 0;
    if (std::fflush(entry.file) != 0 || std::ferror(entry.file)) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

// A stream on the descriptor of entry, which holds its name and descriptor already.
std::FILE* attach_stream(results_entry& entry)
{
    cookie_io_functions_t io{};
    io.write = gather;
    io.close = let_go;
    std::FILE* file = fopencookie(&entry, "a", io);
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IOFBF, STREAM_BUFFER_BYTES);
        signals_held held;
        entry.file = file;
    }
    return file;
}

// Enters a descriptor under name; false (errno set) when it cannot be described or the table
// is full.
bool enter(results_entry& entry, const char* name, int fd, bool claimed)
{
    struct stat info {
    };
    if (fstat(fd, &info) != 0) {
        return false;
    }
    signals_held held;
    entry.fd = fd;
    entry.claimed = claimed;
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.in_use = 1;
    return true;
}

} // namespace

std::FILE* platform_open_results(const char* name)
{
    if (results_entry* claim = claim_of(name)) {
        if (still_at_name(*claim)) {
            return attach_stream(*claim);
        }
        // Something else stands at the name now: the claim is given up, not removed.
        close(claim->fd);
        forget(*claim);
    }
    results_entry* entry = free_entry();
    if (entry == nullptr) {
        errno = EMFILE;
        return nullptr;
    }
    // As fopen(name, "a+") opens it: read and append, created when missing.
    int fd = open(name, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    if (!enter(*entry, name, fd, false)) {
        int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* file = attach_stream(*entry);
    if (file == nullptr) {
        int error = errno;
        close(fd);
        forget(*entry);
        errno = error;
    }
    return file;
}

int platform_claim_results(const char* name)
{
    // A run claims one results file: one claimed before and never opened is let go (it stays).
    for (results_entry& earlier : entries) {
        if (earlier.in_use && earlier.file == nullptr) {
            close(earlier.fd);
            forget(earlier);
        }
    }
    results_entry* entry = free_entry();
    if (entry == nullptr) {
        return EMFILE;
    }
    int fd = -1;
    {
        // Created and entered in one step for the ending signals, which remove it again.
        signals_held held;
        fd = open(name, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            return errno;
        }
        if (!enter(*entry, name, fd, true)) {
            int error = errno;
            unlink(name);
            close(fd);
            return error;
        }
    }
    return 0;
}

int platform_results_descriptor(std::FILE* file)
{
    results_entry* entry = entry_of(file);
    return entry != nullptr ? entry->fd : -1;
}

record_result results_write_record(std::FILE* file)
{
    record_result result;
    results_entry* entry = entry_of(file);
    if (entry == nullptr) {
        return result;
    }
    result.error = gather_stream(*entry);
    if (result.error != 0) {
        entry->record_bytes = 0;
        return result;
    }
    result.error = append_record(*entry);
    result.refused = result.error != 0;
    if (!result.refused) {
        entry->record_bytes = 0;
    }
    return result;
}

void results_drop_record(std::FILE* file)
{
    if (results_entry* entry = entry_of(file)) {
        __fpurge(file);
        entry->record_bytes = 0;
    }
}

const char* results_name(std::FILE* file)
{
    results_entry* entry = entry_of(file);
    return entry != nullptr ? entry->name : "";
}

std::FILE* results_next_open(std::FILE* after)
{
    bool past = after == nullptr;
    for (results_entry& entry : entries) {
        if (!entry.in_use || entry.file == nullptr) {
            continue;
        }
        if (past) {
            return entry.file;
        }
        past = entry.file == after;
    }
    return nullptr;
}

int results_close(std::FILE* file)
{
    errno = 0;
    if (std::fclose(file) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

void results_drop_all()
{
    for (results_entry& entry : entries) {
        if (entry.in_use && entry.file != nullptr) {
            results_drop_record(entry.file);
            std::fclose(entry.file); // closes the descriptor and forgets the entry
        }
    }
}

void results_remove_unused_claims()
{
    for (results_entry& entry : entries) {
        struct stat info {
        };
        if (entry.in_use && entry.claimed && fstat(entry.fd, &info) == 0 && info.st_size == 0 &&
            still_at_name(entry)) {
            unlink(entry.name);
        }
    }
}
