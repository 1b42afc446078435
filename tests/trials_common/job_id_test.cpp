// Job identifiers, names and date texts from a fixed calendar time.
#include "job_id.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{

// Calendar seconds of a local time, in the UTC zone the test sets.
std::time_t at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 1997 and 9 become 97 and 8.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = 0;
    // timegm reads the fields as UTC whatever TZ says, so texts in local time match them only
    // while the fixture holds TZ at UTC.
    return timegm(&t);
}

class JobId : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The 1 replaces a zone inherited from the environment; tzset then makes the C library
        // take it up.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(JobId, NamesFollowTheStartTimeAndSuffix)
{
    // A null, empty or all-blank argument gives the letter Z. Otherwise the first non-blank
    // character alone is taken, so "  xyz" adds just x.
    struct {
        const char* suffix_argument;
        const char* name;
        const char* file;
    } cases[] = {
        {nullptr, "C090503Z", "C090503Z.txt"}, {"b", "C090503b", "C090503b.txt"},
        {"  xyz", "C090503x", "C090503x.txt"}, {"", "C090503Z", "C090503Z.txt"},
        {"   ", "C090503Z", "C090503Z.txt"},
    };
    for (const auto& c : cases) {
        build_job_names_at(at(1997, 9, 30, 9, 5, 3), functions_job, c.suffix_argument);
        EXPECT_STREQ(job_id, "C090503");
        EXPECT_STREQ(job_name, c.name);
        EXPECT_STREQ(results_file_name, c.file);
    }
}

TEST_F(JobId, LettersAndLeadingZerosPerProgram)
{
    update_date_and_job_id_at(at(2001, 1, 2, 0, 7, 9), blocks_job);
    EXPECT_STREQ(job_id, "D000709");
    std::strcpy(time_of_day, "untouched");
    update_date_and_job_id_at(at(2001, 1, 2, 23, 59, 58), sequential_job);
    EXPECT_STREQ(job_id, "J235958");
    EXPECT_STREQ(time_of_day, "23:59:58");
}

TEST_F(JobId, DateTextPadsTheDayAndEndsInNewline)
{
    update_date_and_job_id_at(at(1997, 9, 3, 10, 6, 5), functions_job);
    EXPECT_STREQ(date_text, "Wed Sep  3 10:06:05 1997\n");
    // 24 characters and the newline make 25; a one-digit day takes a blank, not a zero, which
    // keeps the length the same.
    EXPECT_EQ(std::strlen(date_text), 25u);
}

TEST_F(JobId, LaterRefreshesKeepTheStartName)
{
    build_job_names_at(at(2027, 1, 1, 8, 0, 0), blocks_job, "q");
    update_date_and_job_id_at(at(2027, 1, 1, 9, 30, 0), blocks_job);
    EXPECT_STREQ(job_name, "D080000q");
    EXPECT_STREQ(job_id, "D093000");
    EXPECT_STREQ(date_text, "Fri Jan  1 09:30:00 2027\n");
}

TEST_F(JobId, NextJobNameForANameThatIsTaken)
{
    build_job_names_at(at(2027, 1, 1, 23, 59, 58), blocks_job, "q");
    // No time is passed, so each call steps one second on from the name left before it: 235958,
    // 235959, 000000.
    take_next_job_name(blocks_job);
    EXPECT_STREQ(job_name, "D235959q");
    EXPECT_STREQ(results_file_name, "D235959q.txt");
    take_next_job_name(blocks_job);
    EXPECT_STREQ(job_name, "D000000q"); // the next day's first second
    EXPECT_STREQ(job_id, "D235958");    // the stamps keep the time of the refresh
    EXPECT_STREQ(date_text, "Fri Jan  1 23:59:58 2027\n");
}

TEST_F(JobId, TimeOfDayRefreshForTheRandomTest)
{
    std::time_t t = at(2027, 1, 1, 7, 17, 6);
    update_time_of_day_at(t);
    EXPECT_STREQ(time_of_day, "07:17:06");
    // Whole seconds of this size are far below 2^53, so the double holds them exactly and can be
    // compared for equality.
    EXPECT_EQ(time_now, static_cast<double>(t));
    EXPECT_STREQ(date_text, "Fri Jan  1 07:17:06 2027\n");
}

} // namespace
