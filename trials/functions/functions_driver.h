// The driver's rules that tests drive directly: the minimum run time read from a text, and
// the number of extra passes that fill it.
#pragma once

// The whole number a text starts with, as "%d" reads it (white space, a sign, digits);
// 0 when the text does not start with a number. Values beyond int are held at its limits.
int minutes_from_text(const char* text);

// trunc((minimum_minutes * 60) / first_pass_seconds + 1.0); 0 when that is not a finite
// number from 1 to below 2^31 (a first pass measured as 0.00 s, or a negative minimum).
int extra_pass_count(int minimum_minutes, double first_pass_seconds);
