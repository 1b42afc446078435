// What the disk tests that make data files share: the claim of a free job name, and the end
// of a run whose data file cannot be written or read.
#pragma once
#include "job_id.h"

#include <cstdio>

// Makes the run's data files under job_name, exclusively: 0, or the errno of the failure
// (EEXIST when another run holds a name; nothing of that try is then left).
using data_files_maker = int (*)();
// Gives back what the maker made (removed), when the name proves taken after all.
using data_files_giver = void (*)();

// Takes the first free job name from the current one on: a name whose results file exists
// in the current folder, or whose data files another run holds, is taken, and the next
// second's name is tried. The free name's results file is claimed (created, empty) there and
// then, so that a run started in the same second with its data in another folder cannot take
// it too. 0, or the errno of a data file that could not be made for another reason.
int claim_free_job_name(const job_kind& kind, data_files_maker make, data_files_giver give_back);

// A run that makes no data files (or cannot) takes a job name free of results files the
// same way, so that its records never land in another run's file.
void claim_free_results_name(const job_kind& kind);

// One data file of a claim: created exclusively and owned by the run, then closed again; the
// run keeps knowing it by identity until it opens it for the writing. 0, or the errno of the
// failure; nothing of it is then left.
int create_claimed_file(const char* name);

// Opens a claimed file for writing, emptied, when name still leads to the very file the claim
// created: a file removed or replaced since (by a link, a FIFO, another file) is neither
// opened nor emptied, and the run gives the name up, so that nothing removes what stands
// there. Null otherwise, with errno (EEXIST where another file stands).
std::FILE* open_claimed_file(const char* name);

// A data file that cannot be written or read ends the run: "Cannot VERB data file NAME:
// REASON" on standard error and, as the last record, in the results file, which the run
// ending writes once the run's data files are gone, so that it has the room they took.
[[noreturn]] void end_for_data_failure(std::FILE* results_file, const char* verb, const char* name,
                                       const char* reason);
