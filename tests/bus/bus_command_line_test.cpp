// pordimax's keyword command line: echo, parameters, refusals and the usage text.
#include "bus_command_line.h"
#include "usage_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Everything a test writes to a stream, as text.
class captured_stream
{
  public:
    // The stream keeps the addresses of data_ and size_ and updates both when it is flushed or
    // closed, so the object has to stay where it was built for as long as the stream is open.
    captured_stream() : file_(open_memstream(&data_, &size_)) {}
    // The order matters: fclose still writes pending text through data_, and may move the buffer,
    // so the buffer is freed after it. open_memstream leaves freeing to the caller, and free
    // accepts the null pointer of a stream that never opened.
    ~captured_stream()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        std::free(data_);
    }
    // A copy would close the same stream and free the same buffer a second time.
    captured_stream(const captured_stream&) = delete;
    captured_stream& operator=(const captured_stream&) = delete;
    std::FILE* file() { return file_; }
    // Needs an open stream. The flush brings data_ and size_ up to date; before it they may lag
    // behind what was written. The stream stays open, so more can be written and read again
    // afterwards.
    std::string text()
    {
        std::fflush(file_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    // Declared last on purpose: members are initialised in this order, so the null and zero above
    // are in place before open_memstream receives their addresses.
    std::FILE* file_;
};

struct scan_outcome {
    bool valid;
    std::string echo;
    bus_parameters p;
};

// Runs read_keywords on a made-up command line, starting from the default parameters. The words
// are taken by value because argv needs writable characters and the program name is put in front.
scan_outcome scan(std::vector<std::string> words)
{
    words.insert(words.begin(), "pordimax");
    std::vector<char*> argv;
    for (auto& word : words) {
        // These pointers lead into the strings of words, so they are collected after the insert; a
        // later change to the vector could move the strings and leave argv dangling.
        argv.push_back(word.data());
    }
    // argv ends with a null pointer as it does in main; the count passed below includes the
    // program name but not this entry.
    argv.push_back(nullptr);
    captured_stream echo;
    scan_outcome outcome{false, "", default_parameters()};
    outcome.valid = read_keywords(static_cast<int>(words.size()), argv.data(), outcome.p, echo.file());
    outcome.echo = echo.text();
    return outcome;
}

// Labels a case in failure messages. Words are cut to 16 characters so that the file names of 79
// and 80 letters do not flood the output.
std::string shown(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& w : words) {
        text += (text.empty() ? "" : " ") + w.substr(0, 16);
    }
    return text;
}

// With argc at 1 even the "\n COMMAND " opening is missing from the echo. The factor 1.0 stands
// for 4 KB, since the KB value is multiplied by 0.25, and three sizes are run as long as no KB
// keyword is given.
TEST(BusCommandLine, DefaultsWithoutArguments)
{
    scan_outcome s = scan({});
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.echo, ""); // no echo and no blank lines
    EXPECT_EQ(s.p.run_seconds, 5);
    EXPECT_EQ(s.p.kb_factor, 1.0f);
    EXPECT_EQ(s.p.size_count, 3);
    EXPECT_EQ(s.p.data_offset, 0);
    EXPECT_EQ(s.p.load_increment, 32);
    EXPECT_EQ(s.p.register_count, 1);
    EXPECT_EQ(s.p.data_pattern, 0xA5A5A5A5u);
    EXPECT_EQ(s.p.alt_pattern, 0x5A5A5A5Au);
    EXPECT_EQ(s.p.pattern_count, 2);
    EXPECT_EQ(s.p.check_requested, 0);
    EXPECT_EQ(s.p.headings, 1);
    EXPECT_STREQ(s.p.results_file_name, "Busread.txt");
}

// Every parameter of two sets, compared one by one.
void expect_same_parameters(const bus_parameters& got, const bus_parameters& want)
{
    // EXPECT rather than ASSERT, so that one run reports every field that differs.
    EXPECT_EQ(got.run_seconds, want.run_seconds);
    EXPECT_EQ(got.kb_factor, want.kb_factor);
    EXPECT_EQ(got.size_count, want.size_count);
    EXPECT_EQ(got.data_offset, want.data_offset);
    EXPECT_EQ(got.load_increment, want.load_increment);
    EXPECT_EQ(got.register_count, want.register_count);
    EXPECT_EQ(got.data_pattern, want.data_pattern);
    EXPECT_EQ(got.alt_pattern, want.alt_pattern);
    EXPECT_EQ(got.pattern_count, want.pattern_count);
    EXPECT_EQ(got.check_requested, want.check_requested);
    EXPECT_EQ(got.headings, want.headings);
    // Compared as text; EXPECT_EQ on the two arrays would compare their addresses.
    EXPECT_STREQ(got.results_file_name, want.results_file_name);
}

// The longest name accepted: the refusal test shows that one letter more is turned down.
const std::string long_name(79, 'n');

// Each case compares the full parameter set, so a keyword that also disturbs a field not its own
// fails here. The later of two settings wins: K 3 then K 4096 leaves 1024.0.
TEST(BusCommandLine, AcceptedLinesEchoAndSetTheirParameters)
{
    // The pattern cases depend on order. A sets data_pattern to its value and alt_pattern to the
    // complement, so P 12345678 then A ff leaves 000000ff and ffffff00. P after A sets both
    // patterns to its own value and pattern_count to 1.
    struct {
        std::vector<std::string> words;
        std::string echo;                   // between "\n COMMAND " and "\n\n"
        void (*changes)(bus_parameters& p); // from the defaults
    } cases[] = {
        {{"Secs", "20,", "KB", "32,", "O", "4"},
         "Secs 20, KB 32, Offset 4, ",
         [](bus_parameters& p) {
             // KB 32 becomes 32 x 0.25 = 8.0 and reduces the run to one size. The commas after 20
             // and 32 end the numbers without harm.
             p.run_seconds = 20, p.kb_factor = 8.0f, p.size_count = 1, p.data_offset = 4;
         }},
        {{"s", "20"}, "Secs 20, ", [](bus_parameters& p) { p.run_seconds = 20; }},
        {{"Seconds", "20"}, "Secs 20, ", [](bus_parameters& p) { p.run_seconds = 20; }},
        {{"S", "1"}, "Secs 1, ", [](bus_parameters& p) { p.run_seconds = 1; }},
        {{"S", "600"}, "Secs 600, ", [](bus_parameters& p) { p.run_seconds = 600; }},
        {{"S", " +7x"}, "Secs 7, ", [](bus_parameters& p) { p.run_seconds = 7; }},
        {{"k", "2"}, "KB 2, ", [](bus_parameters& p) { p.kb_factor = 0.5f, p.size_count = 1; }},
        {{"K", "4096"}, "KB 4096, ", [](bus_parameters& p) { p.kb_factor = 1024.0f, p.size_count = 1; }},
        {{"K", "3", "k", "4096"},
         "KB 3, KB 4096, ",
         [](bus_parameters& p) { p.kb_factor = 1024.0f, p.size_count = 1; }},
        {{"O", "64"}, "Offset 64, ", [](bus_parameters& p) { p.data_offset = 64; }},
        {{"I", "4", "C", "1"},
         "Inc 4, Check 1, ",
         [](bus_parameters& p) { p.load_increment = 4, p.check_requested = 1; }},
        {{"c", "1", "i", "4"},
         "Check 1, Inc 4, ",
         [](bus_parameters& p) { p.load_increment = 4, p.check_requested = 1; }},
        {{"I", "4", "R", "2"},
         "Inc 4, Reg 2, ",
         [](bus_parameters& p) { p.load_increment = 4, p.register_count = 2; }},
        {{"I", "4", "O", "3", "R", "2"},
         "Inc 4, Offset 3, Reg 2, ",
         [](bus_parameters& p) { p.load_increment = 4, p.data_offset = 3, p.register_count = 2; }},
        {{"N", "S", "20"},
         "NoHdrs, Secs 20, ",
         [](bus_parameters& p) { p.headings = 0, p.run_seconds = 20; }},
        {{"S", "20", "noheadings"},
         "Secs 20, NoHdrs, ",
         [](bus_parameters& p) { p.headings = 0, p.run_seconds = 20; }},
        {{"P", "12345678", "A", "ff"},
         "Pattern 12345678, Alt       ff, ",
         [](bus_parameters& p) { p.data_pattern = 0x000000FFu, p.alt_pattern = 0xFFFFFF00u; }},
        {{"A", "ff", "p", "A5A5A5A5,"},
         "Alt       ff, Pattern a5a5a5a5, ",
         [](bus_parameters& p) { p.alt_pattern = 0xA5A5A5A5u, p.pattern_count = 1; }},
        {{"P", "0x1F"},
         "Pattern       1f, ",
         [](bus_parameters& p) { p.data_pattern = p.alt_pattern = 0x1Fu, p.pattern_count = 1; }},
        {{"P", "-1"},
         "Pattern ffffffff, ",
         [](bus_parameters& p) { p.data_pattern = p.alt_pattern = 0xFFFFFFFFu, p.pattern_count = 1; }},
        {{"P", "0"},
         "Pattern        0, ",
         [](bus_parameters& p) { p.data_pattern = p.alt_pattern = 0, p.pattern_count = 1; }},
        {{"Log", "run 2.txt"},
         "Log run, ",
         [](bus_parameters& p) { std::strcpy(p.results_file_name, "run"); }},
        // A value without a word keeps the name in force.
        {{"L", ""}, "Log Busread.txt, ", [](bus_parameters&) {}},
        {{"L", " "}, "Log Busread.txt, ", [](bus_parameters&) {}},
        {{"L", "a.txt", "L", "\t"},
         "Log a.txt, Log a.txt, ",
         [](bus_parameters& p) { std::strcpy(p.results_file_name, "a.txt"); }},
        {{"l", long_name},
         "Log " + long_name + ", ",
         [](bus_parameters& p) { std::strcpy(p.results_file_name, long_name.c_str()); }},
        // Ten keywords fill positions 1 to 20; the eleventh and its value are never read.
        {{"S", "1", "S", "2", "S", "3", "S", "4", "S",  "5", "S",
          "6", "S", "7", "S", "8", "S", "9", "S", "10", "K", "0"},
         "Secs 1, Secs 2, Secs 3, Secs 4, Secs 5, Secs 6, Secs 7, Secs 8, Secs 9, Secs 10, ",
         [](bus_parameters& p) { p.run_seconds = 10; }},
        // A keyword at position 20 takes its value from position 21.
        {{"N", "S", "1", "S", "2", "S", "3", "S", "4", "S",  "5",
          "S", "6", "S", "7", "S", "8", "S", "9", "S", "10", "K"},
         "NoHdrs, Secs 1, Secs 2, Secs 3, Secs 4, Secs 5, Secs 6, Secs 7, Secs 8, Secs 9, Secs 10, ",
         [](bus_parameters& p) { p.headings = 0, p.run_seconds = 10; }},
    };
    for (const auto& c : cases) {
        // Adds the words of the case to any failure below, including those raised inside
        // expect_same_parameters.
        SCOPED_TRACE(shown(c.words));
        scan_outcome s = scan(c.words);
        // Stops at the first refused line, because the comparisons after it would only repeat that
        // one failure.
        ASSERT_TRUE(s.valid) << s.echo;
        // The two closing newlines appear only when the whole line was accepted.
        EXPECT_EQ(s.echo, "\n COMMAND " + c.echo + "\n\n");
        bus_parameters want = default_parameters();
        c.changes(want);
        expect_same_parameters(s.p, want);
    }
}

// The parameters are not compared, since only the verdict and the echo are fixed for a refused
// line. The combination rules judge the final values: R 2, I 4, I 32 is refused because the
// increment ends at 32, although 4 came earlier.
TEST(BusCommandLine, RefusedLinesKeepTheEchoSoFar)
{
    // One letter over the limit; this local name hides the 79-letter constant above.
    const std::string long_name(80, 'n');
    struct {
        std::vector<std::string> words;
        std::string echo; // after "\n COMMAND "; no closing line ends
    } cases[] = {
        // Values out of range are echoed, then refused.
        {{"S", "0"}, "Secs 0, "},
        {{"S", "601"}, "Secs 601, "},
        {{"K", "1"}, "KB 1, "},
        {{"K", "4097"}, "KB 4097, "},
        {{"O", "-1"}, "Offset -1, "},
        {{"O", "65"}, "Offset 65, "},
        {{"I", "8"}, "Inc 8, "},
        {{"R", "3"}, "Reg 3, "},
        {{"C", "0"}, "Check 0, "},
        {{"C", "2"}, "Check 2, "},
        {{"L", long_name}, "Log " + long_name + ", "},
        // Combination rules, after the whole line was echoed.
        {{"C", "1"}, "Check 1, "},
        {{"I", "4", "C", "1", "O", "4"}, "Inc 4, Check 1, Offset 4, "},
        {{"R", "2"}, "Reg 2, "},
        {{"R", "2", "I", "4", "I", "32"}, "Reg 2, Inc 4, Inc 32, "},
        // No value: no echo for the keyword.
        {{"S"}, ""},
        {{"S", "20", "K"}, "Secs 20, "},
        {{"S", "abc"}, ""},
        {{"S", ""}, ""},
        {{"S", "99999999999"}, ""},
        {{"P", "zz"}, ""},
        {{"A", "123456789"}, ""}, // more than 32 bits
        // Not a keyword.
        {{"X", "5"}, ""},
        {{"5", "S"}, ""},
        {{""}, ""},
        {{"S", "20", "Q", "1"}, "Secs 20, "},
        {{"N", "-S", "20"}, "NoHdrs, "},
    };
    for (const auto& c : cases) {
        scan_outcome s = scan(c.words);
        EXPECT_FALSE(s.valid) << shown(c.words);
        // An exact match also proves that nothing follows the refused keyword, neither later words
        // nor the closing newlines.
        EXPECT_EQ(s.echo, "\n COMMAND " + c.echo) << shown(c.words);
    }
}

// The text is compared whole, so an extra newline or a missing last line fails.
TEST(BusCommandLine, UsageText)
{
    captured_stream out;
    write_usage_text(out.file());
    EXPECT_EQ(out.text(), bus_usage_text);
}

} // namespace
