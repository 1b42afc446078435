// Checks a program's text against the printf formats it is meant to print. Each conversion
// matches exactly what printf can make of it for some value: %d %i %u %x %X %o %c %f %F %e %E,
// with the flags - + blank 0, a width, a precision and any length modifier (l, ll, h, z), so
// widths, blanks, signs, decimals and exponents all count; %% is a percent sign. Each %s takes
// the next regular-expression fragment of a list, which stands for the whole printed field
// (its padding included), or any text once the list has run out.
//
// prints_lines checks a whole text line by line and names the first line, and the field of it,
// that does not match; begins_with_lines and ends_with_lines check its first or last lines,
// finds_format looks for the format anywhere. Each can hand back the printed fields, which a
// field_reader reads in order (field_count says how many a format prints), and
// fit_their_widths checks that none of them is wider than its conversion's width. A line that a program
// prints a varying number of times is counted by repeats_of_line and written out that many times by
// repeated_line; text_pattern makes the fragment of a %s that prints a known text.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

// The 24-character calendar text, "Tue Sep 30 10:06:05 1997", without its newline: a
// fragment for the %s that prints a date.
inline const std::string DATE_TEXT_PATTERN =
    "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";

// One field of a matched text: its conversion as written in the format ("%8.2f") and the
// characters printed for it, padding included.
struct printed_field {
    std::string conversion;
    std::string text;
    double number() const { return std::strtod(text.c_str(), nullptr); }
    long long integer(int base = 10) const { return std::strtoll(text.c_str(), nullptr, base); }
    // The characters printed without the blanks that pad them to the width.
    std::string unpadded() const
    {
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    }
};

// The fields of a matched text, read one after another in the order of its format. Reading
// past the last field throws std::out_of_range.
class field_reader
{
  public:
    explicit field_reader(const std::vector<printed_field>& fields) : fields_(fields) {}
    const printed_field& next() { return fields_.at(at_++); }
    void skip(std::size_t count = 1) { at_ += count; }
    std::size_t left() const { return at_ < fields_.size() ? fields_.size() - at_ : 0; }

  private:
    const std::vector<printed_field>& fields_;
    std::size_t at_ = 0;
};

namespace format_pattern_detail
{

struct conversion {
    std::string written; // as written, "%-8.2lf"
    bool left = false, plus = false, blank = false, zero = false;
    int width = 0;
    int precision = -1; // none given
    char type = 0;
};

// A format cut into literal text and conversions.
struct piece {
    std::string literal; // when type is 0
    conversion field;
};

inline std::vector<piece> parse(const std::string& format)
{
    std::vector<piece> pieces;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%' || (i + 1 < format.size() && format[i + 1] == '%')) {
            std::size_t length = format[i] == '%' ? 2 : 1;
            if (pieces.empty() || pieces.back().field.type != 0) {
                pieces.emplace_back();
            }
            pieces.back().literal += format[i];
            i += length;
            continue;
        }
        conversion c;
        std::size_t start = i++;
        for (; i < format.size() && std::string("-+ 0").find(format[i]) != std::string::npos; ++i) {
            c.left = c.left || format[i] == '-';
            c.plus = c.plus || format[i] == '+';
            c.blank = c.blank || format[i] == ' ';
            c.zero = c.zero || format[i] == '0';
        }
        for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i) {
            c.width = c.width * 10 + (format[i] - '0');
        }
        if (i < format.size() && format[i] == '.') {
            c.precision = 0;
            for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i) {
                c.precision = c.precision * 10 + (format[i] - '0');
            }
        }
        while (i < format.size() && std::string("hlLqjzt").find(format[i]) != std::string::npos) {
            ++i;
        }
        if (i >= format.size() || std::string("diuxXocsfFeE").find(format[i]) == std::string::npos) {
            throw std::invalid_argument("the format matcher does not know the conversion \"" +
                                        format.substr(start, i + 1 - start) + "\" in \"" + format + "\"");
        }
        c.type = format[i++];
        c.written = format.substr(start, i - start);
        piece p;
        p.field = c;
        pieces.push_back(p);
    }
    return pieces;
}

inline std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// `unit` exactly n times, or n or more times.
inline std::string times(const std::string& unit, int n, bool or_more = false)
{
    if (or_more) {
        return unit + "{" + std::to_string(n) + ",}";
    }
    return n == 0 ? "" : n == 1 ? unit : unit + "{" + std::to_string(n) + "}";
}

inline std::string either(const std::vector<std::string>& alternatives)
{
    std::string out;
    for (const std::string& a : alternatives) {
        if (!a.empty()) {
            out += (out.empty() ? "" : "|") + a;
        }
    }
    return out.empty() ? "" : "(?:" + out + ")";
}

struct text_part {
    std::string pattern;
    int length;
};

// What a numeric conversion prints without its padding: a sign, the digits before the point
// (at least `least_digits` of them, no leading zero beyond those), a suffix of fixed length
// (decimals, exponent), or one of the words for infinity and not-a-number.
struct number_form {
    std::vector<text_part> signs;
    std::string digit, leading_digit; // classes: "[0-9]", "[1-9]"
    int least_digits = 1;
    bool one_digit = false; // %e: one digit before the point
    std::vector<text_part> suffixes;
    std::vector<std::string> words;

    std::string digits(int n, bool or_more) const
    {
        if (one_digit) {
            return n <= 1 ? digit : "";
        }
        if (n < least_digits) {
            return or_more ? digits(least_digits, true) : "";
        }
        if (n == least_digits) {
            return or_more ? either({times(digit, n), leading_digit + times(digit, n, true)})
                           : times(digit, n);
        }
        return leading_digit + times(digit, n - 1, or_more);
    }
    // Bodies of exactly `length` characters, or of `length` or more.
    std::string body(int length, bool or_more) const
    {
        std::vector<std::string> alternatives;
        for (const text_part& sign : signs) {
            for (const text_part& suffix : suffixes) {
                int n = length - sign.length - suffix.length;
                std::string d = n < 1 && or_more ? digits(1, true) : n < 1 ? "" : digits(n, or_more);
                if (!d.empty()) {
                    alternatives.push_back(sign.pattern + d + suffix.pattern);
                }
            }
        }
        for (const std::string& word : words) {
            int size = static_cast<int>(word.size());
            if (size == length || (or_more && size > length)) {
                alternatives.push_back(escape(word));
            }
        }
        return either(alternatives);
    }
    // %0W...: zeros between the sign and the digits fill the field to its width.
    std::string zero_filled(int width) const
    {
        std::vector<std::string> alternatives;
        for (const text_part& sign : signs) {
            for (const text_part& suffix : suffixes) {
                int n = width - sign.length - suffix.length;
                if (n >= 1) {
                    alternatives.push_back(sign.pattern +
                                           (one_digit ? times("0", n - 1) + digit : times(digit, n)) +
                                           suffix.pattern);
                }
            }
        }
        return either(alternatives);
    }
};

inline number_form form_of(const conversion& c)
{
    number_form form;
    const char type = c.type;
    const bool is_signed = std::string("difFeE").find(type) != std::string::npos;
    const std::string non_negative = !is_signed ? "" : c.plus ? "+" : c.blank ? " " : "";
    form.signs.push_back({escape(non_negative), static_cast<int>(non_negative.size())});
    if (is_signed) {
        form.signs.push_back({"-", 1});
    }
    form.digit = type == 'x' ? "[0-9a-f]" : type == 'X' ? "[0-9A-F]" : type == 'o' ? "[0-7]" : "[0-9]";
    form.leading_digit = type == 'x'   ? "[1-9a-f]"
                         : type == 'X' ? "[1-9A-F]"
                         : type == 'o' ? "[1-7]"
                                       : "[1-9]";
    if (std::string("fFeE").find(type) == std::string::npos) {
        form.least_digits = std::max(c.precision, 1);
        form.suffixes.push_back({"", 0});
        return form;
    }
    const int decimals = c.precision < 0 ? 6 : c.precision;
    const text_part fraction =
        decimals > 0 ? text_part{"\\." + times("[0-9]", decimals), decimals + 1} : text_part{"", 0};
    if (type == 'e' || type == 'E') {
        const std::string e = std::string(1, type);
        form.one_digit = true;
        form.suffixes.push_back({fraction.pattern + e + "[-+][0-9]{2}", fraction.length + 4});
        form.suffixes.push_back({fraction.pattern + e + "[-+][1-9][0-9]{2}", fraction.length + 5});
    } else {
        form.suffixes.push_back(fraction);
    }
    // Infinite and undefined quotients (a span of zero clock ticks).
    for (std::string word : {"inf", "nan"}) {
        if (type == 'F' || type == 'E') {
            std::transform(word.begin(), word.end(), word.begin(), ::toupper);
        }
        form.words.push_back(non_negative + word);
        form.words.push_back("-" + word);
    }
    return form;
}

inline std::string blanks(int count)
{
    return times(" ", count);
}

// The regular expression of one conversion; %s takes its fragment from strings at next.
inline std::string field_pattern(const conversion& c, const std::vector<std::string>& strings,
                                 std::size_t& next)
{
    if (c.type == 's') {
        if (next < strings.size()) {
            return "(?:" + strings[next++] + ")";
        }
        return c.width > 0 ? ".{" + std::to_string(c.width) + ",}" : ".*";
    }
    const int width = std::max(c.width, 1);
    std::vector<std::string> alternatives;
    if (c.type == 'c') {
        alternatives.push_back((c.left ? "" : blanks(width - 1)) + "[^\\n]" +
                               (c.left ? blanks(width - 1) : ""));
        return either(alternatives);
    }
    const number_form form = form_of(c);
    const bool zeros =
        c.zero && !c.left && (c.precision < 0 || std::string("fFeE").find(c.type) != std::string::npos);
    for (int length = 1; length < width; ++length) {
        std::string body = form.body(length, false);
        if (zeros && !body.empty()) {
            // Only the words for infinity and not-a-number are padded with blanks.
            number_form words_only = form;
            words_only.suffixes.clear();
            body = words_only.body(length, false);
        }
        if (!body.empty()) {
            alternatives.push_back(c.left ? body + blanks(width - length) : blanks(width - length) + body);
        }
    }
    if (zeros) {
        alternatives.push_back(form.zero_filled(width));
    }
    alternatives.push_back(form.body(width, true));
    std::string out = either(alternatives);
    return out.empty() ? "(?!)" : out;
}

struct compiled {
    std::string pattern;
    std::vector<std::size_t> groups; // the capture group of each conversion
    std::vector<std::string> conversions;
};

// The regular expression of a format; each conversion a capture group when capture is set.
inline compiled compile(const std::string& format, const std::vector<std::string>& strings, std::size_t& next,
                        bool capture)
{
    compiled out;
    std::size_t group = 0;
    for (const piece& p : parse(format)) {
        if (p.field.type == 0) {
            out.pattern += escape(p.literal);
            continue;
        }
        const bool fragment = p.field.type == 's' && next < strings.size();
        const std::string field = field_pattern(p.field, strings, next);
        if (capture) {
            out.pattern += "(" + field + ")";
            out.groups.push_back(++group);
            out.conversions.push_back(p.field.written);
        } else {
            out.pattern += field;
        }
        if (fragment) {
            group += std::regex(field).mark_count(); // the fragment's own groups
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

inline void take_fields(const compiled& c, const std::smatch& m, std::vector<printed_field>* fields)
{
    if (fields == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
        fields->push_back({c.conversions[i], m[c.groups[i]].str()});
    }
}

// Where a line that does not match its format goes wrong: the first piece of the format
// after which no text can follow, and the column it starts at.
inline std::string first_mismatch(const std::string& line, const std::string& format,
                                  const std::vector<std::string>& strings, std::size_t next)
{
    std::vector<piece> pieces = parse(format);
    std::string prefix;
    std::size_t column = 0;
    for (const piece& p : pieces) {
        std::string pattern = p.field.type == 0 ? escape(p.literal) : field_pattern(p.field, strings, next);
        std::smatch m;
        std::regex head("^" + prefix + "(" + pattern + ")");
        if (!std::regex_search(line, m, head)) {
            const std::string what = p.field.type == 0 ? "\"" + p.literal + "\"" : p.field.written;
            return ": " + what + " does not match \"" + line.substr(std::min(column, line.size())) +
                   "\" at column " + std::to_string(column + 1);
        }
        column = static_cast<std::size_t>(m.length(0));
        prefix += "(?:" + pattern + ")";
    }
    return column < line.size()
               ? ": \"" + line.substr(column) + "\" is left over at column " + std::to_string(column + 1)
               : "";
}

// Lines of a text, numbered from first_number, against the lines of a format.
inline ::testing::AssertionResult lines_match(const std::vector<std::string>& lines, std::size_t first_number,
                                              const std::string& format,
                                              const std::vector<std::string>& strings,
                                              std::vector<printed_field>* fields)
{
    std::vector<std::string> formats = lines_of(format);
    std::size_t next = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::size_t number = first_number + i;
        if (i >= lines.size()) {
            return ::testing::AssertionFailure()
                   << "line " << number << " missing, expected \"" << formats[i] << "\"";
        }
        const std::size_t next_before = next;
        compiled c = compile(formats[i], strings, next, fields != nullptr);
        std::smatch m;
        if (!std::regex_match(lines[i], m, std::regex(c.pattern))) {
            return ::testing::AssertionFailure()
                   << "line " << number << " \"" << lines[i] << "\" is not \"" << formats[i] << "\""
                   << first_mismatch(lines[i], formats[i], strings, next_before);
        }
        take_fields(c, m, fields);
    }
    if (lines.size() > formats.size()) {
        return ::testing::AssertionFailure()
               << "extra line " << first_number + formats.size() << " \"" << lines[formats.size()] << "\"";
    }
    return ::testing::AssertionSuccess();
}

} // namespace format_pattern_detail

// A fragment for a %s that prints this text and nothing else.
inline std::string text_pattern(const std::string& text)
{
    return format_pattern_detail::escape(text);
}

// How many fields the format prints: its conversions, %% not counted.
inline std::size_t field_count(const std::string& format)
{
    const std::vector<format_pattern_detail::piece> pieces = format_pattern_detail::parse(format);
    return static_cast<std::size_t>(
        std::count_if(pieces.begin(), pieces.end(),
                      [](const format_pattern_detail::piece& p) { return p.field.type != 0; }));
}

// A regular expression for a format (for searching it in a longer text). No capture groups
// but those of the fragments.
inline std::string format_pattern(const std::string& format, const std::vector<std::string>& strings = {})
{
    std::size_t next = 0;
    return format_pattern_detail::compile(format, strings, next, false).pattern;
}

// The text line by line against the format: as many lines, each matching its line of the
// format. The fields of every line, in order, go to fields when it is given.
inline ::testing::AssertionResult prints_lines(const std::string& text, const std::string& format,
                                               const std::vector<std::string>& strings = {},
                                               std::vector<printed_field>* fields = nullptr)
{
    return format_pattern_detail::lines_match(format_pattern_detail::lines_of(text), 1, format, strings,
                                              fields);
}

// The first lines of the text (as many as the format has; the last of them may be the start
// of a longer line) against the format.
inline ::testing::AssertionResult begins_with_lines(const std::string& text, const std::string& format,
                                                    const std::vector<std::string>& strings = {},
                                                    std::vector<printed_field>* fields = nullptr)
{
    using namespace format_pattern_detail;
    std::vector<std::string> lines = lines_of(text);
    const std::size_t count = lines_of(format).size();
    if (lines.size() > count) {
        lines.resize(count);
    }
    // The format's last line is matched against the start of its text line.
    std::vector<std::string> formats = lines_of(format);
    if (lines.size() == count) {
        std::size_t next = 0;
        for (std::size_t i = 0; i + 1 < formats.size(); ++i) {
            compile(formats[i], strings, next, false);
        }
        std::smatch m;
        compiled last = compile(formats.back(), strings, next, false);
        if (std::regex_search(lines.back(), m, std::regex(last.pattern),
                              std::regex_constants::match_continuous)) {
            lines.back() = m.str(0);
        }
    }
    return lines_match(lines, 1, format, strings, fields);
}

// The last lines of the text, as many as the format has, against the format.
inline ::testing::AssertionResult ends_with_lines(const std::string& text, const std::string& format,
                                                  const std::vector<std::string>& strings = {},
                                                  std::vector<printed_field>* fields = nullptr)
{
    using namespace format_pattern_detail;
    std::vector<std::string> lines = lines_of(text);
    const std::size_t count = lines_of(format).size();
    if (lines.size() < count) {
        return ::testing::AssertionFailure() << "the text has " << lines.size() << " lines, fewer than the "
                                             << count << " of \"" << format << "\"";
    }
    const std::size_t first = lines.size() - count;
    return lines_match(
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()), first + 1,
        format, strings, fields);
}

// The format anywhere in the text (across lines where it holds line ends); the fields of
// its first match go to fields when it is given.
inline ::testing::AssertionResult finds_format(const std::string& text, const std::string& format,
                                               const std::vector<std::string>& strings = {},
                                               std::vector<printed_field>* fields = nullptr)
{
    using namespace format_pattern_detail;
    std::size_t next = 0;
    compiled c = compile(format, strings, next, true);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(c.pattern))) {
        return ::testing::AssertionFailure() << "no \"" << format << "\" in the text";
    }
    take_fields(c, m, fields);
    return ::testing::AssertionSuccess();
}

// No field wider than the width of its conversion: printf widens a field whose value does not
// fit, which the patterns accept; here each figure must have fitted ("%8.2f" at most 8
// characters). Fields of conversions without a width always fit.
inline ::testing::AssertionResult fit_their_widths(const std::vector<printed_field>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::vector<format_pattern_detail::piece> pieces =
            format_pattern_detail::parse(fields[i].conversion);
        const int width = pieces.size() == 1 ? pieces[0].field.width : 0;
        if (width > 0 && fields[i].text.size() > static_cast<std::size_t>(width)) {
            return ::testing::AssertionFailure() << "field " << i + 1 << " \"" << fields[i].text
                                                 << "\" is wider than " << fields[i].conversion;
        }
    }
    return ::testing::AssertionSuccess();
}

// How many lines in a row of the text match the one-line format `line` (its line end
// included), from the line just after the lines of `before` (a format ending in a line end,
// whose lines are counted, not matched): the count of a line that a program prints a varying
// number of times. The %s fields of `line` take strings.
inline std::size_t repeats_of_line(const std::string& text, const std::string& before,
                                   const std::string& line, const std::vector<std::string>& strings = {})
{
    using namespace format_pattern_detail;
    const std::vector<std::string> lines = lines_of(text);
    std::string one_line = line;
    if (!one_line.empty() && one_line.back() == '\n') {
        one_line.pop_back();
    }
    std::size_t next = 0;
    const std::regex pattern(compile(one_line, strings, next, false).pattern);
    std::size_t count = 0;
    for (std::size_t at = lines_of(before).size() - 1;
         at + 1 < lines.size() && std::regex_match(lines[at], pattern); ++at) {
        ++count;
    }
    return count;
}

// The format of `count` lines, each the one-line format `line` with its line end.
inline std::string repeated_line(const std::string& line, std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines += line;
    }
    return lines;
}
