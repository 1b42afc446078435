// Line-by-line checks of pordimax's screen and results file.
#include "pordimax_checks.h"

#include "format_pattern.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{

// Text for a format, its percent signs doubled.
std::string literal(const std::string& text)
{
    // The result is spliced into a format string, where a bare percent sign would begin a field.
    // "50%" becomes "50%%" and so matches "50%" again.
    std::string out;
    for (char c : text) {
        out += c == '%' ? "%%" : std::string(1, c);
    }
    return out;
}

// Formats up to three int fields. snprintf ignores surplus arguments, so a format with fewer
// fields leaves b and c unused. Output is cut at 159 characters, which the short column formats
// used here stay well below.
std::string printed(const char* format, int a, int b = 0, int c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The nine heading lines as the program prints them, after the address line.
std::vector<std::string> heading_lines(const bus_expectation& e)
{
    char patterns[120];
    // %8x pads with blanks, not zeros, so a pattern of 0xff is expected as "0x", six blanks and
    // "ff".
    std::snprintf(patterns, sizeof patterns, "  Data patterns 0x%8x and 0x%8x alternating every 32 bytes",
                  e.data_pattern, e.alt_pattern);
    char set_line[120];
    std::snprintf(set_line, sizeof set_line,
                  "                                  set                 4 Byte %8x", e.data_pattern);
    std::vector<std::string> lines = {
        "  then with 32 or 4 byte increments. Test 1 running time " + std::to_string(e.run_seconds) +
            " seconds.",
        patterns,
        "  Millions of load instructions per second are shown under MIPS. Each",
        "  instruction loads 4 bytes at millions of bytes per second 4 Byte.",
        "  If 32 byte increments are used, on loading from L2 cache or RAM, 32",
        "  bytes are likely to be transferred with each load so multiply MB/Sec",
        "  by 8 for data transfer rate (16 bytes on 486 so x 4).",
        "",
    };
    // Modes 1 and 2 share these headings; a run's mode shows only in the ending of its result
    // lines.
    if (e.check_mode > 0) {
        lines.push_back("  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec Check No");
        lines.push_back(set_line);
    } else {
        lines.push_back("  DWORDS   KB Loops*Loops Reg Inc Off   Secs    MIPS  MB/Sec");
        lines.push_back("                                  set                 4 Byte");
    }
    lines.push_back("");
    return lines;
}

// Checks lines[at...] against the heading lines, the address line first.
bool check_headings(const std::vector<std::string>& lines, std::size_t& at, const bus_expectation& e,
                    std::string& address)
{
    std::vector<printed_field> m;
    if (at >= lines.size() ||
        !prints_lines(lines[at], "  One or two registers loaded from data address %8.8lx plus offset", {},
                      &m)) {
        ADD_FAILURE() << "address line: " << (at < lines.size() ? lines[at] : "(missing)");
        return false;
    }
    // The address works both ways. An empty one accepts whatever is printed and hands it back; a
    // filled one must be matched, which is how the results file is held to the address seen on the
    // screen.
    if (!address.empty()) {
        EXPECT_EQ(m[0].text, address);
    }
    address = m[0].text;
    ++at;
    for (const std::string& expected : heading_lines(e)) {
        if (at >= lines.size()) {
            ADD_FAILURE() << "missing heading line: " << expected;
            return false;
        }
        // A wrong heading is recorded and the loop goes on, so one run reports all of them. Only a
        // missing line stops the check.
        EXPECT_EQ(lines[at], expected);
        ++at;
    }
    return true;
}

// Checks one result line; its figures, or nothing when it does not fit.
bool check_result_line(const std::string& line, const bus_expectation& e, const bus_size& size, bus_line& out)
{
    // As the program prints it: "%8d%5d%8lld%4lld%4d%4d%4d%7.1f%8.1f%8.0f", then the ending.
    const std::string format = printed("%8d%5d", size.dwords, size.kb) + "%8lld%4lld" +
                               printed("%4d%4d%4d", e.registers, e.increment, e.offset) + "%7.1f%8.1f%8.0f" +
                               literal(e.ending);
    // Sizes, registers, increment and offset are already digits in the format and must match
    // exactly. Just the five remaining conversions are captured, so figures[0] to figures[4]
    // follow their order: inner, outer, seconds, MIPS, MB/sec.
    std::vector<printed_field> figures;
    ::testing::AssertionResult laid_out = prints_lines(line, format, {}, &figures);
    if (!laid_out) {
        ADD_FAILURE() << "result line: " << laid_out.message();
        return false;
    }
    out.text = line;
    out.inner = figures[0].integer();
    out.outer = figures[1].integer();
    out.secs = figures[2].number();
    out.mips = figures[3].number();
    out.mb_per_sec = figures[4].number();
    // The final run's split: one run of up to 2 million passes, or millions of roughly equal ones.
    EXPECT_GE(out.outer, 1) << line;
    EXPECT_LE(out.inner, 2000000) << line;
    // A split run needs at least a million passes per inner loop: 1500000*2 is accepted and
    // 900000*2 is not, while 900000*1 is fine as a single run.
    if (out.outer > 1) {
        EXPECT_GE(out.inner, 1000000) << line;
    }
    EXPECT_GT(out.secs, 0.0) << line;
    EXPECT_GT(out.mips, 0.0) << line;
    // Both figures are rounded in print. MIPS has one decimal, an error of up to 0.05 or 0.2 after
    // the factor 4, and MB/sec is whole, up to 0.5 off. Together that is 0.7, just inside the 0.75
    // allowed.
    EXPECT_NEAR(out.mb_per_sec, 4.0 * out.mips, 0.75) << line;
    return true;
}

} // namespace

std::vector<bus_line> check_bus_screen(const std::string& screen, const bus_expectation& e, std::string& date,
                                       std::string& address)
{
    std::vector<bus_line> result;
    // An empty echo matches at once, and a screen shorter than the echo compares as different.
    if (screen.compare(0, e.echo.size(), e.echo) != 0) {
        ADD_FAILURE() << "echo: " << screen.substr(0, e.echo.size()) << "\nexpected: " << e.echo;
        return result;
    }
    std::vector<std::string> lines = split_lines(screen.substr(e.echo.size()));
    std::size_t at = 0;
    if (e.headings) {
        std::vector<printed_field> m;
        // The count is tested first because lines[0] to lines[3] are indexed here and below.
        if (lines.size() < 4 || lines[0] != "" ||
            !prints_lines(lines[1], "   Bus Read Test OS/2 Version 1.2 %s", {DATE_TEXT_PATTERN}, &m)) {
            ADD_FAILURE() << "banner: " << screen;
            return result;
        }
        date = m[0].text;
        EXPECT_EQ(lines[2], std::string("         ") + COMPILER_TEXT + ",  log file " + e.results_file_name);
        EXPECT_EQ(lines[3], "");
        at = 4;
        if (!check_headings(lines, at, e, address)) {
            return result;
        }
    }
    for (const bus_size& size : e.sizes) {
        bus_line line{};
        if (at >= lines.size() || !check_result_line(lines[at], e, size, line)) {
            ADD_FAILURE() << "screen: " << screen;
            // Drops the lines already gathered, so the caller's comparison with the number of
            // sizes fails instead of going on with a partial list.
            return {};
        }
        result.push_back(line);
        ++at;
    }
    EXPECT_EQ(at, lines.size()) << "text after the result lines: " << screen;
    EXPECT_EQ(screen.back(), '\n');
    return result;
}

void check_bus_results_file(const std::string& text, const bus_expectation& e, const std::string& date,
                            const std::string& address, const std::vector<bus_line>& lines)
{
    std::string expected;
    if (e.headings) {
        // The file's banner is not the screen's: it has two line ends in front, a comma after the
        // version and one blank instead of two before "log file".
        std::string head = "\n\n   Bus Read Test OS/2 Version 1.2, " + date + "\n         " + COMPILER_TEXT +
                           ", log file " + e.results_file_name + "\n\n";
        // substr stops at the end of a short file, so that case fails here as a mismatch, and the
        // next substr starts within the text.
        ASSERT_EQ(text.substr(0, head.size()), head);
        std::vector<std::string> rest = split_lines(text.substr(head.size()));
        std::size_t at = 0;
        // check_headings writes to its address argument, so it gets a copy. The copy is filled
        // from the screen, which makes the file's address a comparison.
        std::string file_address = address;
        ASSERT_TRUE(check_headings(rest, at, e, file_address));
        // Must hold before the loop, which indexes rest by the number of screen lines.
        ASSERT_EQ(rest.size(), at + lines.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(rest[at + i], lines[i].text);
        }
    } else {
        for (const bus_line& line : lines) {
            expected += line.text + "\n";
        }
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(text.back(), '\n');
}

void check_banner_then(const std::string& screen, const std::string& results_file_name,
                       const std::string& rest)
{
    const std::string banner = "\n   Bus Read Test OS/2 Version 1.2 %s\n         " + literal(COMPILER_TEXT) +
                               ",  log file " + literal(results_file_name) + "\n\n";
    ASSERT_TRUE(begins_with_lines(screen, banner, {DATE_TEXT_PATTERN})) << screen;
    std::size_t end = 0; // after the banner's four line ends
    for (int line_ends = 0; line_ends < 4; ++line_ends) {
        // The match above ensures that all four line ends exist. Without it a failed find would
        // give npos, and adding 1 would wrap end back to 0.
        end = screen.find('\n', end) + 1;
    }
    EXPECT_EQ(screen.substr(end), rest);
}
