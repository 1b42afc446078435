// Console: bounded line input, formatted input and the key pause.
#pragma once
#include <cstddef>

// Flush standard output and standard error, so a prompt is on the screen before a read.
void platform_flush();

// The length of text[0, length) without a UTF-8 character cut off at its end, for texts
// cut to the room of a field.
std::size_t utf8_cut_length(const char* text, std::size_t length);

// Read one whole line into field: at most room - 1 characters are kept, the rest of an
// over-long line is discarded (the kept part ends on a whole character), the line end (LF,
// CR or CR LF) is removed. At end of input the field is left unchanged and the result is
// false.
bool platform_read_line(char* field, std::size_t room);

// scanf after a flush of the output streams.
int platform_scan(const char* format, ...) __attribute__((format(scanf, 1, 2)));

// Wait for one key from the keyboard, without echo and without Enter. Reads the terminal
// even when standard input is redirected; without a terminal it reads one byte of standard
// input and returns at once at end of input. A multi-byte key counts as one key.
// Returns the key's first byte, or -1 at end of input.
int platform_read_key();
