// Line patterns for the Linpack runs' output: printf fields as regular expressions, and a
// check that a text's lines follow a list of patterns, each taking one or more lines.
#pragma once
#include "program_runner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace linpack_lines
{

// A number printed with "%<width>.<decimals>f" (decimals 0: "%<width>d") that fits its width.
inline std::string field(int width, int decimals)
{
    std::string fraction = decimals > 0 ? "\\.\\d{" + std::to_string(decimals) + "}" : "";
    int point = decimals > 0 ? 1 : 0;
    std::string alternatives;
    for (int digits = 1; digits + point + decimals <= width; digits++) {
        int pad = width - digits - point - decimals;
        std::string number = "\\d{" + std::to_string(digits) + "}" + fraction;
        alternatives +=
            (alternatives.empty() ? "" : "|") + std::string(" {") + std::to_string(pad) + "}" + number;
        if (pad >= 1) {
            alternatives += "| {" + std::to_string(pad - 1) + "}-" + number;
        }
    }
    return "(?:" + alternatives + ")";
}

inline std::string literal(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

struct rule {
    std::string pattern;
    int min = 1;
    int max = 1;
};

// Every line of text matches the rules in order, rule by rule (greedy), and nothing is left.
inline ::testing::AssertionResult lines_follow(const std::string& text, const std::vector<rule>& rules)
{
    if (text.empty() || text.back() != '\n') {
        return ::testing::AssertionFailure() << "text does not end with a line end";
    }
    std::vector<std::string> lines = split_lines(text);
    std::size_t at = 0;
    for (const rule& r : rules) {
        std::regex re(r.pattern);
        int taken = 0;
        while (taken < r.max && at < lines.size() && std::regex_match(lines[at], re)) {
            at++;
            taken++;
        }
        if (taken < r.min) {
            return ::testing::AssertionFailure()
                   << "line " << at + 1 << " \"" << (at < lines.size() ? lines[at] : "<end>")
                   << "\" does not match /" << r.pattern << "/";
        }
    }
    if (at != lines.size()) {
        return ::testing::AssertionFailure() << "unexpected line " << at + 1 << " \"" << lines[at] << "\"";
    }
    return ::testing::AssertionSuccess();
}

// The blank-separated words of the lines that match pattern, in order.
inline std::vector<std::vector<std::string>> words_of(const std::string& text, const std::string& pattern)
{
    std::regex re(pattern);
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : split_lines(text)) {
        if (std::regex_match(line, re)) {
            std::vector<std::string> words;
            std::size_t start = line.find_first_not_of(' ');
            while (start != std::string::npos) {
                std::size_t end = line.find(' ', start);
                words.push_back(
                    line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                start = line.find_first_not_of(' ', end == std::string::npos ? line.size() : end);
            }
            found.push_back(words);
        }
    }
    return found;
}

} // namespace linpack_lines
