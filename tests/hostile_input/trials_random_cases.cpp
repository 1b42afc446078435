// Hostile command lines of skellion, the random disk test: every form, every parameter given
// texts that are not fit numbers or names, form letters it does not know, parameters missing,
// and data files that are not data files.
#include "hostile_input.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Expected with status 0 for a form or name that is refused and for missing parameters; a data
// file that cannot be used gives status 1 and a message of its own.
const std::string USAGE_END = " Press any key to end";
const std::string FAILURE_END = "    End of program";

// A text given as a number, and what "%d" makes of it: held at the int range, and 0 (the
// value before reading) for what is not a number.
struct number_text {
    std::string text;
    // Wider than int so that it can be compared with 1LL and LLONG_MIN in std::max, which takes
    // two values of one type, and multiplied by 256 without overflow.
    long long value;
};

// The table is a static inside a function, so it is built at the first call, from a running test.
// As a constant of this file it could copy OVERLONG_TEXT and the other shared strings before their
// own file has constructed them.
const std::vector<number_text>& number_texts()
{
    // The conversion skips leading blanks and stops at the first character that does not fit: "
    // 12" and "12abc" give 12, "1e308" gives 1 and "0x7fffffff" gives 0, as the x ends it.
    static const std::vector<number_text> texts = {
        {"", 0},
        {"-1", -1},
        {"0", 0},
        {"-2147483649", INT_MIN},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"1e308", 1},
        {"-1e308", -1},
        {"nan", 0},
        {"inf", 0},
        {"-inf", 0},
        {"0x7fffffff", 0},
        {"abc", 0},
        {" 12", 12},
        {"12abc", 12},
        {OVERLONG_TEXT, 0},
        {FORMAT_TEXT, 0},
        {NOT_UTF8_TEXT, 0},
    };
    return texts;
}

std::string number(long long value)
{
    return std::to_string(value);
}

// Data files for the cases, in a folder of their own (the cases run in fresh folders).
class prepared_files
{
  public:
    // The folder must exist before the body runs, since the paths used there are built from
    // folder_. The two odd names are made as folders, not files, so that an erase finds something
    // it must refuse; a name that is not there would be erased in silence.
    prepared_files() : folder_(make_temp_directory())
    {
        write_file(data(), std::string(1045652, 'r')); // the size of a file written for 1 MB
        write_file(empty(), "");
        std::filesystem::create_directory(directory());
        // Only one level is created, so the name must not contain a slash.
        std::filesystem::create_directory(folder_named(FORMAT_TEXT));
        std::filesystem::create_directory(folder_named(NOT_UTF8_TEXT));
    }
    ~prepared_files() { remove_tree(folder_); }
    // A copy would remove the same folder in its destructor while the other object still hands out
    // paths into it.
    prepared_files(const prepared_files&) = delete;
    prepared_files& operator=(const prepared_files&) = delete;

    std::string data() const { return folder_ + "/data"; }
    std::string empty() const { return folder_ + "/empty"; }
    std::string directory() const { return folder_ + "/folder"; }
    std::string folder_named(const std::string& name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

// The tests below loop over number_texts() alone, so a text added only to NUMBER_TEXTS would be
// left out unnoticed; this test fails instead. The check goes one way: the table here may hold
// further texts. EXPECT_TRUE lets one run report each text that lacks an expectation.
TEST(RandomHostileInput, NumberTextsCoverTheSharedOnes)
{
    for (const std::string& text : NUMBER_TEXTS) {
        EXPECT_TRUE(std::any_of(number_texts().begin(), number_texts().end(),
                                [&](const number_text& n) { return n.text == text; }))
            << "no expectation for \"" << text << "\"";
    }
}

// The lower-case and unknown forms come with a full set of parameters, so the form letter alone is
// the reason for the usage text. The counts in the case names include that letter: a read takes at
// least seven, as in R d 1 1 log.txt 1 0.
TEST(RandomHostileInput, FormsAndMissingParameters)
{
    std::vector<hostile_case> cases = {
        {"no parameter", {"skellion"}, "", USAGE_END, 0},
        {"lower-case write", {"skellion", "write", "d", "1", "16", "log.txt"}, "", USAGE_END, 0},
        {"lower-case read", {"skellion", "r", "d", "1", "1", "log.txt", "1", "0"}, "", USAGE_END, 0},
        {"lower-case erase", {"skellion", "erase", "d"}, "", USAGE_END, 0},
        {"lower-case time-seeded read",
         {"skellion", "x", "d", "1", "1", "log.txt", "1", "0"},
         "",
         USAGE_END,
         0},
        {"unknown letter", {"skellion", "Q", "d", "1", "16", "log.txt"}, "", USAGE_END, 0},
        {"empty form", {"skellion", "", "d", "1", "16", "log.txt"}, "", USAGE_END, 0},
        {"form of format directives", {"skellion", FORMAT_TEXT, "d"}, "", USAGE_END, 0},
        {"form not UTF-8", {"skellion", NOT_UTF8_TEXT, "d"}, "", USAGE_END, 0},
        {"overlong form", {"skellion", OVERLONG_TEXT, "d"}, "", USAGE_END, 0},
        {"write without data file", {"skellion", "W"}, "", USAGE_END, 0},
        {"write without log", {"skellion", "W", "d", "1", "16"}, "", USAGE_END, 0},
        {"erase without data file", {"skellion", "E"}, "", USAGE_END, 0},
        {"read with five parameters", {"skellion", "R", "d", "1", "1", "log.txt"}, "", USAGE_END, 0},
        {"read with six parameters", {"skellion", "Z", "d", "1", "1", "log.txt", "1"}, "", USAGE_END, 0},
    };
    run_hostile_cases(cases);
}

TEST(RandomHostileInput, NamesAndDataFilesThatAreNotDataFiles)
{
    // Must outlive run_hostile_cases, which uses the paths; the destructor removes the folder when
    // the test ends.
    prepared_files files;
    const std::string missing = "    Cannot open file missing";
    auto cannot_use = [](const std::string& name, const std::string& reason) {
        return "    Cannot use " + name + " as data file: " + reason;
    };
    auto cannot_erase = [](const std::string& name, const std::string& reason) {
        return "    Cannot erase file " + name + ": " + reason;
    };
    // 256 records of 4096 bytes are 1048576 bytes, the one megabyte asked for. The blank at the
    // end belongs to the line.
    const std::string written = "    File written 1 Mbytes, 256 records of 4096 bytes ";
    // The reason in each line matters as much as the status. A folder to write must fail at the
    // open, but /dev/null can be opened for writing and must be refused as no regular file. The
    // log name 2logs stands for Multi1.txt and Multi2.txt, so either of them as data file is a
    // clash, just as log.txt is when it is given twice.
    std::vector<hostile_case> cases = {
        // Names that do not fit or name nothing.
        {"overlong data file, write",
         {"skellion", "W", OVERLONG_TEXT, "1", "16", "log.txt"},
         "",
         USAGE_END,
         0},
        {"overlong data file, read",
         {"skellion", "R", OVERLONG_TEXT, "1", "1", "log.txt", "1", "0"},
         "",
         USAGE_END,
         0},
        {"overlong data file, erase", {"skellion", "E", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"overlong log", {"skellion", "W", "d", "1", "16", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"empty data file name", {"skellion", "Y", "", "1", "1", "log.txt", "1", "0"}, "", USAGE_END, 0},
        {"empty erase name", {"skellion", "E", ""}, "", USAGE_END, 0},
        {"empty log name", {"skellion", "W", "d", "1", "16", ""}, "", USAGE_END, 0},
        // Names of format directives and bytes that are not UTF-8 are names like others.
        {"data file of directives, write",
         {"skellion", "W", FORMAT_TEXT, "1", "16", "log.txt"},
         "",
         written,
         0},
        {"data file of directives, read",
         {"skellion", "R", FORMAT_TEXT, "1", "1", "log.txt", "1", "0"},
         "",
         "    Cannot open file " + FORMAT_TEXT,
         1},
        {"data file of directives, erase",
         {"skellion", "E", files.folder_named(FORMAT_TEXT)},
         "",
         cannot_erase(files.folder_named(FORMAT_TEXT), "not a regular file"),
         1},
        {"log of directives", {"skellion", "W", "d", "1", "16", FORMAT_TEXT}, "", written, 0},
        {"data file not UTF-8, write",
         {"skellion", "W", NOT_UTF8_TEXT, "1", "16", "log.txt"},
         "",
         written,
         0},
        {"data file not UTF-8, erase",
         {"skellion", "E", files.folder_named(NOT_UTF8_TEXT)},
         "",
         cannot_erase(files.folder_named(NOT_UTF8_TEXT), "not a regular file"),
         1},
        {"log not UTF-8",
         {"skellion", "X", files.data(), "1", "1", NOT_UTF8_TEXT, "1", "0"},
         "",
         "    User 1, 1 transactions, 1 I/O/transaction, 0 think secs",
         0},
        // Data files that are not data files.
        {"missing data file, read",
         {"skellion", "R", "missing", "1", "1", "log.txt", "1", "0"},
         "",
         missing,
         1},
        {"folder as data file, read",
         {"skellion", "R", files.directory(), "1", "1", "log.txt", "1", "0"},
         "",
         cannot_use(files.directory(), "not a regular file"),
         1},
        {"current folder as data file, read",
         {"skellion", "Z", ".", "1", "1", "log.txt", "1", "0"},
         "",
         cannot_use(".", "not a regular file"),
         1},
        {"folder as data file, write",
         {"skellion", "W", files.directory(), "1", "16", "log.txt"},
         "",
         "    Cannot open file 1",
         1},
        {"folder as data file, erase",
         {"skellion", "E", files.directory()},
         "",
         cannot_erase(files.directory(), "not a regular file"),
         1},
        {"device as data file, write",
         {"skellion", "W", "/dev/null", "1", "16", "log.txt"},
         "",
         cannot_use("/dev/null", "not a regular file"),
         1},
        {"device as data file, read",
         {"skellion", "R", "/dev/zero", "1", "1", "log.txt", "1", "0"},
         "",
         cannot_use("/dev/zero", "not a regular file"),
         1},
        {"empty data file, read",
         {"skellion", "Y", files.empty(), "1", "1", "log.txt", "1", "0"},
         "",
         cannot_use(files.empty(), "it holds no record"),
         1},
        {"log as data file, read",
         {"skellion", "R", "log.txt", "1", "1", "log.txt", "1", "0"},
         "",
         cannot_use("log.txt", "it is the log file log.txt"),
         1},
        {"log as data file, write",
         {"skellion", "W", "log.txt", "1", "16", "log.txt"},
         "",
         cannot_use("log.txt", "it is the log file log.txt"),
         1},
        {"first of two logs as data file",
         {"skellion", "X", "Multi1.txt", "1", "1", "2logs", "1", "0"},
         "",
         cannot_use("Multi1.txt", "it is the log file Multi1.txt"),
         1},
        {"second of two logs as data file",
         {"skellion", "W", "Multi2.txt", "1", "16", "2logs"},
         "",
         cannot_use("Multi2.txt", "it is the log file Multi2.txt"),
         1},
    };
    run_hostile_cases(cases);

    // A missing file of any name is erased in silence, with status 0: the banner only.
    for (const std::string& name : {std::string("missing"), FORMAT_TEXT, NOT_UTF8_TEXT}) {
        // These runs bypass run_hostile_cases, which looks for a line that must appear, whereas
        // here nothing may appear beyond the banner. The trace adds the name to a failure message.
        SCOPED_TRACE("missing data file, erase " + name);
        std::string folder = make_temp_directory();
        run_options options;
        options.directory = folder;
        options.close_stdin = true;
        batch_result run = run_batch({quick_program_path("skellion"), "E", name}, options);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(" WOBL C++ Disk Performance Test "), std::string::npos) << run.out;
        // The count is exact, so a message of even one line after the banner fails the test.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
        // Reached after failed checks too, because EXPECT macros do not leave the test.
        remove_tree(folder);
    }
}

// Each number of the write form. A size past the free space is refused before anything is
// written; reading seconds past what a test can wait for are read, then the data file's
// folder is missing.
TEST(RandomHostileInput, WriteFormNumbers)
{
    std::vector<hostile_case> cases;
    for (const number_text& n : number_texts()) {
        // Sizes below 1 become 1: "nan" reads as 0 and expects 1 Mbytes and 256 records, while
        // "12abc" expects 12 and 3072.
        long long megabytes = std::max(1LL, n.value);
        if (megabytes == INT_MAX) {
            cases.push_back({"MB \"" + n.text + "\"",
                             {"skellion", "W", "d", n.text, "16", "log.txt"},
                             "",
                             "    Writing file d 2147483647 Mbytes",
                             1});
        } else {
            cases.push_back({"MB \"" + n.text + "\"",
                             {"skellion", "W", "d", n.text, "16", "log.txt"},
                             "",
                             "    File written " + number(megabytes) + " Mbytes, " + number(megabytes * 256) +
                                 " records of 4096 bytes ",
                             0});
        }
        // Integer division makes this true from 303 seconds up (303 / 3 is 101, 302 / 3 is 100).
        // In the table only the two texts held at INT_MAX reach it; 12 gives 4 and is run in full.
        bool long_wait = n.value / 3 > 100;
        cases.push_back({"RS \"" + n.text + "\"",
                         {"skellion", "W", long_wait ? "nodir/d" : "d", "1", n.text, "log.txt"},
                         "",
                         long_wait ? "    Cannot open file 1" : "    Random reading records of 4096 bytes ",
                         long_wait ? 1 : 0});
    }
    run_hostile_cases(cases);
}

// Each number of the read forms, in the four forms in turn. Counts past what a test can wait
// for (transactions, reads, think time, load) are read and shown, then the data file is
// missing; memory past what the machine has is refused.
TEST(RandomHostileInput, ReadFormNumbers)
{
    prepared_files files;
    const char* const forms[] = {"R", "X", "Y", "Z"};
    std::vector<hostile_case> cases;
    // Counts on across both loops. Six positions move it on by two per text, so a position
    // alternates between two forms: UN runs with R and Y, NT with X and Z. Adding a position
    // changes these pairs.
    int turn = 0;
    for (const number_text& n : number_texts()) {
        // position: 0 UN, 1 NT, 2 IO, 3 TT, 4 KM, 5 CP
        for (int position = 0; position < 6; ++position) {
            std::vector<std::string> numbers = {"1", "1", "1", "0", "1", "0"};
            numbers[static_cast<std::size_t>(position)] = n.text;
            // UN has no lower bound, so -2147483649 is expected as user -2147483648. For NT the
            // same text becomes 1, and for TT it becomes 0.
            long long minimum[] = {LLONG_MIN, 1, 1, 0, 1, 0};
            long long value = std::max(minimum[position], n.value);
            // UN is only shown and KM has its own refusal, so neither makes a run long.
            bool long_wait = position != 0 && position != 4 && value > 100;
            std::vector<std::string> argv = {"skellion", forms[turn++ % 4],
                                             long_wait ? "missing" : files.data()};
            // The log name stands between NT and IO, so positions in numbers are not positions in
            // argv.
            argv.insert(argv.end(), {numbers[0], numbers[1], "log.txt", numbers[2], numbers[3]});
            // KM and CP are optional and go together. Leaving them out for the other positions
            // runs the short form of seven parameters as well as the long one of nine.
            if (position >= 4) {
                argv.insert(argv.end(), {numbers[4], numbers[5]});
            }
            // The line shows only UN, NT, IO and TT. Cases for KM and CP therefore expect the
            // default values here, and NT "12abc" expects 12 transactions with the rest unchanged.
            long long shown[] = {1, 1, 1, 0};
            if (position < 4) {
                shown[position] = value;
            }
            std::string expected = "    User " + number(shown[0]) + ", " + number(shown[1]) +
                                   " transactions, " + number(shown[2]) + " I/O/transaction, " +
                                   number(shown[3]) + " think secs";
            int status = 0;
            if (long_wait) {
                expected = "    Cannot open file missing";
                status = 1;
            } else if (position == 4 && value == INT_MAX) {
                expected = "    Cannot allocate 2147483647 Kbytes memory ";
                status = 1;
            }
            const char* names[] = {"UN", "NT", "IO", "TT", "KM", "CP"};
            cases.push_back(
                {std::string(names[position]) + " \"" + n.text + "\"", argv, "", expected, status});
        }
    }
    run_hostile_cases(cases);
}

} // namespace
