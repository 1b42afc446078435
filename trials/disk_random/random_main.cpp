// skellion: writes a file of numbered text records and times random reads of it, or runs
// transactions of random reads with think times, processor load and extra memory, logging
// each one; several copies may run at once against one data file and one log.
#include "random_disk.h"

#include "data_run.h"
#include "job_id.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/disk_space.h"
#include "platform/memory_block.h"
#include "platform/positioned_read.h"
#include "platform/process.h"
#include "platform/results_file.h"
#include "platform/run_ending.h"
#include "platform/sleep.h"
#include "shared/clock_seconds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* const VERSION_TEXT = "OS/2 Version 1";

static void open_log_files()
{
    results_file = platform_open_results(log_file_name);
    if (results_file == nullptr) {
        std::printf("    Cannot open results file \n\n");
        platform_end_failed_run();
    }
    if (results_file_count == 2) {
        second_results_file = platform_open_results(second_log_file_name);
        if (second_results_file == nullptr) {
            std::printf("    Cannot open second results file \n\n");
            platform_end_failed_run();
        }
    }
}

// A data write that failed: the part-written file removed first, so that a log on the same
// full disk has room for the line; the line on the screen and in the log; the failure ending.
[[noreturn]] static void fail_data_write(int error)
{
    end_for_data_failure(results_file, "write", data_file_name, std::strerror(error));
}

// Refuses a data file that is not a regular file, or is one of the open log files (reading
// it would read the log, writing it would destroy it), or holds nothing to read. The file is
// left as it was. Returns its facts.
static file_facts check_data_file(int data_file, bool to_be_read)
{
    file_facts facts;
    if (!platform_facts_of_descriptor(data_file, &facts)) {
        std::printf("    Cannot use %s as data file: %s\n", data_file_name, std::strerror(errno));
        platform_end_failed_run();
    }
    const char* reason = nullptr;
    const char* log_name = "";
    auto is_log = [&facts](std::FILE* log) {
        file_facts log_facts;
        return platform_facts_of_stream(log, &log_facts) && platform_same_file(facts, log_facts);
    };
    if (!facts.regular) {
        reason = "not a regular file";
    } else if (is_log(results_file)) {
        reason = "it is the log file ";
        log_name = log_file_name;
    } else if (results_file_count == 2 && is_log(second_results_file)) {
        reason = "it is the log file ";
        log_name = second_log_file_name;
    } else if (to_be_read && facts.size == 0) {
        reason = "it holds no record";
    }
    if (reason != nullptr) {
        platform_close_descriptor(data_file);
        std::printf("    Cannot use %s as data file: %s%s\n", data_file_name, reason, log_name);
        platform_end_failed_run();
    }
    return facts;
}

// The data file for random reads, and its length.
static int open_records_for_reading(long long* length)
{
    int data_file = platform_open_for_positioned_reads(data_file_name);
    if (data_file < 0) {
        std::printf("    Cannot open file %s\n", data_file_name);
        platform_end_failed_run();
    }
    *length = check_data_file(data_file, true).size;
    return data_file;
}

// The data file created, or emptied once it is known to be fit, for the records. A file
// that did not exist before is the run's own at once; one that did, from when it is emptied.
static std::FILE* open_records_for_writing()
{
    bool created = false;
    int data_file = platform_open_data_file_unemptied(data_file_name, &created);
    if (data_file < 0) {
        std::printf("    Cannot open file 1\n");
        platform_end_failed_run();
    }
    bool existed = !created;
    file_facts facts = check_data_file(data_file, false);
    // Records are at most 4096 bytes each, so the file needs at most its megabytes; what an
    // old file of the name holds is freed when it is emptied.
    long long needed = static_cast<long long>(file_megabytes) * 1048576;
    long long free_bytes = platform_free_bytes(data_file_name);
    if (free_bytes >= 0 && needed > free_bytes + facts.size) {
        platform_close_descriptor(data_file);
        // Rounded down, so that the free space never reads as the size needed.
        double free_megabytes =
            std::floor(static_cast<double>(free_bytes + facts.size) / 1048576 * 100) / 100;
        std::printf("    Cannot write %d Mbytes to file %s: %.2f Mbytes free\n", file_megabytes,
                    data_file_name, free_megabytes);
        platform_end_failed_run();
    }
    if (existed) {
        platform_own_data_file(data_file_name, data_file);
    }
    std::FILE* records = platform_empty_for_writing(data_file);
    if (records == nullptr) {
        fail_data_write(errno);
    }
    return records;
}

// Write form: the records written and timed, then a calibration and three timed runs of
// random reads. Returns the data file, open for reading.
static int write_and_read_records()
{
    record_count = static_cast<long long>(file_megabytes * 1024.0 * 1024.0 * (1.0 / 4096));
    std::printf("\n    Writing file %s %d Mbytes\n\n", data_file_name, file_megabytes);
    double tw = clock_seconds();
    // A run that fails or is interrupted while writing leaves no part-written file, and a
    // full disk or a size limit gives no rate for records that were not written.
    if (int error = write_records(open_records_for_writing())) {
        fail_data_write(error);
    }
    platform_release_data_file(data_file_name);
    double t = clock_seconds() - tw;
    update_time_of_day();
    double rate = file_megabytes / t;
    std::fprintf(results_file, "    %s written %d Mbytes, %lld records of %d bytes \n\n", data_file_name,
                 file_megabytes, record_count, RECORD_ROOM);
    std::fprintf(results_file, " %8.2f seconds for writing file   at %8.2f MB/s %s\n\n", t, rate,
                 time_of_day);
    std::printf("    File written %d Mbytes, %lld records of %d bytes \n\n", file_megabytes, record_count,
                RECORD_ROOM);
    std::printf(" %8.2f seconds for writing file  at  %8.2f Mbytes/second\n\n", t, rate);

    long long length = 0;
    int data_file = open_records_for_reading(&length);
    std::printf("    Random reading records of %d bytes \n\n", RECORD_ROOM);
    std::fprintf(results_file, "    Random reading  records of %d bytes \n\n", RECORD_ROOM);
    std::printf("    Calibrating\n");

    // Batches of 200 until the total reaches one second; the runs then read in batches of that size.
    long long read_batch = 200;
    long long n = 0;
    double tc = clock_seconds();
    do {
        for (long long i = 0; i < read_batch; ++i) {
            random_read(data_file, record_count);
        }
        n += read_batch;
        t = clock_seconds() - tc;
    } while (t < 1.0);
    std::printf(" %8.2f seconds for %6lld records\n\n", t, n);
    read_batch = n;

    for (int run = 0; run < 3; ++run) {
        long long count = 0;
        double tr = clock_seconds();
        do {
            for (long long i = 0; i < read_batch; ++i) {
                random_read(data_file, record_count);
            }
            count += read_batch;
            t = clock_seconds() - tr;
        } while (t < reading_seconds);
        update_time_of_day();
        double ms = t * 1000 / count;
        std::printf(" %8.2f seconds for %6lld records at %8.2f ms\n", t, count, ms);
        std::fprintf(results_file, " %8.2f seconds for %6lld records at %8.2f ms   %s\n", t, count, ms,
                     time_of_day);
        platform_end_record(results_file);
    }
    return data_file;
}

// Read forms: transaction_count transactions of think time, random reads, processor load and
// memory writes, each on the screen and in the log. Returns the data file.
static int run_transactions()
{
    long long length = 0;
    int data_file = open_records_for_reading(&length);
    record_count = static_cast<long long>(length * (1.0 / 4096));
    file_megabytes = megabytes_of_length(length);

    // The sum wraps like the 32-bit integers it is made of.
    std::int32_t transaction_seed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(user_number) +
                                  (seed_with_time ? static_cast<std::uint32_t>(time_seed) : 0u));
    random_seed(static_cast<std::uint32_t>(transaction_seed));

    std::printf("    User %d, %d transactions, %d I/O/transaction, %d think secs\n", user_number,
                transaction_count, ios_per_transaction, think_time);
    std::printf("    %s, %d MB, %lld records, log %s, %d CP load\n", data_file_name, file_megabytes,
                record_count, log_file_name, cpu_load_factor);
    std::printf("    Random number seed %d\n\n", transaction_seed);
    std::fprintf(results_file, "    User %d, %d transactions, %d I/O/transaction, %d think secs\n",
                 user_number, transaction_count, ios_per_transaction, think_time);
    std::fprintf(results_file, "    Read %s, %d MB, %lld records, %d CP load\n", data_file_name,
                 file_megabytes, record_count, cpu_load_factor);
    std::fprintf(results_file, "    Random number seed %d\n\n", transaction_seed);
    if (results_file_count == 2) {
        std::fprintf(results_file, "    See transaction results in file %s\n\n", second_log_file_name);
    }

    for (int i = 0; i < CPU_ARRAY_SIZE; ++i) {
        cpu_array_a[i] = i;
        cpu_array_b[i] = i;
    }
    std::FILE* transaction_log = results_file_count == 2 ? second_results_file : results_file;

    for (int tx = 0; tx < transaction_count; ++tx) {
        long long think_seconds = think_seconds_of(random_next(), think_time);
        if (think_seconds > 0) {
            platform_sleep_seconds(static_cast<unsigned>(think_seconds));
        }
        long long reads = ios_per_transaction;
        long long cpu_loops = 4800;
        // Drawn in every form, so the record numbers follow the same sequence in all of them.
        double load_factor = load_factor_of(random_next());
        if (variable_load) {
            reads = reads_of(load_factor, ios_per_transaction);
            cpu_loops = cpu_loops_of(load_factor);
            load_total = load_total + load_factor;
        } else {
            load_factor = 0;
        }

        double t0 = clock_seconds();
        for (long long i = 0; i < reads; ++i) {
            random_read(data_file, record_count);
        }
        if (cpu_load_factor > 0) {
            spend_processor_time(cpu_load_factor * cpu_loops);
        }
        if (extra_memory != nullptr) {
            write_extra_memory();
        }
        double response_seconds = clock_seconds() - t0;
        update_time_of_day();

        std::printf("%5d%5d %9s think %6lld response %8.3f secs. load factor %6.3f\n", tx, user_number,
                    time_of_day, think_seconds, response_seconds, load_factor);
        std::fprintf(transaction_log, "%6d %9s think %6lld response %8.3f secs. load %6.3f\n", user_number,
                     time_of_day, think_seconds, response_seconds, load_factor);
        if (transaction_logged()) {
            platform_end_record(results_file);
            if (results_file_count == 2) {
                platform_end_record(second_results_file);
            }
        }
    }
    return data_file;
}

// Erase form: the data file removed. A file that is not there is erased in silence, as
// rm -f does, so a script may erase before it writes; something that is not a data file, or
// a file that cannot be removed, is said, and the run ends as every failure does.
static void erase_data_file()
{
    file_facts facts;
    const char* reason = nullptr;
    if (!platform_facts_of_name(data_file_name, &facts)) {
        if (errno != ENOENT) {
            reason = std::strerror(errno);
        }
    } else if (!facts.regular) {
        reason = "not a regular file";
    } else if (std::remove(data_file_name) != 0 && errno != ENOENT) {
        reason = std::strerror(errno);
    }
    if (reason != nullptr) {
        std::printf("    Cannot erase file %s: %s\n", data_file_name, reason);
        platform_end_failed_run();
    }
}

int main(int argc, char* argv[])
{
    platform_start();

    /* --- start-up stamp, banner, command line --- */
    update_time_of_day();
    time_seed = time_seed_of(time_now);
    double start_seconds = clock_seconds();
    std::printf("\n\n WOBL C++ Disk Performance Test %s %s\n", VERSION_TEXT, date_text);

    switch (read_command_line(argc, argv)) {
    case command_line::usage:
        print_usage();
    case command_line::erase:
        erase_data_file();
        return 0;
    case command_line::run:
        break;
    }
    // The Erase form never waits for a key (scripts erase before they write); the other forms
    // end every failure with the pause.
    platform_set_failure_pause(FAILURE_PAUSE);
    if (extra_memory_kb > 0) {
        extra_memory = static_cast<std::uint32_t*>(
            platform_take_memory(static_cast<std::size_t>(extra_memory_kb) * 1024));
        if (extra_memory == nullptr) {
            std::printf("    Cannot allocate %d Kbytes memory \n\n", extra_memory_kb);
            platform_end_failed_run();
        }
    }

    /* --- log files and head --- */
    open_log_files();
    std::fprintf(results_file, "\n\n ##############################################\n");
    std::fprintf(results_file, "    Disk test WOBL in C++ %s\n\n", VERSION_TEXT);
    std::fprintf(results_file, "    %s\n\n", date_text);
    build_record_pattern();
    if (extra_memory != nullptr) {
        std::memset(extra_memory, 0, static_cast<std::size_t>(extra_memory_kb) * 1024);
        update_time_of_day();
        double seconds = clock_seconds() - start_seconds;
        std::printf("%6d %9s start/allocate memory %8.3f secs. %d Kbytes\n\n", user_number, time_of_day,
                    seconds, extra_memory_kb);
        std::fprintf(results_file, "%6d %9s start/allocate memory %8.3f secs. %d Kbytes\n\n", user_number,
                     time_of_day, seconds, extra_memory_kb);
    }

    /* --- records written and read, or transactions --- */
    int data_file = command_form == WRITE_FORM ? write_and_read_records() : run_transactions();

    /* --- end --- */
    platform_close_descriptor(data_file);
    platform_close_results(results_file);
    if (results_file_count == 2) {
        platform_close_results(second_results_file);
    }
    std::printf("\nCheck %d load total %f", static_cast<std::int32_t>(work_check), load_total);
    return 0;
}
