// Hostile command lines and hostile answers to the configuration dialogue of the classic
// benchmarks. One quick build per program: the builds of a program share its frame and its
// switch, so the Dhrystone 1.1 and 2.1 programs, the single-precision Whetstone, Linpack and
// the Livermore loops stand for their families.
#include "hostile_input.h"

#include <gtest/gtest.h>

namespace
{

struct benchmark {
    const char* program;
    int deadline_seconds;
};

const benchmark benchmarks[] = {
    {"corvelplain", 30}, {"ostrelfast", 30}, {"pannikplain", 30}, {"tamblefast", 30}, {"harrowfast", 90},
};

const std::string no_questions = "No run time input data";
// The last line of a run with questions, after its final key pause.
const std::string after_key_pause = "If this is displayed you must close the window in the normal way";

// Nine answers of the same text, each ended by the given line end.
std::string nine_answers(const std::string& answer, const std::string& line_end = "\n")
{
    std::string answers;
    for (int row = 0; row < 9; ++row) {
        answers += answer + line_end;
    }
    return answers;
}

struct shape {
    std::string name;
    std::vector<std::string> arguments; // after the program's name
    std::string input;
    std::string expected_line;
};

void run_for_every_benchmark(const std::vector<shape>& shapes)
{
    std::vector<hostile_case> cases;
    for (const benchmark& b : benchmarks) {
        for (const shape& s : shapes) {
            hostile_case c;
            c.name = std::string(b.program) + ": " + s.name;
            c.argv = {b.program};
            c.argv.insert(c.argv.end(), s.arguments.begin(), s.arguments.end());
            c.input = s.input;
            c.expected_line = s.expected_line;
            c.status = 0;
            c.deadline_seconds = b.deadline_seconds;
            cases.push_back(c);
        }
    }
    run_hostile_cases(cases);
}

// Only the first character of the first argument counts: 'N' or 'n' runs without questions,
// anything else (including nothing) with them; the runs with questions get no input at all.
TEST(ClassicHostileInput, BenchmarkCommandLines)
{
    run_for_every_benchmark({
        {"N followed by junk", {"N%s%n\xFF\xFE" + FORMAT_TEXT}, "", no_questions},
        {"overlong, beginning with n", {"n" + OVERLONG_TEXT + OVERLONG_TEXT}, "", no_questions},
        {"N, then further arguments", {"N", "x", FORMAT_TEXT}, "", no_questions},
        {"empty first argument", {""}, "", after_key_pause},
        {"format directives", {FORMAT_TEXT}, "", after_key_pause},
        {"bytes that are not UTF-8", {NOT_UTF8_TEXT}, "", after_key_pause},
        {"overlong", {OVERLONG_TEXT + OVERLONG_TEXT}, "", after_key_pause},
        {"numbers and words", {"99999999999999999999", "N"}, "", after_key_pause},
        {"a minus sign before n", {"-n"}, "", after_key_pause},
    });
}

// A run with questions asks the nine questions after its results, then waits for a key; each
// of these answer streams must lead it through to its end.
TEST(ClassicHostileInput, BenchmarkAnswers)
{
    run_for_every_benchmark({
        {"overlong answers", {}, nine_answers(OVERLONG_TEXT), after_key_pause},
        {"format directives", {}, nine_answers(FORMAT_TEXT), after_key_pause},
        {"bytes that are not UTF-8", {}, nine_answers(NOT_UTF8_TEXT), after_key_pause},
        {"CR line ends only", {}, nine_answers("answer", "\r"), after_key_pause},
        {"a NUL byte inside an answer", {}, nine_answers(std::string("a\0b", 3)), after_key_pause},
        {"a last answer without its line end", {}, "one\ntwo", after_key_pause},
        {"no input at all", {}, "", after_key_pause},
    });
}

} // namespace
