// The screen and XferMBPS.txt of a whole drossmere run, checked line by line against the
// program's texts, with the figures that depend on time matched as printf fields.
#pragma once
#include <string>
#include <vector>

// Checks the screen of a run (banner, 90 result lines in order, end text and key request)
// and returns the 90 rates as printed, in screen order; empty when the layout is wrong.
std::vector<double> check_drossmere_screen(const std::string& screen, std::string& start_date,
                                           std::string& end_date);

// Checks the whole results file of one run against the dates and rates of its screen.
void check_drossmere_results_file(const std::string& text, const std::string& start_date,
                                  const std::string& end_date, const std::vector<double>& rates);
