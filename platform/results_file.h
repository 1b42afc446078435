// Results files: appended to a whole record at a time. This layer writes and reports; how a
// run ends when a write fails is the run ending's (run_ending.h).
#pragma once
#include <cstdio>

// Opens name for appending, as fopen(name, "a+") does; null when it cannot be opened. What
// is printed to the stream is held until the record ends, so that a record reaches the file
// in one append even when other copies append to the same file. A name that this run has
// claimed is opened on the claimed file itself.
std::FILE* platform_open_results(const char* name);

// Creates name, empty, only when no file of that name exists: 0, or the errno (EEXIST when
// one does). A run's claim of a results file that must be its own; when the run fails or is
// interrupted before any record reaches it, the empty file is removed again. A run has one
// claim: an earlier one not yet opened is let go (its file stays).
int platform_claim_results(const char* name);

// The descriptor of an open results file, or -1.
int platform_results_descriptor(std::FILE* file);

// What became of a record.
struct record_result {
    int error = 0;        // 0 when written, else the errno
    bool refused = false; // the file refused the write (and was cut back); the record is
                          // still held, to be tried again or dropped
};

// Appends the record that file holds, in one write under a write lock that every copy of the
// suite's programs takes. The wait for the lock can be interrupted; after a moment the screen
// says which file it waits for. When the file refuses part of the record (a full disk, a
// file-size limit), the file is cut back to its length before the record. A record that
// cannot be gathered (no memory) is dropped.
record_result results_write_record(std::FILE* file);

// Drops the record that file holds.
void results_drop_record(std::FILE* file);

// The name file was opened under, or "".
const char* results_name(std::FILE* file);

// The open results files, one at a time: the first after `after` (null: the first of all),
// or null.
std::FILE* results_next_open(std::FILE* after);

// Closes file, its record already written: 0, or the errno of the close.
int results_close(std::FILE* file);

// Every open results file closed, what it held dropped unwritten.
void results_drop_all();

// The claimed results files that are still empty and still stand at their names are removed;
// safe in a signal handler.
void results_remove_unused_claims();
