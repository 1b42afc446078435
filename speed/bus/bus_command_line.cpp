// The bus read test's keyword command line: parameters, scan with echo, usage text.
#include "bus_command_line.h"

#include "platform/console.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

const char default_results_file_name[NAME_ROOM] = "Busread.txt";

bus_parameters default_parameters()
{
    bus_parameters p;
    std::strcpy(p.results_file_name, default_results_file_name);
    return p;
}

namespace
{

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A decimal number as "%d" reads it: leading white space, a sign, digits, up to the first
// other character ("20," is 20). False when no digit comes or the number leaves 32 bits.
bool read_decimal(const char* text, std::int32_t& value)
{
    while (is_blank(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!std::isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    std::int64_t n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        n = n * 10 + (*text - '0');
        if (n > 2147483648LL) {
            return false;
        }
    }
    if (!negative && n > 2147483647LL) {
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -n : n);
    return true;
}

// A hexadecimal word as "%x" reads it: white space, a sign, an optional 0x, hex digits, up to
// the first other character. A minus sign negates modulo 2^32. False when no digit comes or
// the number leaves 32 bits.
bool read_hex(const char* text, std::uint32_t& value)
{
    while (is_blank(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hex_digit(text[2]) >= 0) {
        text += 2;
    }
    if (hex_digit(*text) < 0) {
        return false;
    }
    std::uint64_t n = 0;
    for (; hex_digit(*text) >= 0; ++text) {
        n = n * 16 + static_cast<std::uint64_t>(hex_digit(*text));
        if (n > 0xFFFFFFFFull) {
            return false;
        }
    }
    value = static_cast<std::uint32_t>(negative ? 0u - n : n);
    return true;
}

// A word as "%s" reads it: white space skipped, then up to the next white space.
// Its start and length; length 0 when there is none.
const char* read_word(const char* text, int& length)
{
    while (is_blank(*text)) {
        ++text;
    }
    length = 0;
    while (text[length] != '\0' && !is_blank(text[length])) {
        ++length;
    }
    return text;
}

// The value of the keyword with this letter: converts it, echoes it, checks its range and
// stores it. False when the usage text is due (no value read: no echo).
bool read_value(int letter, const char* text, bus_parameters& p, std::FILE* echo)
{
    std::int32_t x = 0;
    std::uint32_t h = 0;
    switch (letter) {
    case 'S':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "Secs %d, ", x);
        if (x < 1 || x > 600) {
            return false;
        }
        p.run_seconds = x;
        return true;
    case 'K':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "KB %d, ", x);
        if (x < 2 || x > 4096) {
            return false;
        }
        p.kb_factor = static_cast<float>(x) * 0.25f;
        p.size_count = 1;
        return true;
    case 'O':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "Offset %d, ", x);
        if (x < 0 || x > 64) {
            return false;
        }
        p.data_offset = x;
        return true;
    case 'I':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "Inc %d, ", x);
        if (x != 4 && x != 32) {
            return false;
        }
        p.load_increment = x;
        return true;
    case 'R':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "Reg %d, ", x);
        if (x != 1 && x != 2) {
            return false;
        }
        p.register_count = x;
        return true;
    case 'P':
        if (!read_hex(text, h)) {
            return false;
        }
        std::fprintf(echo, "Pattern %8x, ", h);
        p.data_pattern = h;
        p.alt_pattern = h;
        p.pattern_count = 1;
        return true;
    case 'A':
        if (!read_hex(text, h)) {
            return false;
        }
        std::fprintf(echo, "Alt %8x, ", h);
        p.data_pattern = h;
        p.alt_pattern = h ^ 0xFFFFFFFFu;
        p.pattern_count = 2;
        return true;
    case 'L': {
        int length;
        const char* word = read_word(text, length);
        // A value without a word leaves the name in force, as "%s" reading nothing does.
        if (length == 0) {
            std::fprintf(echo, "Log %s, ", p.results_file_name);
            return true;
        }
        std::fprintf(echo, "Log %.*s, ", length, word);
        // A longer name is refused rather than cut, so no other file is written.
        if (length > NAME_ROOM - 1) {
            return false;
        }
        std::memcpy(p.results_file_name, word, static_cast<std::size_t>(length));
        p.results_file_name[length] = '\0';
        return true;
    }
    case 'C':
        if (!read_decimal(text, x)) {
            return false;
        }
        std::fprintf(echo, "Check %d, ", x);
        if (x != 1) {
            return false;
        }
        p.check_requested = 1;
        return true;
    default:
        return false;
    }
}

} // namespace

bool read_keywords(int argc, char* argv[], bus_parameters& p, std::FILE* echo)
{
    bool keyword_read = false;
    int i = 1;
    while (i < argc && i <= KEYWORD_POSITIONS) {
        if (i == 1) {
            std::fprintf(echo, "\n COMMAND ");
        }
        keyword_read = true;
        int letter = std::toupper(static_cast<unsigned char>(argv[i][0]));
        if (letter == 'N') {
            std::fprintf(echo, "NoHdrs, ");
            p.headings = 0;
            i += 1;
            continue;
        }
        if (letter == '\0' || std::strchr("SKOIRPALC", letter) == nullptr) {
            return false;
        }
        // The value of a keyword at position 20 is the argument at position 21.
        if (i + 1 >= argc) {
            return false;
        }
        if (!read_value(letter, argv[i + 1], p, echo)) {
            return false;
        }
        i += 2;
    }

    // Checking needs every word loaded from its own pattern's half, and two registers need
    // consecutive words.
    if (p.check_requested == 1 && p.load_increment == 32) {
        return false;
    }
    if (p.check_requested == 1 && p.data_offset > 0) {
        return false;
    }
    if (p.register_count == 2 && p.load_increment == 32) {
        return false;
    }
    if (keyword_read) {
        std::fprintf(echo, "\n\n");
    }
    return true;
}

void write_usage_text(std::FILE* out)
{
    std::fprintf(out, "\n\n");
    std::fprintf(out, " The program can have up to 10 run time parameters with the following format\n\n");
    std::fprintf(out, "  Secs x     or S x   - Run time seconds,      x = 1-600   default 5\n");
    std::fprintf(out, "  KB x       or K x   - Memory KBytes to use,  x = 2-4096  default 4,64,2048\n");
    std::fprintf(out, "  Offset x   or O x   - Offset data address,   x = 0 -64   default 0\n");
    std::fprintf(out, "  Inc x      or I x   - Loop increment         x = 4 or 32 default 32\n");
    std::fprintf(out, "  Reg x      or R x   - Registers to load to   x = 1 or 2  Inc 4 only default 1\n");
    std::fprintf(out, "  Pattern H  or P H   - Data pattern to use    H = hex no. default A5A5A5A5\n");
    std::fprintf(out, "  Alt     H  or A H   - H and H XOR FFFFFFFF   H = hex no. default 5A5A5A5A\n");
    std::fprintf(out, "  Log  nn    or L nn  - User defined log file nn = name    default busread.txt\n");
    std::fprintf(out, "  Check 1    or C 1   - Validate results         - Inc 4, Offset 0 only\n");
    std::fprintf(out, "  NoHeadings or N     - Do not save headings     - one line results only.\n\n");
    std::fprintf(out, " Example commands to run for 20 seconds, using 32KB and 1024KB with offset 4\n");
    std::fprintf(out, " and read pattern from RAM for 10 minutes, loading all bytes and checking\n\n");
    std::fprintf(out,
                 "      PORDIMAXvvv Secs 20,  KB 32,   O 4                  - vvv is program version \n");
    std::fprintf(out, "      PORDIMAXvvv Secs 20,  KB 1024, O 4, NoHeadings\n");
    std::fprintf(out, "      PORDIMAXvvv Secs 600, KB 4096, Inc 4, Pattern A5A5A5A5, C 1\n\n");
}

void print_usage()
{
    write_usage_text(stdout);
    std::printf(" Press any key to end\n");
    platform_read_key();
    std::exit(0);
}

void scan_arguments(int argc, char* argv[], bus_parameters& p)
{
    if (!read_keywords(argc, argv, p, stdout)) {
        print_usage();
    }
}
