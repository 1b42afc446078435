// The screen and results file of a pordimax run, checked line by line against the program's
// texts, with the figures that depend on time matched as printf fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct bus_size {
    int dwords;
    int kb;
};

// What a run was asked for.
struct bus_expectation {
    std::string echo; // the command echo, exactly ("" without arguments)
    bool headings = true;
    std::string results_file_name = "Busread.txt";
    int run_seconds = 5;
    std::uint32_t data_pattern = 0xA5A5A5A5u;
    std::uint32_t alt_pattern = 0x5A5A5A5Au;
    int check_mode = 0;
    std::vector<bus_size> sizes{{1024, 4}, {16384, 64}, {524288, 2048}};
    int registers = 1;
    int increment = 32;
    int offset = 0;
    std::string ending; // after the figures: "", "  OK AND" or "  OK A+X"
};

// The figures of one result line as printed.
struct bus_line {
    std::string text; // without its line end
    long long inner, outer;
    double secs, mips, mb_per_sec;
};

// Checks the whole screen of a run; returns its result lines (empty when the layout is
// wrong), and the date and buffer address it shows.
std::vector<bus_line> check_bus_screen(const std::string& screen, const bus_expectation& e, std::string& date,
                                       std::string& address);

// Checks one run's block of a results file against its screen.
void check_bus_results_file(const std::string& text, const bus_expectation& e, const std::string& date,
                            const std::string& address, const std::vector<bus_line>& lines);

// Checks that the screen is the banner (any date) followed by exactly `rest`.
void check_banner_then(const std::string& screen, const std::string& results_file_name,
                       const std::string& rest);
