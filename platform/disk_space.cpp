// Free space of a file system, from statvfs of the folder a file is to be created in.
#include "disk_space.h"

#include <string>

#include <sys/statvfs.h>

std::int64_t platform_free_bytes(const char* path)
{
    std::string folder = path;
    std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    struct statvfs info {
    };
    if (statvfs(folder.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}
