// The format matcher of the end-to-end tests: each conversion matches what printf can print
// for it and nothing else, and a mismatch names its line and field.
#include "format_pattern.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Tests printf-style formats turned into patterns, from single conversions up to whole texts. The
// first tests match the string from format_pattern directly; later ones go through prints_lines
// and its relatives, which also hand back the printed fields in the order of their conversions.
// The remaining tests use those fields or prepare formats: reading numbers, checking widths,
// counting repeated lines. Each test builds its own data, so they can run in any order.
TEST(FormatPattern, FieldsAtTheirWidths)
{
    // A width is a least width, as in printf: "123456789.25" has 12 characters and still matches
    // %8.2f, while "   0.00" has 7 and fails. The number of decimals is exact, so "     0.0" fails
    // although it is 8 wide.
    struct {
        const char* format;
        const char* text;
        bool matches;
    } cases[] = {
        {"%8.2f", "    0.00", true},
        {"%8.2f", "   -0.00", true},
        {"%8.2f", "123456789.25", true},
        {"%8.2f", "     inf", true},
        {"%8.2f", "    -nan", true},
        {"%8.2f", "   0.00", false},
        {"%8.2f", "     0.0", false},
        {"%8.2f", "   00.00", false}, // printf writes no leading zero
        {"%5.0f", "   12", true},
        {"%5.0f", "  12.", false},
        {"%3d", "  7", true},
        {"%3d", "-12", true},
        {"%3d", "1234", true},
        {"%3d", " 7", false},
        {"%3d", " 07", false},
        {"%d", "-42", true},
        {"%lld", "9223372036854775807", true},
        {"%6.3f", "-0.000", true},
        {"%f", "0.000000", true},
        {"at %s!", "at J090503q!", true},
        // Flags: left-justified, signs, zeros.
        {"%-5d|", "42   |", true},
        {"%-5d|", "   42|", false},
        {"%+d", "+3", true},
        {"%+d", "3", false},
        {"% d", " 3", true},
        {"%02d:%02d", "09:05", true},
        {"%02d:%02d", " 9:05", false},
        {"%04d", "-012", true},
        {"%04d", "2024", true},
        // Exponents: one digit before the point, a sign and two or three digits after the e.
        {"%13.6e", " 1.234560e+00", true},
        {"%13.6e", "-1.234560e-05", true},
        {"%13.6e", "1.234560e+100", true},
        {"%13.6e", "  1.234560e+00", false},
        {"%13.6e", " 12.34560e+00", false},
        {"%13.6e", " 1.23456e+000", false},
        {"%12.4e", "  1.2346e-07", true},
        {"%22.15e", " 1.234567890123456e+03", true},
        {"%E", "1.000000E+00", true},
        {"%e", "1.000000E+00", false},
        {"%12.4e", "         inf", true},
        // Hexadecimal, at a width and at a least count of digits.
        {"%8x", "55555554", true},
        {"%8x", "    ff00", true},
        {"%8x", "    FF00", false},
        {"%X", "FF00", true},
        {"0x%8x", "0x5a5a5a5a", true},
        {"%8.8lx", "0000ff00", true},
        {"%8.8lx", "    ff00", false},
        {"%10x", "         0", true},
        {"%u", "4294967295", true},
        {"%u", "-1", false},
        // Characters and percent signs.
        {"%c", "A", true},
        {"%c", "AB", false},
        {"%s%c.txt", "J090503z.txt", true},
        {"%3c", "  q", true},
        {"%5.1f%%", " 99.5%", true},
        {"%5.1f%%", " 99.5", false},
        {"100%%", "100%", true},
    };
    for (const auto& c : cases) {
        // The list holds the pattern that stands for %s; formats without %s leave it unused. In
        // "J090503z.txt" the %s takes "J090503", its optional q matches nothing, and %c is left
        // with the z.
        std::string pattern = format_pattern(c.format, {"J[0-9]{6}q?"});
        // regex_match must cover the whole text. A search would accept "AB" for %c, because a part
        // of it matches.
        EXPECT_EQ(std::regex_match(c.text, std::regex(pattern)), c.matches)
            << c.format << " / \"" << c.text << "\"";
    }
}

TEST(FormatPattern, ConversionsItDoesNotKnowAreRefused)
{
    // An unsupported conversion, flag or star width, or a lone percent sign at the end, has to
    // throw. Taken as plain text it would give a pattern that quietly never matches what printf
    // prints.
    for (const char* format : {"%g", "%#x", "%*d", "%p", "at the end %"}) {
        EXPECT_THROW(format_pattern(format), std::invalid_argument) << format;
    }
}

// The kernel lines of a long benchmark table: exponents, rates and checksums side by side.
TEST(FormatPattern, AWholeTableLine)
{
    // The seconds and the rate, %5.2f%8.2f, have no blank between them in the format, so all
    // blanks between the two numbers are padding of the rate and are counted.
    const char* const line = "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n";
    EXPECT_TRUE(
        prints_lines(" 1  58 x 200  1  5.000000e+06  0.99  505.05 1001  5.114652693224671e+04 16\n", line));
    // Fields at the edges of their widths: 1600 fills %4d, and the last exponent needs three
    // digits, which makes that number 23 characters long in a field of 22.
    EXPECT_TRUE(
        prints_lines("24 100 x1600 16 -1.000000e-03 10.00    0.10   -1 -1.000000000000000e+100  9\n", line));
    // One blank fewer than in the first line: " 505.05" is 7 characters where %8.2f prints at
    // least 8.
    EXPECT_FALSE(
        prints_lines(" 1  58 x 200  1  5.000000e+06  0.99 505.05 1001  5.114652693224671e+04 16\n", line));
}

// Two fields side by side without a blank between them: a rate of 10000 or more fills its
// width, or widens it, and runs into the seconds before it; the decimals tell them apart.
TEST(FormatPattern, FieldsThatRunIntoEachOther)
{
    // The first field ends two digits after its point. In " 0.0112345.67" that gives " 0.01" and
    // leaves "12345.67", exactly 8 wide. The split does not rely on the first width: "123.45"
    // takes 6 characters and the rest still falls to the rate.
    struct {
        const char* text;
        const char* seconds;
        const char* rate;
    } cases[] = {
        {" 4.88  123.55", " 4.88", "  123.55"},   {" 0.0112345.67", " 0.01", "12345.67"},
        {" 5.0010000.00", " 5.00", "10000.00"},   {" 0.01123456.78", " 0.01", "123456.78"},
        {"123.45   12.00", "123.45", "   12.00"}, {" 0.00     inf", " 0.00", "     inf"},
        {"-0.0012345.67", "-0.00", "12345.67"},
    };
    for (const auto& c : cases) {
        std::vector<printed_field> fields;
        ASSERT_TRUE(prints_lines(c.text, "%5.2f%8.2f", {}, &fields)) << c.text;
        // ASSERT leaves the test on a wrong count, so the indexing below cannot run past the end
        // of the vector.
        ASSERT_EQ(fields.size(), 2u) << c.text;
        EXPECT_EQ(fields[0].text, c.seconds) << c.text;
        EXPECT_EQ(fields[1].text, c.rate) << c.text;
    }
    // After " 0.01" the rate would be "1234.56", only 7 wide and with a 7 left over.
    EXPECT_FALSE(prints_lines(" 0.011234.567", "%5.2f%8.2f"));
    // Here the seconds are too short: "0.01" has 4 characters and %5.2f needs a blank before it.
    EXPECT_FALSE(prints_lines("0.01 12345.67", "%5.2f%8.2f"));
    const char* const kernel = "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n";
    std::vector<printed_field> fields;
    ASSERT_TRUE(prints_lines("24  23 x   2  1  1.913600e+06  0.0112345.67   27  1.300000000000000e+01 16\n",
                             kernel, {}, &fields));
    // Fields are numbered from 0 over the conversions of the line, so 5 is %5.2f and 6 is %8.2f.
    // The comparison is exact: the text must convert to the same double as the literal.
    EXPECT_EQ(fields[5].number(), 0.01);
    EXPECT_EQ(fields[6].number(), 12345.67);
    ::testing::AssertionResult result =
        prints_lines("24  23 x   2  1  1.913600e+06  0.01 12345.67   27  1.300000000000000e+01 16\n", kernel);
    const std::string message = result.message();
    EXPECT_EQ(message.substr(0, 7), "line 1 ");
    // Only the part after the quoted format is compared; the 3 skips the quote, the colon and the
    // blank. Column 36 counts from 1 and follows the seconds in columns 31 to 35. The rate fails
    // there because "12345.67" already fills its 8 places, so printf would put no blank before it.
    EXPECT_EQ(message.substr(message.find("\": ") + 3),
              "%8.2f does not match \" 12345.67   27  1.300000000000000e+01 16\" at column 36");
}

TEST(FormatPattern, FieldsAFormatPrints)
{
    // Counts conversions that print a field. A doubled percent sign is plain text, so "%5.1f%% of
    // %s" has two.
    EXPECT_EQ(field_count(""), 0u);
    EXPECT_EQ(field_count("no fields\n"), 0u);
    EXPECT_EQ(field_count("%5.1f%% of %s\n"), 2u);
    EXPECT_EQ(field_count("%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n"), 10u);
    EXPECT_EQ(field_count("Loop count %10d %5.2f seconds\nOverhead %12.4e\n"), 3u);
}

TEST(FormatPattern, MismatchNamesTheLineAndTheField)
{
    const std::string format = "Total %8.2f seconds\nPasses %4d\n";
    EXPECT_TRUE(prints_lines("Total     1.25 seconds\nPasses   12\n", format));
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Total     1.25 seconds\nPasses  12\n",
         "line 2 \"Passes  12\" is not \"Passes %4d\": %4d does not match \" 12\" at column 8"},
        {"Total    1.25 seconds\nPasses   12\n",
         "line 1 \"Total    1.25 seconds\" is not \"Total %8.2f seconds\": %8.2f does not match "
         "\"   1.25 seconds\" at column 7"},
        {"Total     1.25 seconds", "line 2 missing, expected \"Passes %4d\""},
        {"Total     1.25 seconds\n",
         "line 2 \"\" is not \"Passes %4d\": \"Passes \" does not match \"\" at column 1"},
        {"Total     1.25 seconds\nPasses   12\n\nmore", "extra line 4 \"more\""},
        {"Total     1.25 seconds!\nPasses   12\n", "line 1 \"Total     1.25 seconds!\" is not \"Total %8.2f "
                                                   "seconds\": \"!\" is left over at column 23"},
    };
    for (const auto& c : cases) {
        ::testing::AssertionResult result = prints_lines(c.text, format);
        EXPECT_FALSE(result) << c.text;
        // message() returns a C string; wrapped in std::string, the characters are compared and
        // not the pointers.
        EXPECT_EQ(std::string(result.message()), c.message);
    }
}

TEST(FormatPattern, FieldsOfTheMatchedText)
{
    std::vector<printed_field> fields;
    // The pattern for %s has groups of its own. They must not count as fields or shift the later
    // ones, so four conversions still give four fields.
    ASSERT_TRUE(prints_lines("Job J090503z at   12.50\n  3 ff00\n", "Job %s at %7.2f\n%3d %x\n",
                             {"(J)([0-9]{6})z"}, &fields));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].conversion, "%s");
    EXPECT_EQ(fields[0].text, "J090503z");
    EXPECT_EQ(fields[1].conversion, "%7.2f");
    EXPECT_EQ(fields[1].text, "  12.50");
    EXPECT_EQ(fields[1].number(), 12.5);
    // The text of this field is "  3": the conversion to a number passes over the padding. The
    // base has to be given for %x, as in the next line.
    EXPECT_EQ(fields[2].integer(), 3);
    EXPECT_EQ(fields[3].integer(16), 0xff00);

    // Emptied so that the size checked below counts the fields of this call alone.
    fields.clear();
    // The newlines at both ends of the format tie it to a whole line inside the text.
    EXPECT_TRUE(finds_format("a\nfree:    2.50 MiB\nb\n", "\nfree: %7.2f MiB\n", {}, &fields));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].number(), 2.5);
    // "2.50" is 4 characters and %7.2f needs 7, so finding a format is as strict about padding as
    // matching whole lines.
    EXPECT_FALSE(finds_format("free: 2.50 MiB", "free: %7.2f MiB"));
}

TEST(FormatPattern, FieldsWithinTheirWidths)
{
    // Each text matches its format, since printf widens a field rather than cut it.
    // fit_their_widths is the stricter check that no field outgrew its width: "123456.25" is 9
    // characters in a field of 8.
    struct {
        const char* format;
        const char* text;
        bool fit;
    } cases[] = {
        {"%8.2f|%3d", "    1.25| 12", true},
        {"%8.2f|%3d", "123456.25| 12", false}, // printf widened the first field
        {"%8.2f|%3d", "    1.25|1234", false},
        {"%-5d|%d", "42   |123456", true}, // no width, no limit
        {"%8.8lx %c", "0000ff00 q", true},
        {"%s|%4d", "a long text|  12", true},
    };
    for (const auto& c : cases) {
        std::vector<printed_field> fields;
        ASSERT_TRUE(prints_lines(c.text, c.format, {}, &fields)) << c.format << " / " << c.text;
        EXPECT_EQ(bool(fit_their_widths(fields)), c.fit) << c.format << " / " << c.text;
    }
    std::vector<printed_field> wide;
    ASSERT_TRUE(prints_lines("    1.25|1234", "%8.2f|%3d", {}, &wide));
    // The report numbers fields from 1, so "field 2" is element 1 of the vector.
    EXPECT_EQ(std::string(fit_their_widths(wide).message()), "field 2 \"1234\" is wider than %3d");
}

TEST(FormatPattern, PaddingAndTextsOfFields)
{
    std::vector<printed_field> fields;
    // The patterns go to the %s conversions in order, and the one for %-5s includes the padding.
    // text_pattern makes the signs of its text literal; used raw, x.y+(z) would not match itself,
    // as the plus would mean a repeat.
    ASSERT_TRUE(
        prints_lines("  -1.50|ab   |x.y+(z)", "%7.2f|%-5s|%s", {"ab   ", text_pattern("x.y+(z)")}, &fields));
    EXPECT_EQ(fields[0].unpadded(), "-1.50");
    EXPECT_EQ(fields[1].unpadded(), "ab");
    EXPECT_EQ(fields[2].unpadded(), "x.y+(z)");
    EXPECT_FALSE(prints_lines("xsy++z", "%s", {text_pattern("x.y+(z)")}));

    // The reader walks the fields once, front to back. skip() uses up a field just as next() does,
    // and next() after the last one throws.
    field_reader reader(fields);
    EXPECT_EQ(reader.next().text, "  -1.50");
    reader.skip();
    EXPECT_EQ(reader.left(), 1u);
    EXPECT_EQ(reader.next().text, "x.y+(z)");
    EXPECT_EQ(reader.left(), 0u);
    EXPECT_THROW(reader.next(), std::out_of_range);
}

// A line printed a varying number of times: counted after a head, then written out.
TEST(FormatPattern, LinesThatRepeat)
{
    // Only whole lines directly after the head count, up to the first that does not match. In the
    // third case "  1" after "seconds" is one blank short, so the count is 0 although the next
    // line would match.
    const std::string head = "Rounds\n";
    const std::string round = "%5.2f seconds %3d\n";
    struct {
        const char* text;
        std::size_t repeats;
    } cases[] = {
        {"Rounds\n 0.50 seconds   1\n 2.50 seconds   5\nUse 40\n", 2},
        {"Rounds\nUse 40\n", 0},
        {"Rounds\n 0.50 seconds  1\n 2.50 seconds   5\nUse 40\n", 0}, // the first is not the format
        {"Rounds\n 0.50 seconds   1\n 2.50 seconds   5", 1},          // nor a whole line, the last
        {"Rounds\n 0.50 seconds   1\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repeats_of_line(c.text, head, round), c.repeats) << c.text;
    }
    const std::string text = cases[0].text;
    // The count taken from the text builds the format that the whole text must then match: the
    // head, two round lines and the "Use" line.
    EXPECT_TRUE(
        prints_lines(text, head + repeated_line(round, repeats_of_line(text, head, round)) + "Use %d\n"));
    EXPECT_EQ(repeated_line(round, 0), "");
    // The patterns for %s reach the count as well: "Job Z" is one line, and "1" ends the count.
    EXPECT_EQ(repeats_of_line("Job Z\n1\n2\n", "", "Job %s\n", {"Z"}), 1u);
}

TEST(FormatPattern, FirstOrLastLinesOfALongerText)
{
    const std::string text = "head 1\nhead   2\nbody\ntail 3\nend\n";
    EXPECT_TRUE(begins_with_lines(text, "head %d\nhead %3d\n"));
    // The last line of the format may be unfinished: "he" is enough for the start of "head   2".
    EXPECT_TRUE(begins_with_lines(text, "head %d\nhe"));
    EXPECT_FALSE(begins_with_lines(text, "head %d\nhead %4d\n"));
    EXPECT_TRUE(ends_with_lines(text, "tail %d\nend\n"));
    EXPECT_FALSE(ends_with_lines(text, "tail %2d\nend\n"));
    ::testing::AssertionResult result = ends_with_lines(text, "body\ntail %d\nend\n\n");
    EXPECT_EQ(std::string(result.message()),
              "line 2 \"head   2\" is not \"body\": \"body\" does not match \"head   2\" at column 1");
}

} // namespace
