// Hostile answers to the configuration dialogue of the classic benchmarks' frame.
#include "hostile_input.h"

#include <gtest/gtest.h>

namespace
{

// Gives nettlecard five streams of answers, from overlong lines to no input, and passes them to
// run_hostile_cases. Whatever it reads, the program must exit with status 0 and print the closing
// text as a whole line.
TEST(ClassicHostileInput, ConfigurationAnswers)
{
    const std::string closing = "Press any key to exit";
    std::vector<hostile_case> cases = {
        {"overlong answers", {"nettlecard"}, OVERLONG_TEXT + "\n" + OVERLONG_TEXT + "\n", closing, 0},
        {"bytes that are not UTF-8", {"nettlecard"}, NOT_UTF8_TEXT + "\n", closing, 0},
        {"format directives", {"nettlecard"}, FORMAT_TEXT + "\n" + FORMAT_TEXT + "\n", closing, 0},
        {"CR line ends only", {"nettlecard"}, "a\rb\rc\r", closing, 0},
        {"no input at all", {"nettlecard"}, "", closing, 0},
    };
    run_hostile_cases(cases);
}

} // namespace
