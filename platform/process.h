// The process as a whole: start-up, the signals, and console output that fails.
#pragma once

// Call first in main. Closed standard descriptors are opened on /dev/null (so no file the
// program opens can take their place); SIGPIPE and SIGXFSZ are ignored, so a closed pipe or
// a file-size limit is a failed write, not a silent death; Ctrl+C and the other ending
// signals restore the terminal and remove the run's own data files and unused claimed results
// files first, unless they were
// ignored at start; x87 control word 0x127F; standard output line buffered.
void platform_start();

// Console output that cannot be written (a closed pipe, a full disk) stops: the stream is
// sent to /dev/null from then on, and the run goes on. Called at every flush point.
void platform_check_console();
