// The built program fed live, as from a receiver: its input a pipe or a pseudo-terminal
// pair standing in for a serial port, written by the test; its standard output a pipe
// read by a thread as it arrives. Every wait is for an event (output that arrived,
// input that was taken, the program's end), with a generous limit that only a fault
// reaches; the limit fails the test.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_builder.h"

enum class LiveInput {
    pipe,  // the program's standard input
    pty,   // the slave side, named to the program with -f; the test writes the master
    args,  // whatever the arguments name (-f FILE); standard input is /dev/null
    // the slave side as the program's standard input, as at a shell (its settings
    // untouched by the program); the test writes the master
    terminal_stdin,
};

struct LiveOptions {
    bool new_session = false;    // start the program in a session of its own (no terminal)
    bool consumer_gone = false;  // its standard output a pipe whose reader has gone (| head)
    bool hold_output = false;    // its standard output not read until release_output (a stalled reader)
    bool slow_reader = false;    // its standard output read in small pieces with pauses
};

class LiveRun {
  public:
    // Starts the binary with `args` (for a pty, "-f DEVICE" is added). A pty is left in
    // the settings a fresh pseudo-terminal has; with `wait_for_raw` the start returns once
    // the program has put it in raw mode, so that nothing written is cooked.
    LiveRun(LiveInput input, const std::vector<std::string>& args, LiveOptions options = {},
            bool wait_for_raw = true);
    ~LiveRun();  // a program still running is killed
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    bool write(const Bytes& bytes);  // all of them, as the program takes them
    // From a thread of its own: `bytes` over and over, as fast as the program takes them,
    // until stop_feeding (or the end of the run), or once with `once` (then the pipe's end).
    void feed(const Bytes& bytes, bool once = false);
    void stop_feeding();
    bool wait_until_fed();  // until a feed given once is all written
    void release_output();  // a held standard output is read from now on
    // Until the program is blocked in system call `number` (from /proc/PID/syscall),
    // with `first_argument` when it is not -1.
    bool wait_until_blocked_in(long number, long first_argument = -1);
    bool wait_for_output(size_t size);  // until at least `size` bytes came out
    // Until the program has read all that was written: on a pipe, none left unread in it;
    // on a pty, also the program's own count of bytes read (a pty hands written bytes to
    // the reading side later, from a kernel worker, so an empty input queue alone can
    // come before the last bytes are there to read).
    bool wait_until_input_taken();
    std::string output();  // what came out so far
    void send_signal(int number);
    void close_input();    // the pipe's end of input, the pty's hang-up
    int wait_for_exit();   // the exit status, or 128 + the signal that killed it
    std::string errors();  // standard error, once it has ended

    pid_t pid() const { return pid_; }
    int terminal() const { return slave_; }  // the test's own descriptor of the pty's slave side
    const termios& initial_settings() const { return initial_settings_; }  // the pty's, before the start
    const std::string& device() const { return device_; }

  private:
    void collect();
    void feed_loop(Bytes bytes, bool once);

    pid_t pid_ = -1;
    int to_program_ = -1;   // pipe's write end or pty master
    int input_probe_ = -1;  // a descriptor that sees the unread input (pipe read end, pty slave)
    int slave_ = -1;
    termios initial_settings_{};
    int from_program_ = -1;
    std::string device_;
    std::string errors_path_;
    std::thread collector_;
    std::thread feeder_;
    bool stop_feeding_ = false;  // under mutex_
    bool fed_ = false;           // under mutex_
    bool output_held_ = false;   // under mutex_
    bool slow_reader_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string output_;
    bool output_ended_ = false;
    int status_ = -1;
    std::atomic<uint64_t> written_{0};  // bytes written to the program's input
    uint64_t bytes_read_at_start_ = 0;  // its read count once it holds the pty in raw mode,
    bool read_count_known_ = false;     // when it was taken then
};

// A program's termios, field by field, for comparisons in failure messages.
std::string describe_settings(const termios& settings);
bool same_settings(const termios& a, const termios& b);

// The RINEX creation date used by every live test and its reference conversions.
inline constexpr const char* kLiveTestNow = "1362492420";

Bytes sample_log();  // samples/sample.sirf

// The bytes process `pid` has read so far (rchar of /proc/PID/io); 0 when unknown.
uint64_t bytes_read_by(pid_t pid);
