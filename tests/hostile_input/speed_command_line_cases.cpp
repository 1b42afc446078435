// Hostile command lines and key-pause input for the memory, bus read and MMX speed tests.
#include "hostile_input.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// The last line of pordimax's usage text, and of velligant's stored example after its usage.
const std::string USAGE_END = " Press any key to end";
const std::string BUS_FAILED_OPEN = " Cannot open results file";
const std::string MMX_FAILED_OPEN = "    Cannot open results file ";
// Lines that only a pordimax run that measures prints.
const std::string BUS_HEADING = "  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec";
// Takes the seconds pordimax settles on, not the text it was given: S with 12abc must show 12 and
// S with 1e308 must show 1, because reading stops at the first character that cannot continue the
// number.
std::string bus_run_time(int seconds)
{
    return "  then with 32 or 4 byte increments. Test 1 running time " + std::to_string(seconds) +
           " seconds.";
}
// Callers pass both words as they are printed: lower-case hexadecimal, padded on the left with
// spaces to eight characters. No padding is added here, so a value passed without it would not
// match. The Alt keyword expects the complement as second word: 12 goes with ffffffed.
std::string bus_patterns(const std::string& data, const std::string& alt)
{
    return "  Data patterns 0x" + data + " and 0x" + alt + " alternating every 32 bytes";
}
// One line shows both the dimension and the log name, so the LF cases keep the dimension at 512
// and vary the name, while the DIM cases keep the name f and vary the dimension.
std::string mmx_dimensions(int dim, const std::string& name)
{
    return "   Array Dimensions " + std::to_string(dim) + " 64 bit words x 2, log file " + name;
}
const std::string MMX_HEADING = "Test                        Passes   Secs     MOPS     MB/S    Result";

// Names a file in a folder that the fresh folder of a case does not hold, so opening the results
// file must fail with status 1.
const std::string MISSING_FOLDER_NAME = "missing/log.txt";
// 77 characters and a two-byte character: exactly the 79 that a name field holds.
const std::string WHOLE_79 = std::string(77, 'w') + "\xC3\xA9";

TEST(SpeedHostileInput, PordimaxCommandLines)
{
    std::vector<hostile_case> cases;

    // Every keyword with every number text: the texts a keyword accepts, and the line that
    // shows it; all others end in the usage text.
    const std::map<std::string, std::map<std::string, std::string>> accepted = {
        {"S", {{"1e308", bus_run_time(1)}, {" 12", bus_run_time(12)}, {"12abc", bus_run_time(12)}}},
        {"K", {{" 12", " COMMAND KB 12, "}, {"12abc", " COMMAND KB 12, "}}},
        {"O",
         {{"0", " COMMAND Offset 0, "},
          {"0x7fffffff", " COMMAND Offset 0, "},
          {"1e308", " COMMAND Offset 1, "},
          {" 12", " COMMAND Offset 12, "},
          {"12abc", " COMMAND Offset 12, "}}},
        {"I", {}},
        {"R", {{"1e308", " COMMAND Reg 1, "}}},
        {"C", {}}, // Check 1 needs Inc 4
        {"P",
         {{"-1", bus_patterns("ffffffff", "ffffffff")},
          {"0", bus_patterns("       0", "       0")},
          {"1e308", bus_patterns("   1e308", "   1e308")},
          {"-1e308", bus_patterns("fffe1cf8", "fffe1cf8")},
          {"0x7fffffff", bus_patterns("7fffffff", "7fffffff")},
          {"abc", bus_patterns("     abc", "     abc")},
          {" 12", bus_patterns("      12", "      12")},
          {"12abc", bus_patterns("   12abc", "   12abc")}}},
        {"A",
         {{"-1", bus_patterns("ffffffff", "       0")},
          {"0", bus_patterns("       0", "ffffffff")},
          {"1e308", bus_patterns("   1e308", "fffe1cf7")},
          {"-1e308", bus_patterns("fffe1cf8", "   1e307")},
          {"0x7fffffff", bus_patterns("7fffffff", "80000000")},
          {"abc", bus_patterns("     abc", "fffff543")},
          {" 12", bus_patterns("      12", "ffffffed")},
          {"12abc", bus_patterns("   12abc", "fffed543")}}},
        // Every text is a name; one without a word keeps the default.
        {"L",
         {{"", " COMMAND Log Busread.txt, "},
          {"-1", " COMMAND Log -1, "},
          {"0", " COMMAND Log 0, "},
          {"-2147483649", " COMMAND Log -2147483649, "},
          {"2147483648", " COMMAND Log 2147483648, "},
          {"99999999999999999999", " COMMAND Log 99999999999999999999, "},
          {"1e308", " COMMAND Log 1e308, "},
          {"-1e308", " COMMAND Log -1e308, "},
          {"nan", " COMMAND Log nan, "},
          {"inf", " COMMAND Log inf, "},
          {"-inf", " COMMAND Log -inf, "},
          {"0x7fffffff", " COMMAND Log 0x7fffffff, "},
          {"abc", " COMMAND Log abc, "},
          {" 12", " COMMAND Log 12, "},
          {"12abc", " COMMAND Log 12abc, "}}},
    };
    for (const auto& [keyword, lines] : accepted) {
        // The loop is driven by NUMBER_TEXTS, not by the table: a table entry whose text is not in
        // that list is never looked up and tests nothing, and a text added to the list is expected
        // to be refused until the table gives it a line.
        for (const std::string& text : NUMBER_TEXTS) {
            auto line = lines.find(text);
            // Accepted and refused values both end with status 0, so only the expected line tells
            // them apart. The quotes in the name make the empty text and the leading space of "
            // 12" visible in a failure message.
            cases.push_back({keyword + " \"" + text + "\"",
                             {"pordimax", keyword, text},
                             "",
                             line == lines.end() ? USAGE_END : line->second,
                             0});
        }
        // A keyword without its value.
        cases.push_back({keyword + " without a value", {"pordimax", keyword}, "", USAGE_END, 0});
        // S 3 is a complete pair, yet the usage text is still expected: a valid start must not
        // hide the missing value.
        cases.push_back(
            {keyword + " without a value after another", {"pordimax", "S", "3", keyword}, "", USAGE_END, 0});
    }

    // Two groups need their numbers followed. P 1 then A 2 expects 2 and fffffffd, and A 2 then P
    // 1 expects 1 and 1, so the later keyword sets both words. Among the eleven keywords the tenth
    // gives 1 and the eleventh abc, which on its own leads to the usage text; the expected time of
    // 1 means that the eleventh must have no effect.
    const std::vector<hostile_case> others = {
        // Texts where a keyword is expected: not a keyword, or a keyword (Alt) whose value
        // is no 32-bit number.
        {"format directives as a keyword", {"pordimax", FORMAT_TEXT}, "", USAGE_END, 0},
        {"bytes that are not UTF-8 as a keyword", {"pordimax", NOT_UTF8_TEXT}, "", USAGE_END, 0},
        {"overlong keyword", {"pordimax", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"overlong keyword and value", {"pordimax", OVERLONG_TEXT, OVERLONG_TEXT}, "", USAGE_END, 0},
        {"empty keyword", {"pordimax", ""}, "", USAGE_END, 0},
        // The same texts as values.
        {"format directives as Secs", {"pordimax", "S", FORMAT_TEXT}, "", USAGE_END, 0},
        {"format directives as Pattern", {"pordimax", "P", FORMAT_TEXT}, "", USAGE_END, 0},
        {"bytes that are not UTF-8 as KB", {"pordimax", "K", NOT_UTF8_TEXT}, "", USAGE_END, 0},
        {"overlong Offset", {"pordimax", "O", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"format directives as Log",
         {"pordimax", "L", FORMAT_TEXT},
         "",
         " COMMAND Log " + FORMAT_TEXT + ", ",
         0},
        {"bytes that are not UTF-8 as Log",
         {"pordimax", "Log", NOT_UTF8_TEXT},
         "",
         " COMMAND Log " + NOT_UTF8_TEXT + ", ",
         0},
        // A name longer than the field is refused, not cut.
        {"overlong Log", {"pordimax", "L", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"Log of exactly 79 characters",
         {"pordimax", "L", WHOLE_79},
         "",
         " COMMAND Log " + WHOLE_79 + ", ",
         0},
        {"Log into a missing folder", {"pordimax", "L", MISSING_FOLDER_NAME}, "", BUS_FAILED_OPEN, 1},
        // Repeated keywords: the last value counts.
        {"Secs twice", {"pordimax", "S", "1", "s", "2"}, "", bus_run_time(2), 0},
        {"Pattern then Alt", {"pordimax", "P", "1", "A", "2"}, "", bus_patterns("       2", "fffffffd"), 0},
        {"Alt then Pattern", {"pordimax", "A", "2", "P", "1"}, "", bus_patterns("       1", "       1"), 0},
        {"NoHeadings three times",
         {"pordimax", "N", "n", "NoHeadings"},
         "",
         " COMMAND NoHdrs, NoHdrs, NoHdrs, ",
         0},
        {"eleven keywords",
         {"pordimax", "S", "1", "S", "2", "S", "3", "S", "4", "S", "5",  "S",
          "6",        "S", "7", "S", "8", "S", "9", "S", "1", "S", "abc"},
         "",
         bus_run_time(1),
         0},
        {"Check with Inc 4 and the default patterns",
         {"pordimax", "C", "1", "I", "4", "K", "2"},
         "",
         "  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec Check No",
         0},
        // Input at the usage text's key pause: junk, or a closed standard input.
        {"junk at the key pause", {"pordimax", "X"}, "\x1b[A\x03junk\n", USAGE_END, 0},
        {"a plain run", {"pordimax", "K", "2"}, "", BUS_HEADING, 0},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    run_hostile_cases(cases);
}

// The arguments are read by position, CN then LF then DIM, so a case for a later one must first
// give fitting values for those before it: C for CN and f for LF.
TEST(SpeedHostileInput, VelligantCommandLines)
{
    // The NoClose pause is expected without a leading blank and USAGE_END has one, so the
    // whole-line match tells the two pauses apart. The limit of 79 counts bytes: WHOLE_79 is 77
    // letters plus a two-byte character and stays whole, while OVERLONG_TEXT must come out as 78
    // letters, since a character would be split at the 79th byte.
    std::vector<hostile_case> cases = {
        // CN: only "C" and "N" (and words beginning with them) are recognised.
        {"C", {"velligant", "C"}, "", MMX_HEADING, 0},
        {"NoClose with no input at the key pause", {"velligant", "NoClose"}, "", "Press any key to end", 0},
        {"N with junk at the key pause", {"velligant", "N"}, "\x1b[A\x03junk\n", "Press any key to end", 0},
        {"lower-case c", {"velligant", "c"}, "", USAGE_END, 0},
        {"empty CN", {"velligant", ""}, "", USAGE_END, 0},
        {"format directives as CN", {"velligant", FORMAT_TEXT}, "", USAGE_END, 0},
        {"bytes that are not UTF-8 as CN", {"velligant", NOT_UTF8_TEXT}, "", USAGE_END, 0},
        {"overlong CN", {"velligant", OVERLONG_TEXT}, "", USAGE_END, 0},
        {"junk at both usage pauses", {"velligant", "x"}, "ab", USAGE_END, 0},
        // LF: the first word, cut to 79 characters on a whole character.
        {"overlong LF", {"velligant", "C", OVERLONG_TEXT}, "", mmx_dimensions(512, std::string(78, 'a')), 0},
        {"LF of exactly 79 characters", {"velligant", "C", WHOLE_79}, "", mmx_dimensions(512, WHOLE_79), 0},
        {"format directives as LF", {"velligant", "C", FORMAT_TEXT}, "", mmx_dimensions(512, FORMAT_TEXT), 0},
        {"bytes that are not UTF-8 as LF",
         {"velligant", "C", NOT_UTF8_TEXT},
         "",
         mmx_dimensions(512, NOT_UTF8_TEXT),
         0},
        {"empty LF", {"velligant", "C", ""}, "", mmx_dimensions(512, "MMXres.txt"), 0},
        {"LF into a missing folder", {"velligant", "C", MISSING_FOLDER_NAME}, "", MMX_FAILED_OPEN, 1},
        // DIM: a leading number from 512 to 131072, else 512.
        {"DIM 131072", {"velligant", "C", "f", "131072"}, "", mmx_dimensions(131072, "f"), 0},
        {"DIM 1000x", {"velligant", "C", "f", "1000x"}, "", mmx_dimensions(1000, "f"), 0},
        {"format directives as DIM", {"velligant", "C", "f", FORMAT_TEXT}, "", mmx_dimensions(512, "f"), 0},
        {"overlong DIM", {"velligant", "C", "f", OVERLONG_TEXT}, "", mmx_dimensions(512, "f"), 0},
    };
    // One line serves for each shared text because none may give a leading number from 512 to
    // 131072: " 12" is too small and 2147483648 too large. A text such as 600 added to
    // NUMBER_TEXTS would need an expectation of its own here.
    for (const std::string& text : NUMBER_TEXTS) {
        cases.push_back(
            {"DIM \"" + text + "\"", {"velligant", "C", "f", text}, "", mmx_dimensions(512, "f"), 0});
    }
    run_hostile_cases(cases);
}

// Both command lines expect the same closing line and status, so the arguments must change
// nothing. The last field raises the deadline from the default 30 seconds to 120. With empty input
// there is no key to read, and the program must still end.
TEST(SpeedHostileInput, DrossmereIgnoresArgumentsAndEndsAtItsKeyPause)
{
    std::vector<hostile_case> cases = {
        {"hostile arguments, no standard input",
         {"drossmere", FORMAT_TEXT, NOT_UTF8_TEXT, OVERLONG_TEXT, "N", "-1"},
         "",
         "Press any key",
         0,
         120},
        {"junk at the key pause", {"drossmere"}, "\x1b[A\x03junk\n", "Press any key", 0, 120},
    };
    run_hostile_cases(cases);
}

} // namespace
