// Console: start-up, bounded line input, formatted input and the key pause.
#include "console.h"

#include "x87.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

void platform_start()
{
    x87_load_control_word(X87_CONTROL_WORD);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

void platform_flush()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

bool platform_read_line(char* field, std::size_t room)
{
    platform_flush();
    int c = std::getchar();
    if (c == EOF) {
        return false;
    }
    std::size_t kept = 0;
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (kept + 1 < room) {
            field[kept++] = static_cast<char>(c);
        }
    }
    // A line from a file written with CR LF ends keep no CR.
    if (kept > 0 && field[kept - 1] == '\r') {
        --kept;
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

// The terminal in raw mode and how to put it back, also from a signal handler.
int raw_fd = -1;
termios saved_mode{};
volatile std::sig_atomic_t raw_active = 0;
const int restoring_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous_actions[4];

void restore_terminal()
{
    if (raw_active) {
        tcsetattr(raw_fd, TCSANOW, &saved_mode);
        raw_active = 0;
    }
}

void restore_signal_actions()
{
    for (int i = 0; i < 4; ++i) {
        sigaction(restoring_signals[i], &previous_actions[i], nullptr);
    }
}

void on_signal(int signal_number)
{
    restore_terminal();
    restore_signal_actions();
    raise(signal_number);
}

void install_signal_actions()
{
    struct sigaction action {
    };
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i) {
        sigaction(restoring_signals[i], &action, &previous_actions[i]);
    }
}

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
    termios raw = saved_mode;
    raw.c_lflag &= ~(ICANON | ECHO); // ISIG stays, so Ctrl+C still ends the program
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_fd = fd;
    install_signal_actions();
    raw_active = 1;
    tcsetattr(fd, TCSANOW, &raw);

    int key = read_one_key(fd);

    restore_terminal();
    restore_signal_actions();
    if (opened) {
        close(fd);
    }
    return key;
}
