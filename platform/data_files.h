// Data files of the disk tests: created exclusively and known by identity (device and inode,
// with a descriptor held so that the inode cannot be reused), so that a failed or interrupted
// run removes the files it made and never a file that merely stands at one of their names.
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

// Marks the file open at descriptor, found at name, as this run's own from now on.
void platform_own_data_file(const char* name, int descriptor);

// Opens an owned file for writing again, emptied, when name still leads to that very file
// (not a link, nor a file moved in since). When it does not, the run gives the name up: the
// file is no longer owned, and null is returned with errno EEXIST (ENOENT when nothing
// stands there). Null with errno set on any other failure; the file then stays owned.
std::FILE* platform_reopen_data_file(const char* name);

// The file stays when the run fails or is interrupted (the evidence of a damaged disk), but
// the run still knows it and may remove it itself.
void platform_keep_data_file(const char* name);

// The run is done with name: the file stays and is forgotten.
void platform_release_data_file(const char* name);

// Removes name if it still leads to the file the run made, and forgets it. True when removed.
bool platform_remove_data_file(const char* name);

// Removes every owned file that still stands at its name and forgets them all; safe in a
// signal handler. How many the run owned.
int platform_remove_owned_data_files();
