// Runs the suite's programs from tests: under a pseudo-terminal (prompts, typed answers, key
// presses) or in batch (no controlling terminal), always with a deadline.
#pragma once
#include <string>
#include <vector>

// Where the test build puts the real programs and their quick-clock builds.
std::string program_path(const std::string& name);
std::string quick_program_path(const std::string& name);

struct run_options {
    std::string directory = ".";    // working directory of the program
    std::string stdin_path;         // standard input from this file ("" keeps the terminal / none)
    bool close_stdin = false;       // batch only: no standard input at all
    bool close_stdout = false;      // batch only: started with standard output closed
    bool close_stderr = false;      // batch only: started with standard error closed
    bool unprivileged = false;      // drop root's rights (user and group 65534) before exec
    long long file_size_limit = -1; // RLIMIT_FSIZE in bytes, when not negative
    bool ignore_sighup = false;     // started with SIGHUP ignored, as under nohup
    // Batch only: the reader of standard output closes its end after the first line.
    bool close_pipe_after_first_line = false;
    // Batch only: SIGINT to the process group once standard output holds this text.
    std::string interrupt_after;
    // Terminal only: the program runs as a job of a stand-in shell, which takes the terminal
    // back when the job stops and continues it on a line typed then (continue_job).
    bool job_control = false;
    int deadline_seconds = 60; // the process group is killed after this
};

struct batch_result {
    std::string out;      // standard output
    std::string err;      // standard error
    int exit_status = -1; // -1 when killed or ended by a signal
    int end_signal = 0;   // the signal that ended the program, or 0
    bool timed_out = false;
};

// Runs without a controlling terminal (a new session), as CI does.
batch_result run_batch(const std::vector<std::string>& argv, const run_options& options = {});

class terminal_session
{
  public:
    terminal_session(const std::vector<std::string>& argv, const run_options& options = {});
    ~terminal_session();
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    // Waits until text appears in the output after the end of the previous match.
    bool wait_for(const std::string& text, int timeout_ms = 10000);
    // Waits until the program has put the terminal in non-canonical mode (a key pause).
    bool wait_for_key_pause(int timeout_ms = 10000);
    void send(const std::string& bytes);
    void send_line(const std::string& line) { send(line + "\r"); }
    // Waits for the key pause, then presses the key (one or more bytes).
    bool press_key(const std::string& key = "x", int timeout_ms = 10000);
    // Waits for the end of the program; its exit status, or -1.
    int wait_exit(int timeout_ms = 10000);
    bool running();

    // Sends a signal to the terminal's foreground process group (the program, or its job).
    void signal_foreground(int signal_number);
    // With job_control: waits until the job has stopped and the stand-in shell holds the
    // terminal; then continues the job.
    bool wait_job_stopped(int timeout_ms = 10000);
    void continue_job() { send("fg\r"); }
    // The terminal's modes now: canonical input with echo, as a shell expects them.
    bool terminal_cooked() const;

    // Everything written to the terminal so far, with the terminal's CR LF turned into LF.
    std::string screen() const;
    const std::string& raw_output() const { return output_; }

  private:
    void pump(int timeout_ms);
    // Reads everything the terminal holds now, without waiting.
    void drain();
    int deadline_left_ms() const;

    int master_ = -1;
    int pid_ = -1;
    int status_ = -1;
    bool exited_ = false;
    long long deadline_ms_ = 0;
    std::string output_;
    std::size_t matched_ = 0;
};

// Files and folders for tests.
std::string make_temp_directory();
void remove_tree(const std::string& path);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);
