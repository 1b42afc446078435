// Bounded line input, end of input, the x87 control word and the date text.
#include "platform/calendar.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/x87.h"

#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Standard input from a file with the given text, for the rest of the test.
class LineInput : public ::testing::Test
{
  protected:
    void feed(const std::string& text)
    {
        directory_ = make_temp_directory();
        std::string path = directory_ + "/input";
        write_file(path, text);
        ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
    }
    void TearDown() override { remove_tree(directory_); }
    std::string directory_;
};

TEST_F(LineInput, LongLinesKeepTheirStartAndDiscardTheRest)
{
    std::string hundred(100, 'a');
    hundred.replace(79, 21, std::string(21, 'b'));
    feed(hundred + "\nnext\r\nlast without end");
    char field[80] = "old";
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_EQ(std::string(field), std::string(79, 'a'));
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_STREQ(field, "next");
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_STREQ(field, "last without end");
    std::strcpy(field, "kept");
    EXPECT_FALSE(platform_read_line(field, sizeof field));
    EXPECT_STREQ(field, "kept");
}

TEST_F(LineInput, CrLfAndCrAloneEndALine)
{
    feed("one\r\ntwo\rthree\n\rfour\r\r\nfive");
    const char* expected[] = {"one", "two", "three", "", "four", "", "five"};
    char field[80];
    for (const char* line : expected) {
        ASSERT_TRUE(platform_read_line(field, sizeof field));
        EXPECT_STREQ(field, line);
    }
    EXPECT_FALSE(platform_read_line(field, sizeof field));
}

TEST_F(LineInput, CutLinesEndOnAWholeCharacter)
{
    // 78 ASCII characters, then a two-byte e-acute across the 79-byte cut.
    feed(std::string(78, 'a') + "\xC3\xA9tail\n" + std::string(77, 'a') + "\xC3\xA9tail\n");
    char field[80];
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_EQ(std::string(field), std::string(78, 'a'));
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_EQ(std::string(field), std::string(77, 'a') + "\xC3\xA9");
}

TEST(Utf8Cut, DropsOnlyAnIncompleteLastCharacter)
{
    struct {
        const char* text;
        std::size_t length;
        std::size_t expected;
    } cases[] = {
        {"abc", 3, 3},
        {"ab\xC3\xA9", 4, 4},        // complete two-byte character
        {"ab\xC3\xA9", 3, 2},        // its lead byte alone
        {"a\xE2\x82\xAC", 3, 1},     // two bytes of a three-byte character
        {"a\xF0\x9F\x98\x80", 5, 5}, // a complete four-byte character
        {"a\xF0\x9F\x98\x80", 4, 1},
        {"\x80\x80\x80", 3, 3}, // not UTF-8: left as it is
        {"a\xFF", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_cut_length(c.text, c.length), c.expected) << c.text;
    }
}

TEST_F(LineInput, EmptyLineEmptiesTheField)
{
    feed("\n");
    char field[80] = " ";
    ASSERT_TRUE(platform_read_line(field, sizeof field));
    EXPECT_STREQ(field, "");
}

TEST_F(LineInput, KeyPauseWithoutTerminalReturnsAtEndOfInput)
{
    // Only meaningful without a controlling terminal; the program tests cover the terminal.
    feed("k");
    if (std::FILE* tty = std::fopen("/dev/tty", "r")) {
        std::fclose(tty);
        GTEST_SKIP() << "a controlling terminal is present";
    }
    EXPECT_EQ(platform_read_key(), 'k');
    EXPECT_EQ(platform_read_key(), -1);
}

TEST(Start, SetsTheX87ControlWord)
{
    platform_start();
    EXPECT_EQ(x87_store_control_word(), 0x127F);
}

TEST(Calendar, StandardDateText)
{
    setenv("TZ", "UTC", 1);
    tzset();
    char text[32];
    platform_date_text(875613965, text); // 1997-09-30 10:06:05 UTC
    EXPECT_STREQ(text, "Tue Sep 30 10:06:05 1997\n");
    platform_date_text(0, text);
    EXPECT_STREQ(text, "Thu Jan  1 00:00:00 1970\n");
}

} // namespace
