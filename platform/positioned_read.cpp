// Data files opened, described and read at chosen offsets.
#include "positioned_read.h"

#include "results_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void take_facts(const struct stat& info, file_facts* facts)
{
    facts->regular = S_ISREG(info.st_mode);
    facts->size = static_cast<std::int64_t>(info.st_size);
    facts->device = static_cast<std::uint64_t>(info.st_dev);
    facts->inode = static_cast<std::uint64_t>(info.st_ino);
}

} // namespace

bool platform_facts_of_name(const char* name, file_facts* facts)
{
    // The facts are filled in only after stat succeeds, so on failure the caller's struct keeps
    // whatever it held.
    struct stat info {
    };
    if (stat(name, &info) != 0) {
        return false;
    }
    take_facts(info, facts);
    return true;
}

bool platform_facts_of_descriptor(int descriptor, file_facts* facts)
{
    struct stat info {
    };
    if (fstat(descriptor, &info) != 0) {
        return false;
    }
    take_facts(info, facts);
    return true;
}

bool platform_facts_of_stream(std::FILE* stream, file_facts* facts)
{
    // A results stream comes from fopencookie and has no descriptor that fileno could return, so
    // the results table is asked first; any other stream gives -1 there and falls back to fileno.
    int descriptor = platform_results_descriptor(stream);
    return platform_facts_of_descriptor(descriptor >= 0 ? descriptor : fileno(stream), facts);
}

int platform_open_for_positioned_reads(const char* name)
{
    return open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::FILE* platform_empty_for_writing(int descriptor)
{
    int flags = fcntl(descriptor, F_GETFL);
    std::FILE* stream = nullptr;
    // fdopen with "w" does not truncate, hence the explicit ftruncate, which needs a descriptor
    // open for writing.
    if (flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
        ftruncate(descriptor, 0) == 0) {
        stream = fdopen(descriptor, "w");
    }
    if (stream == nullptr) {
        // close may overwrite errno, so the reason of the earlier failure is kept across it.
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return stream;
}

long platform_read_at(int descriptor, char* buffer, std::size_t room, std::int64_t offset)
{
    ssize_t count;
    do {
        // A read near the end comes back short: with 100 bytes of room at offset 50 of a 120-byte
        // file, count is 70.
        count = pread(descriptor, buffer, room, static_cast<off_t>(offset));
    } while (count < 0 && errno == EINTR);
    return static_cast<long>(count);
}

void platform_close_descriptor(int descriptor)
{
    close(descriptor);
}
