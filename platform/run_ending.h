// The one way a run ends, in one order: the run's own data files removed (by identity), then
// the records of its results files written or dropped, then the failure line, then the
// program's failure pause, then the status. A normal end, a failure, the exit hook and the
// ending signals all go through here.
#pragma once
#include <cstdio>

// What the program shows after a failure line before it ends, and a key is then awaited: its
// "End of program" and key request, say. Null: no pause. None is set at start.
void platform_set_failure_pause(const char* text);

// A record is complete: it is appended now, in one write. When the file refuses it, the run
// ends as failed (below): if the run's own data files took the room, they are removed and the
// record is tried once more, so that it is whole in the file; the other results files' unwritten
// text is dropped; "Cannot write results file NAME: REASON"; status 1.
void platform_end_record(std::FILE* file);

// The last record written and the file closed, checked as above.
void platform_close_results(std::FILE* file);

// Ends a run that cannot go on, after the program's own failure lines: the run's own data
// files removed first, then what its results files hold written (so a failure line there
// takes the room the data took), claimed results files that got nothing removed, then the
// failure pause; exit status 1.
[[noreturn]] void platform_end_failed_run();

// For the ending signals' handler: the run's own data files and its unused claimed results
// files removed. Safe in a signal handler; what the results files hold is lost.
void platform_remove_run_files();
