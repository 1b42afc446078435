// Tick source of a framboll build for tests: every reading of the clock, once the data file
// is named, also reports on standard error how many descriptors of the process are open on
// it and how long it is, so that a test sees which opens and closes fall inside a span.
#include "platform/cpu.h"
#include "platform/sleep.h"
#include "platform/tick_source.h"
#include "sequential_disk.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const std::int64_t start_nanoseconds = platform_monotonic_nanoseconds();

// Descriptors whose file is the data file (the same device and inode).
int descriptors_on(const struct stat& data)
{
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return -1;
    }
    while (dirent* entry = readdir(folder)) {
        struct stat info {
        };
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (entry->d_name[0] != '.' && stat(link.c_str(), &info) == 0 && info.st_dev == data.st_dev &&
            info.st_ino == data.st_ino) {
            ++count;
        }
    }
    closedir(folder);
    return count;
}

void report()
{
    if (data_path[0] == '\0') {
        return;
    }
    struct stat data {
    };
    if (stat(data_path, &data) != 0) {
        std::fprintf(stderr, "clock: no data file\n");
        return;
    }
    std::fprintf(stderr, "clock: %d open, %lld bytes\n", descriptors_on(data),
                 static_cast<long long>(data.st_size));
}

} // namespace

std::uint64_t platform_elapsed_hundredths()
{
    report();
    return static_cast<std::uint64_t>((platform_monotonic_nanoseconds() - start_nanoseconds) / 10000000);
}

void platform_sleep_seconds(unsigned seconds)
{
    sleep(seconds);
}

cpu_mmx platform_cpu_mmx()
{
    return cpu_mmx::present;
}
