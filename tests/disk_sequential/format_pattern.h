// Checks a program's text against the printf formats it is meant to print: %d, %Nd, %lld, %f
// and %W.Pf match any value at their exact widths (blanks count), and each %s or %Ns takes the
// next regular-expression fragment of a list.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

namespace format_pattern_detail
{

inline std::string blanks(int count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : "";
}

inline std::string count_of(int n, bool open_ended)
{
    return "{" + std::to_string(n) + (open_ended ? ",}" : "}");
}

// Numbers of exactly n characters, sign included; open_ended stands for n or more.
inline std::string number_of_length(int n, bool fixed, int precision, bool open_ended)
{
    std::string fraction = fixed && precision > 0 ? "\\.[0-9]{" + std::to_string(precision) + "}" : "";
    int before = fixed ? n - precision - (precision > 0 ? 1 : 0) : n;
    std::string out;
    if (before >= 1) {
        out = "[0-9]" + count_of(before, open_ended) + fraction;
    }
    if (before >= 2) {
        out += "|-[0-9]" + count_of(before - 1, open_ended) + fraction;
    } else if (before == 1 && open_ended) {
        out += "|-[0-9]+" + fraction;
    }
    return out.empty() ? "(?!)" : "(?:" + out + ")";
}

inline std::string number(int width, bool fixed, int precision)
{
    int shortest = fixed ? precision + (precision > 0 ? 2 : 1) : 1;
    int last = width > shortest ? width : shortest;
    std::string alternatives;
    for (int length = shortest; length <= last; ++length) {
        alternatives += (alternatives.empty() ? "" : "|") + blanks(width - length) +
                        number_of_length(length, fixed, precision, length == last);
    }
    if (fixed) {
        // Infinite and undefined quotients (a span of zero clock ticks).
        for (std::string word : {"inf", "-inf", "nan", "-nan"}) {
            alternatives += "|" + blanks(width - static_cast<int>(word.size())) + word;
        }
    }
    return "(?:" + alternatives + ")";
}

inline std::string escape(char c)
{
    return std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos ? std::string("\\") + c
                                                                       : std::string(1, c);
}

// The regular expression of one format; %s fragments are taken from strings at next.
inline std::string line_pattern(const std::string& format, const std::vector<std::string>& strings,
                                std::size_t& next)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += escape(format[i]);
            continue;
        }
        ++i;
        int width = 0;
        while (std::isdigit(static_cast<unsigned char>(format[i]))) {
            width = width * 10 + (format[i++] - '0');
        }
        int precision = 6;
        if (format[i] == '.') {
            precision = 0;
            while (std::isdigit(static_cast<unsigned char>(format[++i]))) {
                precision = precision * 10 + (format[i] - '0');
            }
        }
        while (format[i] == 'l') {
            ++i;
        }
        if (format[i] == 'd') {
            out += number(width, false, 0);
        } else if (format[i] == 'f') {
            out += number(width, true, precision);
        } else if (format[i] == 's') {
            out += "(?:" + (next < strings.size() ? strings[next++] : std::string(".*")) + ")";
        } else {
            out += escape(format[i]);
        }
    }
    return out;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace format_pattern_detail

// A regular expression for one line's format (for searching a line in a longer text).
inline std::string format_pattern(const std::string& format, const std::vector<std::string>& strings = {})
{
    std::size_t next = 0;
    return format_pattern_detail::line_pattern(format, strings, next);
}

// The text line by line against the formats joined: as many lines, each matching its format.
inline ::testing::AssertionResult prints_lines(const std::string& text, const std::string& format,
                                               const std::vector<std::string>& strings = {})
{
    using namespace format_pattern_detail;
    std::vector<std::string> formats = lines_of(format);
    std::vector<std::string> lines = lines_of(text);
    std::size_t next = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        std::string pattern = line_pattern(formats[i], strings, next);
        if (i >= lines.size()) {
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " missing, expected \"" << formats[i] << "\"";
        }
        if (!std::regex_match(lines[i], std::regex(pattern))) {
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " \"" << lines[i] << "\" is not \"" << formats[i] << "\"";
        }
    }
    if (lines.size() > formats.size()) {
        return ::testing::AssertionFailure()
               << "extra line " << formats.size() + 1 << " \"" << lines[formats.size()] << "\"";
    }
    return ::testing::AssertionSuccess();
}
