// Line-by-line checks of a velligant run's screen against the program's texts, with the
// figures matched by the layout of their formats and checked against each other.
#pragma once
#include <string>

// The head and the eleven test lines of a whole run, from the start of `screen`. Returns
// that text, which is also what the run appends to its results file.
std::string check_velligant_run(const std::string& screen, int array_dim,
                                const std::string& results_file_name);

// What the program prints before its processor check.
std::string expected_head(const std::string& date, int array_dim, const std::string& results_file_name);

// The date of the banner at the start of `screen` ("" when there is no banner with a date).
std::string banner_date(const std::string& screen);
