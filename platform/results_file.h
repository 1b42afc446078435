// Results files: appended to, one record at a time, every write checked.
#pragma once
#include <cstdio>

// fopen(name, "a+") with a 64 KiB full buffer, so that a record reaches the file in one
// append even when other copies append to the same file; null when it cannot be opened.
std::FILE* platform_open_results(const char* name);

// A record is complete: it is written now, in one write. On failure the program prints
// "Cannot write results file NAME: REASON" and ends as a failed run (status 1).
void platform_end_record(std::FILE* file);

// The last record written and the file closed, checked as above.
void platform_close_results(std::FILE* file);
