// Date text, job identifier and time of day of the functions and disk tests, and the names
// of results and data files built from the job identifier at the start of a run.
#pragma once
#include <ctime>

// The job letter and what a refresh writes, per program.
struct job_kind {
    const char* id_pattern;  // strftime pattern of job_id, e.g. "C%H%M%S"
    bool writes_time_of_day; // framboll also refreshes time_of_day
};

extern const job_kind functions_job;  // jostrel: "C%H%M%S"
extern const job_kind blocks_job;     // wyvernock: "D%H%M%S"
extern const job_kind sequential_job; // framboll: "J%H%M%S", with time_of_day

extern char date_text[32];         // "Tue Sep 30 10:06:05 1997\n"
extern char job_id[10];            // letter and HHMMSS
extern char job_suffix[2];         // "Z" unless the command line gives one
extern char job_name[16];          // job_id at the first refresh, then job_suffix
extern char results_file_name[24]; // job_name and ".txt"
extern char time_of_day[80];       // "HH:MM:SS" (framboll, skellion)
extern double time_now;            // calendar seconds (skellion)

// Reads the calendar once and writes date_text, job_id and, for framboll, time_of_day.
void update_date_and_job_id(const job_kind& kind);
void update_date_and_job_id_at(std::time_t t, const job_kind& kind);

// Reads the calendar once and writes date_text, time_now and time_of_day (skellion).
void update_time_of_day();
void update_time_of_day_at(std::time_t t);

// Once per run, after the command line is read: the suffix from its first character that is
// not white space (null or blank leaves "Z"), the first refresh, job_name and results_file_name.
void build_job_names(const job_kind& kind, const char* suffix_argument);
void build_job_names_at(std::time_t t, const job_kind& kind, const char* suffix_argument);

// For a run whose data file names are taken by another run (started in the same second):
// job_name and results_file_name become those of the next second after the last ones built;
// date_text and job_id are left as they are.
void take_next_job_name(const job_kind& kind);
