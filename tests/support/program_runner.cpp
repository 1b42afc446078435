// Program runner for end-to-end tests: pseudo-terminal sessions and batch runs.
#include "program_runner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Starts programs in child processes and collects what they print, either in batch over two pipes
// or in a session on a pseudo-terminal. Both ways end in exec_child, which prepares the child and
// replaces it with the program. A session gathers terminal output in output_ while its waiting
// methods run, and running() reaps the child and keeps its status for the others. Waits are
// measured on the monotonic clock, so a change of the system time does not move a deadline. Small
// file and text helpers follow at the end.
long long now_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// In the child, after fork: directory, input, rights, then the program.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const run_options& options)
{
    // Done first, so that a relative stdin_path or program path is taken from this directory.
    // Set-up failures end with 126 and a failed exec with 127; the parent sees them just as exit
    // statuses.
    if (chdir(options.directory.c_str()) != 0) {
        _exit(126);
    }
    if (!options.stdin_path.empty()) {
        int fd = open(options.stdin_path.c_str(), O_RDONLY);
        if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) {
            _exit(126);
        }
        close(fd);
    } else if (options.close_stdin) {
        close(STDIN_FILENO);
    }
    if (options.close_stdout) {
        close(STDOUT_FILENO);
    }
    if (options.close_stderr) {
        close(STDERR_FILENO);
    }
    // A negative limit means none, while 0 is a real limit. A write beyond it raises SIGXFSZ,
    // which is set back to its default below and so ends the program.
    if (options.file_size_limit >= 0) {
        rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                     static_cast<rlim_t>(options.file_size_limit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
    }
    // The program starts with the signal dispositions a shell gives a foreground job, not
    // with those of the test (a test started in the background has SIGINT ignored).
    for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE, SIGXFSZ}) {
        signal(signal_number, SIG_DFL);
    }
    // Must follow the loop, which would undo it. An ignored signal stays ignored across execv.
    if (options.ignore_sighup) {
        signal(SIGHUP, SIG_IGN);
    }
    // The order matters: once setuid has given up root, setgroups and setgid would fail. A run
    // that is not root to begin with keeps its user.
    if (options.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(126);
        }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // No search of PATH: the first argument must be a path to the program. execv returns only if
    // it fails.
    execv(args[0], args.data());
    _exit(127);
}

int decode_status(int status)
{
    // A program ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stand-in for an interactive shell with job control: the program runs as a job in a
// process group of its own, in the terminal's foreground. When it stops, the shell takes the
// terminal back (leaving its modes as the job left them) and continues the job after a line
// is typed. Its exit status is the job's.
[[noreturn]] void run_as_job(const std::vector<std::string>& argv, const run_options& options)
{
    signal(SIGTTOU, SIG_IGN); // so that this process may hand the terminal over
    pid_t job = fork();
    // Parent and child both set the group and the foreground, because either may run first. The
    // child does so while SIGTTOU is still ignored, as a background process that changes the
    // foreground would otherwise be stopped.
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        exec_child(argv, options);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
        int status = 0;
        // WUNTRACED makes the call return when the job stops, not only when it ends.
        if (waitpid(job, &status, WUNTRACED) < 0) {
            _exit(126);
        }
        if (!WIFSTOPPED(status)) {
            // The shell convention for a job ended by a signal: SIGINT, which is 2, gives 130. A
            // session therefore sees an ordinary exit status here and not -1.
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        tcsetpgrp(STDIN_FILENO, getpgrp());
        char c = 0;
        // Read byte by byte, so that what is typed after the line stays in the terminal for the
        // job. A carriage return ends the line too, since the job may have left the terminal
        // without translation to newline.
        while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n' && c != '\r') {
        }
        // The terminal is handed over before the job continues; a job that read from it while
        // still in the background would be stopped again.
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
    }
}

} // namespace

std::string program_path(const std::string& name)
{
    return std::string(SUITE_BIN_DIR) + "/" + name;
}

std::string quick_program_path(const std::string& name)
{
    return std::string(SUITE_QUICK_BIN_DIR) + "/" + name;
}

batch_result run_batch(const std::vector<std::string>& argv, const run_options& options)
{
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid == 0) {
        // The new session also makes the child the leader of its own process group, which the
        // kill(-pid, ...) calls below use to reach the program's children as well.
        setsid(); // no controlling terminal, as under CI
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        close(out_pipe[0]);
        close(err_pipe[0]);
        close(out_pipe[1]);
        close(err_pipe[1]);
        // Without any input option the program finds the end of its input at once and never reads
        // that of the test.
        if (options.stdin_path.empty() && !options.close_stdin) {
            int null_fd = open("/dev/null", O_RDONLY);
            dup2(null_fd, STDIN_FILENO);
            close(null_fd);
        }
        exec_child(argv, options);
    }
    // The parent must give up its write ends, or the reads below would never see the end of the
    // streams and the loop would run until the deadline.
    close(out_pipe[1]);
    close(err_pipe[1]);

    batch_result result;
    bool interrupted = false;
    const long long deadline = now_ms() + options.deadline_seconds * 1000LL;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_streams = 2;
    while (open_streams > 0) {
        long long left = deadline - now_ms();
        if (left <= 0) {
            result.timed_out = true;
            kill(-pid, SIGKILL);
            break;
        }
        // Waits at most a second at a time, or less when the deadline is nearer. A signal that
        // interrupts the wait is no error.
        if (poll(fds, 2, static_cast<int>(left < 1000 ? left : 1000)) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP leads to a read as well: the pipe may still hold output after the program
            // has closed it, and a read of 0 bytes then ends the stream.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[4096];
                ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                    // A later write by the program raises SIGPIPE, which exec_child set to its
                    // default. Output that came in the same read as the first newline is kept.
                    if (i == 0 && options.close_pipe_after_first_line &&
                        result.out.find('\n') != std::string::npos) {
                        // The reader goes away, as `head -n 1` does.
                        close(fds[0].fd);
                        fds[0].fd = -1;
                        --open_streams;
                    }
                    // Searches all output so far, so a text split over two reads is still found.
                    // The flag limits it to one interrupt.
                    if (i == 0 && !interrupted && !options.interrupt_after.empty() &&
                        result.out.find(options.interrupt_after) != std::string::npos) {
                        kill(-pid, SIGINT);
                        interrupted = true;
                    }
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open_streams;
                }
            }
        }
    }
    // Streams are still open here if the loop was left on a timeout or a failed poll.
    for (pollfd& f : fds) {
        if (f.fd >= 0) {
            close(f.fd);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by SIGINT gives -1 here and 2 in end_signal. After a timeout the status is
    // -1 whatever the child returned.
    result.exit_status = result.timed_out ? -1 : decode_status(status);
    result.end_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// forkpty puts the child in a new session with the terminal as its input and output, so pid_ is
// also the number of its process group. The child never returns from here: both functions it may
// enter end in exec or exit.
terminal_session::terminal_session(const std::vector<std::string>& argv, const run_options& options)
{
    deadline_ms_ = now_ms() + options.deadline_seconds * 1000LL;
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid_ == 0) {
        if (options.job_control) {
            run_as_job(argv, options);
        }
        exec_child(argv, options);
    }
}

terminal_session::~terminal_session()
{
    // Once running() has reaped the child its number may belong to another process, so nothing is
    // signalled or waited for then.
    if (!exited_) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    close(master_);
}

int terminal_session::deadline_left_ms() const
{
    long long left = deadline_ms_ - now_ms();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits up to timeout_ms for output and takes one read of at most 4096 bytes; callers loop.
void terminal_session::pump(int timeout_ms)
{
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) > 0) {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EIO) {
            // The slave side has closed: the program has ended or closed its terminal.
            running();
            // With the terminal closed but the program alive, poll returns at once each time; the
            // short sleep keeps the caller's loop from spinning.
            if (exited_ == false) {
                usleep(1000);
            }
        }
    }
}

// Takes what is ready now without waiting for more.
void terminal_session::drain()
{
    for (;;) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0) {
            return;
        }
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return; // EIO: the terminal is empty and its program gone
        }
        output_.append(buffer, static_cast<std::size_t>(n));
    }
}

// The child can be reaped only once, so the first call that sees it ended stores the status, and
// later calls answer from exited_.
bool terminal_session::running()
{
    if (exited_) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = decode_status(status);
        return false;
    }
    return true;
}

// Each success moves matched_ past the text found, so waiting twice for the same text needs it
// printed twice. The position counts in screen(), where line ends are shorter than in output_. The
// search comes before the time check, so a timeout of 0 still looks at what is there.
bool terminal_session::wait_for(const std::string& text, int timeout_ms)
{
    const long long until = now_ms() + timeout_ms;
    for (;;) {
        std::size_t at = screen().find(text, matched_);
        if (at != std::string::npos) {
            matched_ = at + text.size();
            return true;
        }
        if (now_ms() >= until || deadline_left_ms() == 0) {
            return false;
        }
        if (!running()) {
            // The program may have ended while nobody read the terminal (a loaded machine,
            // or a test busy with another run): all it wrote is still to be read.
            drain();
            if (screen().find(text, matched_) == std::string::npos) {
                return false;
            }
            // The text came with the last output; the next turn finds it and moves matched_.
            continue;
        }
        pump(10);
    }
}

// Takes the terminal leaving line mode (ICANON off) as the sign that the program reads single
// keys. It keeps pumping meanwhile, so the program does not block on a full terminal.
bool terminal_session::wait_for_key_pause(int timeout_ms)
{
    const long long until = now_ms() + timeout_ms;
    while (now_ms() < until && deadline_left_ms() > 0 && running()) {
        termios mode{};
        if (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) == 0) {
            return true;
        }
        pump(5);
    }
    return false;
}

// write may take only part of the bytes, so it repeats from where it stopped. An error other than
// an interruption ends it without telling the caller.
void terminal_session::send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

bool terminal_session::press_key(const std::string& key, int timeout_ms)
{
    if (!wait_for_key_pause(timeout_ms)) {
        return false;
    }
    send(key);
    return true;
}

// Gives -1 both when time runs out and when a signal ended the program. The final drain completes
// screen() with what was written just before the end.
int terminal_session::wait_exit(int timeout_ms)
{
    const long long until = now_ms() + timeout_ms;
    while (running()) {
        if (now_ms() >= until || deadline_left_ms() == 0) {
            return -1;
        }
        pump(10);
    }
    drain();
    return status_;
}

void terminal_session::signal_foreground(int signal_number)
{
    pid_t group = tcgetpgrp(master_);
    kill(group > 0 ? -group : pid_, signal_number);
}

bool terminal_session::wait_job_stopped(int timeout_ms)
{
    const long long until = now_ms() + timeout_ms;
    while (now_ms() < until && deadline_left_ms() > 0 && running()) {
        if (tcgetpgrp(master_) == pid_) {
            return true;
        }
        pump(5);
    }
    return false;
}

bool terminal_session::terminal_cooked() const
{
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

// The terminal sends a newline as "\r\n". Only a carriage return right before a newline is
// dropped: "a\r\nb\rc" becomes "a\nb\rc".
std::string terminal_session::screen() const
{
    std::string text;
    text.reserve(output_.size());
    for (std::size_t i = 0; i < output_.size(); ++i) {
        if (output_[i] == '\r' && i + 1 < output_.size() && output_[i + 1] == '\n') {
            continue;
        }
        text.push_back(output_[i]);
    }
    return text;
}

std::string make_temp_directory()
{
    // mkdtemp writes the name it chose over the X's, so this must be an array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/suite-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    chmod(pattern, 0777); // an unprivileged run may need to write here
    return pattern;
}

void remove_tree(const std::string& path)
{
    // FTW_DEPTH visits the contents before their directory, which can be removed only when empty.
    // FTW_PHYS does not follow symbolic links, so a link goes and its target stays.
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// A file that cannot be opened gives an empty text, the same as an empty file; file_exists tells
// them apart when it is missing.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool file_exists(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0;
}

// A final newline ends the last line and adds no empty one: "a\n\nb\n" gives "a", "" and "b". An
// empty text has no lines.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
