// Date text, job identifier, time of day and the names built from them.
#include "job_id.h"

#include "platform/calendar.h"

#include <cstdint>
#include <cstdio>

// Turns a calendar time into the shared texts that identify a run. Building the names also
// remembers their second, from which take_next_job_name steps on, so build_job_names must come
// first. Later refreshes rewrite date_text and job_id but leave job_name and results_file_name
// alone.
const job_kind functions_job = {"C%H%M%S", false};
const job_kind blocks_job = {"D%H%M%S", false};
const job_kind sequential_job = {"J%H%M%S", true};

char date_text[32];
char job_id[10];
char job_suffix[2] = "Z";
char job_name[16];
char results_file_name[24];
char time_of_day[80];
double time_now;

namespace
{

std::time_t job_name_time; // the calendar time that job_name was built from

void build_names_from(std::time_t t, const job_kind& kind)
{
    // Formatted into a local buffer, so that stepping to another name leaves job_id unchanged.
    char id[10];
    std::tm local = platform_local_time(t);
    std::strftime(id, sizeof id, kind.id_pattern, &local);
    std::snprintf(job_name, sizeof job_name, "%s%s", id, job_suffix);
    std::snprintf(results_file_name, sizeof results_file_name, "%s.txt", job_name);
    job_name_time = t;
}

} // namespace

void update_date_and_job_id_at(std::time_t t, const job_kind& kind)
{
    platform_date_text(t, date_text);
    std::tm local = platform_local_time(t);
    std::strftime(job_id, sizeof job_id, kind.id_pattern, &local);
    if (kind.writes_time_of_day) {
        std::strftime(time_of_day, sizeof time_of_day, "%H:%M:%S", &local);
    }
}

void update_date_and_job_id(const job_kind& kind)
{
    update_date_and_job_id_at(platform_time_now(), kind);
}

void update_time_of_day_at(std::time_t t)
{
    platform_date_text(t, date_text);
    // The unsigned 32-bit step wraps the seconds modulo 2^32, so time_now is never negative.
    time_now = static_cast<double>(static_cast<std::uint32_t>(t));
    std::tm local = platform_local_time(t);
    std::strftime(time_of_day, sizeof time_of_day, "%H:%M:%S", &local);
}

void update_time_of_day()
{
    update_time_of_day_at(platform_time_now());
}

void build_job_names_at(std::time_t t, const job_kind& kind, const char* suffix_argument)
{
    job_suffix[0] = 'Z';
    job_suffix[1] = '\0';
    if (suffix_argument != nullptr) {
        char first[2];
        // Skips leading white space and stores one character plus its terminator: "  xy" gives x;
        // a blank argument matches nothing and Z stays.
        if (std::sscanf(suffix_argument, "%1s", first) == 1) {
            job_suffix[0] = first[0];
        }
    }
    update_date_and_job_id_at(t, kind);
    build_names_from(t, kind);
}

void build_job_names(const job_kind& kind, const char* suffix_argument)
{
    build_job_names_at(platform_time_now(), kind, suffix_argument);
}

void take_next_job_name(const job_kind& kind)
{
    // Counts from the last name built, not the clock, so repeated calls keep advancing: C100605Z,
    // C100606Z, C100607Z.
    build_names_from(job_name_time + 1, kind);
}
