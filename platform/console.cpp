// Console: start-up, bounded line input, formatted input and the key pause.
#include "console.h"

#include "key_mode.h"
#include "process.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

void platform_flush()
{
    std::fflush(stdout);
    std::fflush(stderr);
    platform_check_console();
}

std::size_t utf8_cut_length(const char* text, std::size_t length)
{
    std::size_t lead = length;
    while (lead > 0 && length - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead == 0) {
        return length;
    }
    unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    std::size_t needed = first >= 0xF5 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return length - (lead - 1) < needed ? lead - 1 : length;
}

namespace
{

// A line that ended with CR: an LF right after it belongs to the same line end.
bool line_end_was_cr = false;

} // namespace

bool platform_read_line(char* field, std::size_t room)
{
    platform_flush();
    int c = std::getchar();
    if (c == '\n' && line_end_was_cr) {
        c = std::getchar();
    }
    line_end_was_cr = false;
    if (c == EOF) {
        return false;
    }
    std::size_t kept = 0;
    bool cut = false;
    for (; c != EOF && c != '\n' && c != '\r'; c = std::getchar()) {
        if (kept + 1 < room) {
            field[kept++] = static_cast<char>(c);
        } else {
            cut = true;
        }
    }
    line_end_was_cr = c == '\r';
    if (cut) {
        kept = utf8_cut_length(field, kept); // no half character at the end
    }
    if (room > 0) {
        field[kept] = '\0';
    }
    return true;
}

int platform_scan(const char* format, ...)
{
    platform_flush();
    va_list args;
    va_start(args, format);
    int result = std::vscanf(format, args);
    va_end(args);
    return result;
}

namespace
{

// The terminal of a key pause: how it was, and its key mode. Signal handlers of process.cpp
// put it back on Ctrl+C and Ctrl+Z, and into key mode again on SIGCONT.
int key_fd = -1;
termios saved_mode{};
termios key_mode{};
volatile std::sig_atomic_t key_pause_waiting = 0;

void enter_key_mode(int fd)
{
    key_mode = saved_mode;
    key_mode.c_lflag &= ~(ICANON | ECHO); // ISIG stays, so Ctrl+C and Ctrl+Z still work
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    key_fd = fd;
    key_pause_waiting = 1;
    tcsetattr(fd, TCSANOW, &key_mode);
}

void leave_key_mode()
{
    key_pause_waiting = 0;
    tcsetattr(key_fd, TCSANOW, &saved_mode);
}

} // namespace

void key_mode_suspend()
{
    if (key_pause_waiting) {
        tcsetattr(key_fd, TCSANOW, &saved_mode);
    }
}

void key_mode_resume()
{
    if (key_pause_waiting) {
        tcsetattr(key_fd, TCSANOW, &key_mode);
    }
}

namespace
{

// One byte; -1 at end of input or error; -2 when timeout_ms (>= 0) passes first.
int read_byte(int fd, int timeout_ms)
{
    if (timeout_ms >= 0) {
        pollfd ready{fd, POLLIN, 0};
        int n;
        while ((n = poll(&ready, 1, timeout_ms)) < 0 && errno == EINTR) {
        }
        if (n == 0) {
            return -2;
        }
    }
    unsigned char byte;
    for (;;) {
        ssize_t n = read(fd, &byte, 1);
        if (n == 1) {
            return byte;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

// The bytes that belong to a key already arrive together, so a short wait is only needed
// to tell a lone Escape from the start of a sequence.
constexpr int FOLLOWING_BYTE_MS = 50;

void read_utf8_continuation(int fd, int lead)
{
    int count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        int next = read_byte(fd, FOLLOWING_BYTE_MS);
        if (next < 0 || (next & 0xC0) != 0x80) {
            return;
        }
    }
}

// Reads one key: a plain byte, a UTF-8 character, or an escape sequence (CSI, SS3, Alt+key).
int read_one_key(int fd)
{
    int first = read_byte(fd, -1);
    if (first < 0) {
        return -1;
    }
    if (first != 0x1B) {
        read_utf8_continuation(fd, first);
        return first;
    }
    int second = read_byte(fd, FOLLOWING_BYTE_MS);
    if (second == '[') {
        // Parameters and intermediates until the final byte 0x40-0x7E.
        for (int next = read_byte(fd, FOLLOWING_BYTE_MS); next >= 0;
             next = read_byte(fd, FOLLOWING_BYTE_MS)) {
            if (next >= 0x40 && next <= 0x7E) {
                break;
            }
        }
    } else if (second == 'O') {
        read_byte(fd, FOLLOWING_BYTE_MS);
    } else if (second >= 0) {
        read_utf8_continuation(fd, second);
    }
    return first;
}

int terminal_for_keys(bool* opened)
{
    *opened = false;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        if (tcgetpgrp(fd) == getpgrp()) {
            *opened = true;
            return fd;
        }
        close(fd);
    }
    return isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
}

} // namespace

int platform_read_key()
{
    platform_flush();
    bool opened = false;
    int fd = terminal_for_keys(&opened);
    if (fd < 0 || tcgetattr(fd, &saved_mode) != 0) {
        if (opened) {
            close(fd);
        }
        int c = std::getchar();
        return c == EOF ? -1 : c;
    }
    enter_key_mode(fd);
    int key = read_one_key(fd);
    leave_key_mode();
    if (opened) {
        close(fd);
    }
    return key;
}
