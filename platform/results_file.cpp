// Results files: opened for appending, written a record at a time, every write checked.
#include "results_file.h"

#include "process.h"

#include <cerrno>
#include <cstring>
#include <stdio_ext.h>

namespace
{

// The open results files and their names, for the failure line. The random disk test
// keeps two open.
constexpr int RESULTS_ROOM = 4;
constexpr std::size_t NAME_ROOM = 256;
constexpr std::size_t BUFFER_BYTES = 64 * 1024;
struct results_entry {
    std::FILE* file;
    char name[NAME_ROOM];
    char buffer[BUFFER_BYTES]; // glibc ignores the size of a buffer it allocates itself
};
results_entry open_results[RESULTS_ROOM];

results_entry* entry_of(std::FILE* file)
{
    for (results_entry& entry : open_results) {
        if (entry.file == file) {
            return &entry;
        }
    }
    return nullptr;
}

// The failure line, then the end of the run; entry is forgotten (its file is closed).
[[noreturn]] void end_after_failure(results_entry* entry, int error)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot write results file %s: %s\n", entry != nullptr ? entry->name : "",
                 std::strerror(error));
    if (entry != nullptr) {
        entry->file = nullptr;
    }
    platform_end_failed_run();
}

[[noreturn]] void fail_write(std::FILE* file, int error)
{
    results_entry* entry = entry_of(file);
    // What the file refused is dropped, not tried again when the process ends.
    __fpurge(file);
    std::fclose(file);
    end_after_failure(entry, error);
}

// Writes what the buffer holds; the reason of a failure, or 0.
int flush_error(std::FILE* file)
{
    errno = 0;
    if (std::fflush(file) != 0) {
        return errno != 0 ? errno : EIO;
    }
    // An earlier write failed when the buffer filled within a record.
    return std::ferror(file) ? EIO : 0;
}

} // namespace

std::FILE* platform_open_results(const char* name)
{
    results_entry* entry = entry_of(nullptr);
    std::FILE* file = entry != nullptr ? std::fopen(name, "a+") : nullptr;
    if (file == nullptr) {
        return nullptr;
    }
    std::setvbuf(file, entry->buffer, _IOFBF, sizeof entry->buffer);
    entry->file = file;
    std::snprintf(entry->name, sizeof entry->name, "%s", name);
    return file;
}

void platform_end_record(std::FILE* file)
{
    if (int error = flush_error(file)) {
        fail_write(file, error);
    }
    platform_check_console();
}

void platform_close_results(std::FILE* file)
{
    platform_end_record(file);
    results_entry* entry = entry_of(file);
    errno = 0;
    if (std::fclose(file) != 0) {
        end_after_failure(entry, errno != 0 ? errno : EIO);
    }
    if (entry != nullptr) {
        entry->file = nullptr;
    }
}
