// Results files: opened for appending, written a record at a time, every write checked.
//
// What a program prints to a results file is gathered in memory until the record ends; the
// record then goes to the file in one append, under a write lock that other copies of the
// suite's programs take too. When the file refuses part of it (a full disk, a file-size
// limit), the file is cut back to its length before the record, so it only ever holds whole
// records and the next run's record starts on a line of its own.
#include "results_file.h"

#include "data_files.h"
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdio_ext.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The open results files and their names, for the failure line. The random disk test
// keeps two open.
constexpr int RESULTS_ROOM = 4;
constexpr std::size_t NAME_ROOM = 256;
constexpr std::size_t STREAM_BUFFER_BYTES = 64 * 1024;
struct results_entry {
    std::FILE* file;
    int fd;
    char name[NAME_ROOM];
    char* record; // what the record holds so far, not yet in the file
    std::size_t record_bytes;
    std::size_t record_room;
};
results_entry open_results[RESULTS_ROOM];

results_entry* entry_of(std::FILE* file)
{
    for (results_entry& entry : open_results) {
        if (file != nullptr && entry.file == file) {
            return &entry;
        }
    }
    return nullptr;
}

results_entry* free_entry()
{
    for (results_entry& entry : open_results) {
        if (entry.file == nullptr) {
            return &entry;
        }
    }
    return nullptr;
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

void forget(results_entry& entry)
{
    std::free(entry.record);
    entry = results_entry{};
}

// The ending signals and the other copies are held off while a record goes out, so neither
// an interrupt nor another copy's append comes between the write and a cut-back.
class record_guard
{
  public:
    explicit record_guard(int fd) : fd_(fd)
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
            sigaddset(&ending, signal_number);
        }
        sigprocmask(SIG_BLOCK, &ending, &previous_);
        struct flock lock {
        };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // A file system without locks still gets the record; the cut-back is then only safe
        // for one copy at a time, as the appends always were.
        while (fcntl(fd_, F_SETLKW, &lock) != 0 && errno == EINTR) {
        }
    }
    ~record_guard()
    {
        struct flock lock {
        };
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        fcntl(fd_, F_SETLK, &lock);
        sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    record_guard(const record_guard&) = delete;
    record_guard& operator=(const record_guard&) = delete;

  private:
    int fd_;
    sigset_t previous_;
};

// Appends the record; 0, or the reason of the failure after the file was cut back. The
// record stays held either way: the caller empties it.
int append_record(results_entry& entry)
{
    if (entry.record_bytes == 0) {
        return 0;
    }
    record_guard guard(entry.fd);
    struct stat before {
    };
    bool regular = fstat(entry.fd, &before) == 0 && S_ISREG(before.st_mode);
    std::size_t done = 0;
    int error = 0;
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
    if (error != 0 && done > 0 && regular) {
        // Part of the record went in: take it back, so no torn record stays in the file.
        if (ftruncate(entry.fd, before.st_size) != 0) {
            // Nothing more to do: the failure line still names the file.
        }
    }
    return error;
}

// The stream closed: what it still held is appended, checked, and the descriptor closed.
int let_go(void* cookie)
{
    results_entry& entry = *static_cast<results_entry*>(cookie);
    int error = append_record(entry);
    entry.record_bytes = 0;
    if (close(entry.fd) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    forget(entry);
    errno = error;
    return error != 0 ? -1 : 0;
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

// Every open results file dropped unwritten, its descriptor closed.
void discard_all()
{
    for (results_entry& entry : open_results) {
        if (entry.file != nullptr) {
            __fpurge(entry.file);
            entry.record_bytes = 0;
            std::fclose(entry.file); // closes the descriptor and forgets the entry
        }
    }
}

// The failure line, then the end of the run. What any results file still held unwritten is
// dropped, never written by the process's end.
[[noreturn]] void end_after_failure(const char* name, int error)
{
    platform_remove_owned_data_files();
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot write results file %s: %s\n", name, std::strerror(error));
    discard_all();
    platform_end_failed_run();
}

[[noreturn]] void fail_write(results_entry& entry, int error)
{
    char name[NAME_ROOM];
    std::memcpy(name, entry.name, sizeof name);
    end_after_failure(name, error);
}

// A run that returns from main without closing a results file still gets its last record,
// checked like every other.
void commit_at_exit()
{
    for (results_entry& entry : open_results) {
        if (entry.file != nullptr) {
            int error = gather_stream(entry);
            if (error == 0) {
                error = append_record(entry);
                entry.record_bytes = 0;
            }
            if (error != 0) {
                std::fprintf(stderr, "Cannot write results file %s: %s\n", entry.name, std::strerror(error));
                discard_all();
                std::fflush(nullptr);
                _exit(1);
            }
        }
    }
}

} // namespace

std::FILE* platform_open_results(const char* name)
{
    static bool exit_hook = std::atexit(commit_at_exit) == 0;
    (void)exit_hook;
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
    cookie_io_functions_t io{};
    io.write = gather;
    io.close = let_go;
    std::FILE* file = fopencookie(entry, "a", io);
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IOFBF, STREAM_BUFFER_BYTES);
    entry->file = file;
    entry->fd = fd;
    std::snprintf(entry->name, sizeof entry->name, "%s", name);
    return file;
}

int platform_claim_results(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

void platform_end_record(std::FILE* file)
{
    if (results_entry* entry = entry_of(file)) {
        int error = gather_stream(*entry);
        if (error == 0) {
            error = append_record(*entry);
        }
        if (error != 0 && platform_remove_owned_data_files() > 0) {
            // The run's own data may be what filled the disk: without it the record may fit,
            // and the run ends as failed with its record whole in the file.
            int first_error = error;
            error = append_record(*entry);
            entry->record_bytes = 0;
            fail_write(*entry, error != 0 ? error : first_error);
        }
        entry->record_bytes = 0;
        if (error != 0) {
            fail_write(*entry, error);
        }
    }
    platform_check_console();
}

void platform_close_results(std::FILE* file)
{
    platform_end_record(file);
    results_entry* entry = entry_of(file);
    if (entry == nullptr) {
        return;
    }
    char name[NAME_ROOM];
    std::memcpy(name, entry->name, sizeof name);
    errno = 0;
    if (std::fclose(file) != 0) {
        end_after_failure(name, errno != 0 ? errno : EIO);
    }
}

void platform_commit_results()
{
    for (results_entry& entry : open_results) {
        if (entry.file != nullptr) {
            platform_end_record(entry.file);
        }
    }
}

int platform_results_descriptor(std::FILE* file)
{
    results_entry* entry = entry_of(file);
    return entry != nullptr ? entry->fd : -1;
}
