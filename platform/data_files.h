// Data files of the disk tests: created exclusively, and owned by the run until it releases
// them, so that a failed or interrupted run leaves none behind and never touches another's.
#pragma once
#include <cstdio>

// Creates name for writing in binary mode; never opens a file that exists (null with errno
// EEXIST), nor any other failure (null with errno set). The new file is owned.
std::FILE* platform_create_data_file(const char* name);

// Opens name for writing, created when missing, but neither emptied nor waited on (a FIFO
// without a reader fails at once), so that a file found unfit is left as it was. A file it
// creates is owned at once, in the same step for the ending signals; *created says so. The
// descriptor, or -1 with errno set.
int platform_open_data_file_unemptied(const char* name, bool* created);

// Marks name as this run's own: removed when the run fails or is interrupted.
void platform_own_data_file(const char* name);
// The run keeps name (it stays, or the run removes it itself).
void platform_release_data_file(const char* name);
// Removes every owned file; safe in a signal handler. How many the run owned.
int platform_remove_owned_data_files();
