// Hostile command lines and answers of the maths-function test (jostrel) and the sequential
// disk test (framboll). Minimum times and pass counts beyond int run (practically) for ever
// by design, so they are in the programs' own end-to-end tests, which stop them.
#include "hostile_input.h"

#include <gtest/gtest.h>

namespace
{

const std::string JOSTREL_ONE_PASS = " Extra pass 1 of 1";
const std::string JOSTREL_END = " Finished ";
const std::string FRAMBOLL_END = "    If you can see this close window in normal way";
const std::string FRAMBOLL_FAILED = "    End of program";
const std::string CANNOT_OPEN_DATA = "    Cannot open file 1";

TEST(FunctionsHostileInput, CommandLineAndAnswer)
{
    std::vector<hostile_case> cases = {
        // The minimum time: what is not a number is 0 and asks; with no input the answer is 0.
        {"empty minimum", {"jostrel", ""}, "", JOSTREL_ONE_PASS, 0},
        {"negative minimum", {"jostrel", "-1"}, "", JOSTREL_END, 0},
        {"minimum below int", {"jostrel", "-2147483649"}, "", JOSTREL_END, 0},
        {"minimum -1e308", {"jostrel", "-1e308"}, "", JOSTREL_END, 0},
        {"minimum nan", {"jostrel", "nan"}, "", JOSTREL_ONE_PASS, 0},
        {"minimum inf", {"jostrel", "inf"}, "", JOSTREL_ONE_PASS, 0},
        {"minimum in hex", {"jostrel", "0x7fffffff"}, "", JOSTREL_ONE_PASS, 0},
        {"overlong minimum", {"jostrel", OVERLONG_TEXT}, "", JOSTREL_ONE_PASS, 0},
        {"minimum not UTF-8", {"jostrel", NOT_UTF8_TEXT}, "", JOSTREL_ONE_PASS, 0},
        {"minimum with format directives", {"jostrel", FORMAT_TEXT}, "", JOSTREL_ONE_PASS, 0},
        // The answer at the prompt.
        {"overlong answer", {"jostrel"}, OVERLONG_TEXT + "\n", JOSTREL_ONE_PASS, 0},
        {"answer not UTF-8", {"jostrel"}, NOT_UTF8_TEXT + "\n", JOSTREL_ONE_PASS, 0},
        {"answer with format directives", {"jostrel"}, FORMAT_TEXT + "\n", JOSTREL_ONE_PASS, 0},
        {"answer nan", {"jostrel"}, "nan\n", JOSTREL_ONE_PASS, 0},
        {"answer -inf", {"jostrel"}, "-inf\n", JOSTREL_ONE_PASS, 0},
        {"negative answer", {"jostrel"}, "-2147483649\n", JOSTREL_END, 0},
        {"answer ended by CR", {"jostrel"}, "0\r", JOSTREL_ONE_PASS, 0},
        {"blank answer lines", {"jostrel"}, "\n\n\n", JOSTREL_ONE_PASS, 0},
        // The suffix names the results file by its first character.
        {"overlong suffix", {"jostrel", "-1", OVERLONG_TEXT}, "", JOSTREL_END, 0},
        {"suffix not UTF-8", {"jostrel", "-1", NOT_UTF8_TEXT}, "", JOSTREL_END, 0},
        {"suffix of format directives", {"jostrel", "-1", FORMAT_TEXT}, "", JOSTREL_END, 0},
        {"empty suffix", {"jostrel", "-1", ""}, "", JOSTREL_END, 0},
        {"suffix naming a folder", {"jostrel", "-1", "/"}, "", "Cannot open results file ", 1},
    };
    for (hostile_case& c : cases) {
        c.deadline_seconds = 120;
    }
    run_hostile_cases(cases);
}

TEST(SequentialHostileInput, CommandLine)
{
    std::vector<hostile_case> cases = {
        // The size: below 1 is 1; 0 or not a number reads the file "Not defined".
        {"empty size", {"framboll", "", "1"}, "", "    Cannot open file Not defined", 1},
        {"negative size", {"framboll", "-1", "1"}, "", FRAMBOLL_END, 0},
        {"size below int", {"framboll", "-2147483649", "1"}, "", FRAMBOLL_END, 0},
        {"size 1e308", {"framboll", "1e308", "1"}, "", FRAMBOLL_END, 0},
        {"size nan", {"framboll", "nan", "1"}, "", "    Cannot open file Not defined", 1},
        {"size -inf", {"framboll", "-inf", "1"}, "", "    Cannot open file Not defined", 1},
        {"size in hex", {"framboll", "0x7fffffff", "1"}, "", "    Cannot open file Not defined", 1},
        {"size 12abc", {"framboll", "12abc", "1"}, "", FRAMBOLL_END, 0},
        // Sizes beyond the free space are refused before anything is written.
        {"size above int", {"framboll", "2147483648", "1"}, "", FRAMBOLL_FAILED, 1},
        {"size of 20 digits", {"framboll", "99999999999999999999", "1"}, "", FRAMBOLL_FAILED, 1},
        {"overlong size", {"framboll", OVERLONG_TEXT, "1"}, "", "    Cannot open file Not defined", 1},
        {"size with format directives", {"framboll", FORMAT_TEXT}, "", "    Cannot open file Not defined", 1},
        // The read passes: below 1, or not a number, is 1.
        {"empty passes", {"framboll", "1", ""}, "", "    Read Passes = 1", 0},
        {"negative passes", {"framboll", "1", "-2147483649"}, "", "    Read Passes = 1", 0},
        {"passes nan", {"framboll", "1", "nan"}, "", "    Read Passes = 1", 0},
        {"passes inf", {"framboll", "1", "inf"}, "", "    Read Passes = 1", 0},
        {"passes 1e308", {"framboll", "1", "1e308"}, "", "    Read Passes = 1", 0},
        {"passes of format directives", {"framboll", "1", FORMAT_TEXT}, "", "    Read Passes = 1", 0},
        // The suffix names both files by its first character.
        {"overlong suffix", {"framboll", "1", "1", OVERLONG_TEXT}, "", FRAMBOLL_END, 0},
        {"suffix not UTF-8", {"framboll", "1", "1", NOT_UTF8_TEXT}, "", FRAMBOLL_END, 0},
        {"suffix of format directives", {"framboll", "1", "1", FORMAT_TEXT}, "", FRAMBOLL_END, 0},
        // The results file is opened first, in a folder named by the job name that is not there.
        {"suffix naming a folder", {"framboll", "1", "1", "/"}, "", "    Cannot open results file ", 1},
        // The path: a prefix of the data file in run mode 1, the file to read in run mode 2.
        {"overlong prefix", {"framboll", "1", "1", "z", OVERLONG_TEXT}, "", CANNOT_OPEN_DATA, 1},
        {"prefix not UTF-8", {"framboll", "1", "1", "z", NOT_UTF8_TEXT}, "", FRAMBOLL_END, 0},
        {"prefix of format directives", {"framboll", "1", "1", "z", FORMAT_TEXT}, "", FRAMBOLL_END, 0},
        {"prefix into a missing folder",
         {"framboll", "1", "1", "z", "missing/folder/"},
         "",
         CANNOT_OPEN_DATA,
         1},
        {"file in a missing folder",
         {"framboll", "0", "1", "z", "missing/file"},
         "",
         "    Cannot open file missing/file",
         1},
        {"file named by format directives",
         {"framboll", "0", "1", "z", FORMAT_TEXT},
         "",
         "    Cannot open file " + FORMAT_TEXT,
         1},
        {"overlong file name",
         {"framboll", "0", "1", "z", OVERLONG_TEXT},
         "",
         "    Cannot open file " + OVERLONG_TEXT.substr(0, 78),
         1}, // cut on a whole character,
        {"a folder to read",
         {"framboll", "0", "1", "z", "/"},
         "",
         "Cannot read data file /: Is a directory",
         1},
    };
    run_hostile_cases(cases);
}

TEST(SequentialHostileInput, Answers)
{
    std::vector<hostile_case> cases = {
        {"overlong names", {"framboll"}, OVERLONG_TEXT + "\n" + OVERLONG_TEXT + "\n1\n1\n", FRAMBOLL_END, 0},
        {"names not UTF-8", {"framboll"}, NOT_UTF8_TEXT + "\n" + NOT_UTF8_TEXT + "\n1\n1\n", FRAMBOLL_END, 0},
        {"names of format directives",
         {"framboll"},
         FORMAT_TEXT + "\n" + FORMAT_TEXT + "\n1\n1\n",
         FRAMBOLL_END,
         0},
        // Answers that are not a number, or below 1, ask again; the end of input takes 1.
        {"sizes not numbers",
         {"framboll"},
         "a\nb\nnan\ninf\n" + FORMAT_TEXT + "\n-1\n0\n2\n1\n",
         FRAMBOLL_END,
         0},
        {"size answers end", {"framboll"}, "a\nb\nnan\n", FRAMBOLL_END, 0},
        {"size beyond the free space", {"framboll"}, "a\nb\n99999999999\n", FRAMBOLL_FAILED, 1},
        {"passes not numbers",
         {"framboll"},
         "a\nb\n1\n" + OVERLONG_TEXT + "\n" + NOT_UTF8_TEXT + "\n-9\n",
         "    Read Passes = 1",
         0},
        {"answers ended by CR", {"framboll"}, "a\rb\r1\r2\r", "    Read Passes = 2", 0},
        {"no input at all", {"framboll"}, "", FRAMBOLL_END, 0},
    };
    run_hostile_cases(cases);
}

} // namespace
