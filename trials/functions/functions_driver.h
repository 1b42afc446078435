// The driver's rules that tests drive directly: the minimum run time read from a text, and
// the number of extra passes that fill it.
#pragma once

// The whole number a text starts with, as "%d" reads it (white space, a sign, digits);
// 0 when the text does not start with a number. Values beyond int are held at its limits.
int minutes_from_text(const char* text);

// trunc((minimum_minutes * 60) / first_pass_seconds + 1.0): none for a negative minimum; a
// first pass shorter than one clock tick (0.00 s) counts as one tick; a count of 2^31 or
// more is held at 2^31 - 1, so a very long minimum runs (practically) for ever instead of
// running no pass at all.
int extra_pass_count(int minimum_minutes, double first_pass_seconds);
