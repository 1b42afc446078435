// The run frame of the classic benchmarks and the configuration recorder: input switch,
// results file, configuration dialogue, results-block head and closing text, each driven
// by the program's fixed profile.
#pragma once
#include <cstdio>

// Label width, labels, texts and failure path of one program.
struct frame_profile {
    const char* results_file;        // created under this name, "Dhry.txt"
    const char* name_in_texts;       // spelt in capitals in the texts, "DHRY.TXT"
    int label_width;                 // results-block labels are padded to this width
    const char* row5_label;          // "H/W Options" or "Options"
    const char* row0_label;          // "E-Mail address", "Mail", "E-mail address" or "E-mail"
    const int* separator_groups;     // dashes per group, ended by 0; null for the recorder
    const char* title;               // results-block title; "%s" stands for the precision word
    const char* screen_compiler;     // screen build description: format with compiler_text
    const char* screen_optimisation; //   format with optimisation_text
    const char* screen_trailer;      //   text printed after the two lines
    const char* failure_text;        // printed when the results file cannot be opened
    const char* failure_key_request;
    bool recorder; // the configuration recorder's form of the frame
};

extern const frame_profile dhrystone_1_1_profile;
extern const frame_profile dhrystone_2_1_profile;
extern const frame_profile whetstone_profile;
extern const frame_profile linpack_profile;
extern const frame_profile livermore_profile;
extern const frame_profile recorder_profile;

// Configuration details: row 0 the e-mail address (one blank at start), rows 1 to 8 the
// machine and the user (empty at start); at most 79 characters each.
constexpr int CONFIG_ROWS = 9;
constexpr int CONFIG_FIELD_ROOM = 80;
struct config_fields {
    char row[CONFIG_ROWS][CONFIG_FIELD_ROOM];
};

void init_config_fields(config_fields& fields);

// 0 when the first argument begins with 'N' or 'n', else 1.
int read_input_switch(int argc, char* argv[]);

// "No run time input data" or "With run time input data", and an empty line.
void print_mode_line(int interactive);

// The compiler and optimisation lines of the screen, in the program's layout.
void print_screen_build_description(const frame_profile& profile);

// Opens the results file for appending, or prints the failure text, waits for a key and
// ends the program with status 1.
std::FILE* open_results_file(const frame_profile& profile);

// The nine questions; each answer replaces its row, end of input leaves the rest as they are.
void ask_configuration_details(const frame_profile& profile, config_fields& fields);

// The separator line of the profile (also the rule of the Livermore result table).
void write_separator(std::FILE* file, const frame_profile& profile);

// Separator, title, "Month run" (run_month/run_year) and the configuration lines with the
// build description. precision_word fills the "%s" of the Whetstone title.
void write_results_block_head(std::FILE* file, const frame_profile& profile, const config_fields& fields,
                              const char* precision_word = "");

// The configuration lines alone, ended by an empty line; the recorder form has no build
// description lines.
void write_configuration_lines(std::FILE* file, const frame_profile& profile, const config_fields& fields);

// The closing paragraph, the feedback request and, when interactive, the key pause.
void print_closing_text(const frame_profile& profile, int interactive);
