// The terminal's key mode (no echo, no line editing) during a key pause, as the signal
// handlers of process.cpp see it. Both calls are safe in a signal handler.
#pragma once

// Puts the terminal back as it was, if a key pause has it in key mode.
void key_mode_suspend();
// Key mode again after a stop, if a key pause is still waiting.
void key_mode_resume();
