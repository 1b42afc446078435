// Results files: appended to, one record at a time, every write checked.
#pragma once
#include <cstdio>

// Opens name for appending, as fopen(name, "a+") does; null when it cannot be opened. What
// is printed to the stream is held until the record ends, so that a record reaches the file
// in one append even when other copies append to the same file.
std::FILE* platform_open_results(const char* name);

// Creates name, empty, only when no file of that name exists: 0, or the errno (EEXIST when
// one does). A run's claim of a results file that must be its own.
int platform_claim_results(const char* name);

// A record is complete: it is appended now, in one write. On failure the file is cut back
// to its length before the record (it holds whole records only), every other results file's
// unwritten text is dropped, the program prints "Cannot write results file NAME: REASON"
// and ends as a failed run (status 1).
void platform_end_record(std::FILE* file);

// The last record written and the file closed, checked as above.
void platform_close_results(std::FILE* file);

// Every open results file's record ended and written, as above; the end of a failed run.
void platform_commit_results();

// The descriptor of an open results file, or -1.
int platform_results_descriptor(std::FILE* file);
