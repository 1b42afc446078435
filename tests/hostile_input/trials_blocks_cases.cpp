// Hostile command lines and answers of the patterned-block disk test (wyvernock): sizes,
// read passes and suffixes on the command line, and answers to the computer names, the size,
// the read passes and the erase question. A size the disk cannot hold must be refused, not
// written, and a read-pass count beyond 32 bits refused, not run for ever.
#include "hostile_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const std::string NOT_A_NUMBER = "    Size is not a number - the minimum is used";
const std::string PASSES_NOT_A_NUMBER = "    Read passes is not a number - 1 is used";
const std::string TOO_MANY_PASSES = "    Too many read passes - at most 2147483647";
const std::string SMALLEST = "    Disk Mbytes will use      1.3";
const std::string TWELVE = "    Disk Mbytes will use     11.5";
// Refused on any disk: 1636801500 repeats (2^31 megabytes), and the largest 32-bit count.
const std::string HUGE = "    Disk Mbytes will use 2097151921.9";
const std::string LARGEST = "    Disk Mbytes will use 2751463422.7";
const std::string ERASED = "    Files erased";
const std::string KEPT = "    Files not erased ";

// What a size gives on the command line: the line that shows it, and the status.
struct outcome {
    std::string line;
    int status;
};

outcome size_argument(const std::string& text)
{
    if (text == "2147483648" || text == "0x7fffffff") {
        return {HUGE, 1};
    }
    if (text == "99999999999999999999" || text == "1e308" || text == "inf") {
        return {LARGEST, 1};
    }
    if (text.empty() || text == "nan" || text == "abc") {
        return {NOT_A_NUMBER, 0};
    }
    if (text == " 12" || text == "12abc") {
        return {TWELVE, 0};
    }
    return {SMALLEST, 0}; // negative, zero, -inf: one repeat
}

outcome passes_argument(const std::string& text)
{
    if (text == "2147483648" || text == "99999999999999999999") {
        return {TOO_MANY_PASSES, 1};
    }
    if (text.empty() || text == "nan" || text == "inf" || text == "-inf" || text == "abc") {
        return {PASSES_NOT_A_NUMBER, 0};
    }
    return {ERASED, 0}; // at least one pass, run to the end
}

TEST(BlocksHostileInput, CommandLine)
{
    std::vector<hostile_case> cases;
    for (const std::string& text : NUMBER_TEXTS) {
        outcome size = size_argument(text);
        cases.push_back({"size \"" + text + "\"", {"wyvernock", text, "1", "q"}, "", size.line, size.status});
        outcome passes = passes_argument(text);
        cases.push_back({"read passes \"" + text + "\"",
                         {"wyvernock", "1.33", text, "q"},
                         "",
                         passes.line,
                         passes.status});
    }
    for (const std::string& text : {OVERLONG_TEXT, NOT_UTF8_TEXT, FORMAT_TEXT}) {
        cases.push_back({"size " + text.substr(0, 8), {"wyvernock", text, "1", "q"}, "", NOT_A_NUMBER, 0});
        cases.push_back({"read passes " + text.substr(0, 8),
                         {"wyvernock", "1.33", text, "q"},
                         "",
                         PASSES_NOT_A_NUMBER,
                         0});
        cases.push_back({"suffix " + text.substr(0, 8), {"wyvernock", "1.33", "1", text}, "", ERASED, 0});
    }
    cases.push_back({"an empty suffix", {"wyvernock", "1.33", "1", ""}, "", ERASED, 0});
    cases.push_back({"a suffix that names a folder",
                     {"wyvernock", "1.33", "1", "/"},
                     "",
                     "      Cannot open results file ",
                     1});
    cases.push_back(
        {"more arguments than it takes", {"wyvernock", "1.33", "1", "q", "x", "%n"}, "", ERASED, 0});
    run_hostile_cases(cases);
}

TEST(BlocksHostileInput, Answers)
{
    const std::string names = "server\nclient\n";
    std::vector<hostile_case> cases = {
        {"no input at all", {"wyvernock"}, "", PASSES_NOT_A_NUMBER, 0},
        {"overlong names", {"wyvernock"}, OVERLONG_TEXT + "\n" + OVERLONG_TEXT + "\n1.33\n1\n", ERASED, 0},
        {"names that are not UTF-8",
         {"wyvernock"},
         NOT_UTF8_TEXT + "\n" + NOT_UTF8_TEXT + "\n1.33\n1\n",
         ERASED,
         0},
        {"format directives as names",
         {"wyvernock"},
         FORMAT_TEXT + "\n" + FORMAT_TEXT + "\n1.33\n1\n",
         ERASED,
         0},
        {"CR line ends only", {"wyvernock"}, "a\rb\r1.33\r1\r", ERASED, 0},
        {"size overlong", {"wyvernock"}, names + OVERLONG_TEXT + "\n1\n", NOT_A_NUMBER, 0},
        {"size of 300 digits", {"wyvernock"}, names + std::string(300, '9') + "\n1\n", LARGEST, 1},
        {"size not UTF-8", {"wyvernock"}, names + NOT_UTF8_TEXT + "\n1\n", NOT_A_NUMBER, 0},
        {"size format directives", {"wyvernock"}, names + FORMAT_TEXT + "\n1\n", NOT_A_NUMBER, 0},
        {"size -1", {"wyvernock"}, names + "-1\n1\n", SMALLEST, 0},
        {"size 2147483648", {"wyvernock"}, names + "2147483648\n1\n", HUGE, 1},
        {"size 1e308", {"wyvernock"}, names + "1e308\n1\n", LARGEST, 1},
        {"size nan", {"wyvernock"}, names + "nan\n1\n", NOT_A_NUMBER, 0},
        {"size inf", {"wyvernock"}, names + "inf\n1\n", LARGEST, 1},
        {"size -inf", {"wyvernock"}, names + "-inf\n1\n", SMALLEST, 0},
        {"size, then no more input", {"wyvernock"}, names + "1.33\n", PASSES_NOT_A_NUMBER, 0},
        {"read passes overlong", {"wyvernock", "1.33"}, OVERLONG_TEXT + "\n", PASSES_NOT_A_NUMBER, 0},
        {"read passes of 300 digits",
         {"wyvernock", "1.33"},
         std::string(300, '1') + "\n",
         TOO_MANY_PASSES,
         1},
        {"read passes not UTF-8", {"wyvernock", "1.33"}, NOT_UTF8_TEXT + "\n", PASSES_NOT_A_NUMBER, 0},
        {"read passes format directives", {"wyvernock", "1.33"}, FORMAT_TEXT + "\n", PASSES_NOT_A_NUMBER, 0},
        {"read passes -5", {"wyvernock", "1.33"}, "-5\n", ERASED, 0},
        {"read passes 2147483648", {"wyvernock", "1.33"}, "2147483648\n", TOO_MANY_PASSES, 1},
        {"read passes nan", {"wyvernock", "1.33"}, "nan\n", PASSES_NOT_A_NUMBER, 0},
        {"read passes 12abc", {"wyvernock", "1.33"}, "12abc\n", ERASED, 0},
    };
    run_hostile_cases(cases);
}

// The erase question comes only after errors: the test build whose block read damages two
// words of every pass (tests/disk_blocks) asks it. Only a word that is y, Y, n or N answers.
TEST(BlocksHostileInput, EraseAnswers)
{
    const std::vector<std::string> damaging = {"../test-bin/flipped/wyvernock", "1.33", "1", "q"};
    std::vector<hostile_case> cases = {
        {"no answer at all", damaging, "", KEPT, 0},
        {"overlong answer", damaging, OVERLONG_TEXT + "\n", KEPT, 0},
        {"eighty y's are one word", damaging, std::string(80, 'y') + "\n", KEPT, 0},
        {"answer not UTF-8", damaging, NOT_UTF8_TEXT + "\n", KEPT, 0},
        {"format directives", damaging, FORMAT_TEXT + "\n", KEPT, 0},
        {"yes, then Y", damaging, "yes\nY\n", ERASED + " ", 0},
    };
    run_hostile_cases(cases);
}

} // namespace
