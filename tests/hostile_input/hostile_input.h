// Hostile command lines and answers, run against the quick-clock builds without a terminal:
// each case must end within its deadline, without a sanitizer report, with the line and the
// status it expects.
#pragma once
#include <string>
#include <vector>

struct hostile_case {
    std::string name;              // what the case tries, for the failure message
    std::vector<std::string> argv; // the program's name (its quick build) and its arguments
    std::string input;             // standard input: the answers; empty for none at all
    std::string expected_line;     // a whole line of standard output or error that must appear
    int status;                    // the exit status expected
    int deadline_seconds = 30;
};

// Texts that hostile input is made of, for tables of cases.
extern const std::string OVERLONG_TEXT;             // 300 characters, with multi-byte ones at the cut
extern const std::string NOT_UTF8_TEXT;             // bytes that are not UTF-8
extern const std::string FORMAT_TEXT;               // printf and scanf directives
extern const std::vector<std::string> NUMBER_TEXTS; // huge, negative, NaN, infinity, empty...

// Runs every case in a fresh folder, with the answers as standard input (or none), and
// checks it.
void run_hostile_cases(const std::vector<hostile_case>& cases);
