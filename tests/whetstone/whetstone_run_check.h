// Checks of a whole Whetstone run without questions: its screen and the block it appended
// to Whets.txt. Shared by the quick-clock runs and the full-length runs.
#pragma once
#include <string>
#include <vector>

struct whetstone_build {
    const char* program;
    const char* precision_word; // "Single" or "Double"
    bool optimised;             // the build description's second line
    // The Result column ("%24.17f") of modules 1 to 8 where it is known; "" where not.
    std::vector<std::string> results;
};

// The three builds, with the Result columns of pannikplain and pannikdoublefast.
const std::vector<whetstone_build>& whetstone_builds();

// Checks the screen of a run given "N" and the one block in results_text (GoogleTest
// failures on every difference).
void check_whetstone_run(const whetstone_build& build, const std::string& screen,
                         const std::string& results_text);
