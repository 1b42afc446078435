// Start-up of every program, the ending signals, and console output that fails.
#include "process.h"

#include "console.h"
#include "key_mode.h"
#include "run_ending.h"
#include "x87.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Descriptors 0 to 2 that are closed get /dev/null, lowest first, so that a results file
// opened later never becomes standard input or output.
void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            int opened = open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

bool ignored_at_start(int signal_number)
{
    struct sigaction current {
    };
    return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void set_handler(int signal_number, void (*handler)(int), int flags)
{
    struct sigaction action {
    };
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Ctrl+C, kill, hang-up: the terminal and the run's own files first, then the default action.
void on_ending_signal(int signal_number)
{
    key_mode_suspend();
    platform_remove_run_files();
    set_handler(signal_number, SIG_DFL, 0);
    raise(signal_number); // delivered when the handler returns
}

// Ctrl+Z: the shell gets its terminal back as it was, and key mode returns on SIGCONT.
void on_stop_signal(int)
{
    int saved_errno = errno;
    key_mode_suspend();
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP); // stopped here until SIGCONT
    set_handler(SIGTSTP, on_stop_signal, SA_RESTART);
    key_mode_resume();
    errno = saved_errno;
}

// A stop that could not be caught (SIGSTOP, SIGTTIN) ends with SIGCONT too.
void on_continue_signal(int)
{
    int saved_errno = errno;
    key_mode_resume();
    errno = saved_errno;
}

void install_signal_handlers()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    for (int signal_number : ending_signals) {
        if (!ignored_at_start(signal_number)) {
            set_handler(signal_number, on_ending_signal, 0);
        }
    }
    if (!ignored_at_start(SIGTSTP)) {
        set_handler(SIGTSTP, on_stop_signal, SA_RESTART);
    }
    set_handler(SIGCONT, on_continue_signal, SA_RESTART);
}

void stop_stream(std::FILE* stream)
{
    if (std::ferror(stream)) {
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, fileno(stream));
            close(null_fd);
        }
        std::clearerr(stream);
    }
}

} // namespace

void platform_start()
{
    open_closed_standard_descriptors();
    install_signal_handlers();
    x87_load_control_word(X87_CONTROL_WORD);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

void platform_check_console()
{
    stop_stream(stdout);
    stop_stream(stderr);
}
