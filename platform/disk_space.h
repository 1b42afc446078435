// Free space for the data files of the disk tests.
#pragma once
#include <cstdint>

// Bytes that an unprivileged writer may still use on the file system holding the folder of
// path (the current folder for a bare name); -1 when it cannot be told.
std::int64_t platform_free_bytes(const char* path);
