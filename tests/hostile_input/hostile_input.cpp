// The runner of hostile-input cases.
#include "hostile_input.h"

#include "program_runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Supplies the shared hostile texts and runs each case in its own temporary directory, checking
// deadline, sanitizer reports, exit status and one expected line. The checks are non-fatal, so a
// failing case is still cleaned up and the next one runs. This text is 300 bytes, with multi-byte
// characters at bytes 79 to 83, so a cut after byte 79 splits one.
const std::string OVERLONG_TEXT = std::string(78, 'a') + "\xC3\xA9\xE2\x82\xAC" + std::string(217, 'b');
const std::string NOT_UTF8_TEXT = "\xFF\xFE\xC3\x28\xA0\xA1\xF0\x28\x8C\x28";
// Used as a format string, this would make %n write through a missing argument.
const std::string FORMAT_TEXT = "%s%n%x%99999999d%%";
const std::vector<std::string> NUMBER_TEXTS = {
    "",      "-1",     "0",     "-2147483649", "2147483648", "99999999999999999999",
    "1e308", "-1e308", "nan",   "inf",         "-inf",       "0x7fffffff",
    "abc",   " 12",    "12abc",
};

namespace
{

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines = split_lines(text);
    for (std::string& line : lines) {
        // Drops one trailing CR, so output ending in CR LF still equals the expected text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return lines;
}

bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& l : lines_of(text)) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

} // namespace

void run_hostile_cases(const std::vector<hostile_case>& cases)
{
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string directory = make_temp_directory();
        run_options options;
        options.directory = directory;
        options.deadline_seconds = c.deadline_seconds;
        if (c.input.empty()) {
            options.close_stdin = true;
        } else {
            options.stdin_path = directory + "/.answers";
            write_file(options.stdin_path, c.input);
        }
        std::vector<std::string> argv = c.argv;
        // A case gives only the bare program name, so its argv must not be empty.
        argv[0] = quick_program_path(argv[0]);
        batch_result run = run_batch(argv, options);
        EXPECT_FALSE(run.timed_out) << "did not end within " << c.deadline_seconds << " s";
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        // Undefined-behaviour reports can leave the exit status unchanged, so the text is searched
        // too.
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        EXPECT_EQ(run.exit_status, c.status) << run.out.substr(0, 2000) << run.err;
        EXPECT_TRUE(has_line(run.out, c.expected_line) || has_line(run.err, c.expected_line))
            << "no line \"" << c.expected_line << "\" in\n"
            << run.out.substr(0, 4000) << "\n--- standard error\n"
            << run.err.substr(0, 2000);
        remove_tree(directory);
    }
}
