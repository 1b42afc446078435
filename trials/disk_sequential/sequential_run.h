// framboll's run, one function a phase, in the order main calls them.
#pragma once
#include <cstdio>

// How every failure ends, after its failure line and with the run's data files gone.
extern const char* const FAILURE_PAUSE;

// The banner on the screen.
void print_banner();

// The results file opened, its head written (and, in run mode 2, the file to be read named).
std::FILE* open_results_with_head();

// The server and client names (no arguments), the size (run mode 1) and the read passes,
// each asked when the command line did not give it; a size the file system cannot hold is
// refused here.
void ask_run_questions(std::FILE* results_file);

// Run mode 1: the data file opened, written and closed, all timed, and its figures.
void write_timed_data_file(std::FILE* results_file);

// The read passes, each timed from after the previous pass's record to its close.
void read_timed_passes(std::FILE* results_file);

// The data file removed (run mode 1), the results file closed, the closing lines.
void finish_run(std::FILE* results_file);
