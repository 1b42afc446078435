// The process as a whole: start-up, signals, and the end of a run that failed.
#pragma once

// Call first in main. Closed standard descriptors are opened on /dev/null (so no file the
// program opens can take their place); SIGPIPE and SIGXFSZ are ignored, so a closed pipe or
// a file-size limit is a failed write, not a silent death; Ctrl+C and the other ending
// signals restore the terminal and remove the run's own data files first, unless they were
// ignored at start; x87 control word 0x127F; standard output line buffered.
void platform_start();

// Ends a run that cannot go on, after its failure line: the run's own data files removed
// first, then what its results files hold written (so a failure line there takes the room the
// data took), then the program's failure pause, if it set one; exit status 1.
[[noreturn]] void platform_end_failed_run();

// What the program shows after a failure line before it ends: its "End of program" and key
// request and one key, say. Every failure of a program then ends alike, a refused results
// write too. None is set at start.
void platform_set_failure_pause(void (*pause)());

// Console output that cannot be written (a closed pipe, a full disk) stops: the stream is
// sent to /dev/null from then on, and the run goes on. Called at every flush point.
void platform_check_console();
