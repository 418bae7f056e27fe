#include "support/live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// Long enough for a sanitizer build on a busy machine; only a fault waits this long.
constexpr auto kEventLimit = std::chrono::seconds(10);

void keep_from_children(int fd) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

template <typename Ready>
bool wait_until(Ready ready) {
    const auto limit = std::chrono::steady_clock::now() + kEventLimit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        usleep(200);
    }
    return true;
}

}  // namespace

uint64_t bytes_read_by(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string label;
    uint64_t count = 0;
    while (io >> label >> count) {
        if (label == "rchar:") return count;
    }
    return 0;
}

LiveRun::LiveRun(LiveInput input, const std::vector<std::string>& args, LiveOptions options,
                 bool wait_for_raw) {
    std::signal(SIGPIPE, SIG_IGN);
    setenv("SKYTRAWL_NOW", kLiveTestNow, 1);

    std::vector<std::string> storage{skytrawl_binary()};
    storage.insert(storage.end(), args.begin(), args.end());
    int program_input = -1;
    if (input == LiveInput::pty || input == LiveInput::terminal_stdin) {
        int master = -1;
        if (openpty(&master, &slave_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        keep_from_children(master);
        fcntl(master, F_SETFL, O_NONBLOCK);
        keep_from_children(slave_);
        tcgetattr(slave_, &initial_settings_);
        device_ = ttyname(slave_);
        to_program_ = master;
        input_probe_ = slave_;
        if (input == LiveInput::pty) {
            storage.push_back("-f");
            storage.push_back(device_);
            program_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
        } else {
            program_input = fcntl(slave_, F_DUPFD_CLOEXEC, 0);
        }
    } else if (input == LiveInput::args) {
        program_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        to_program_ = fds[1];
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        program_input = fds[0];
        input_probe_ = dup(fds[0]);
        keep_from_children(input_probe_);
    }
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    from_program_ = out[0];
    char errors_name[] = "/tmp/skytrawl-live-err-XXXXXX";
    const int errors_fd = mkostemp(errors_name, O_CLOEXEC);
    if (errors_fd < 0) throw std::runtime_error("mkstemp failed");
    errors_path_ = errors_name;

    pid_ = start_child(storage, {program_input, out[1], errors_fd}, {.new_session = options.new_session});
    close(program_input);
    close(out[1]);
    close(errors_fd);
    if (options.consumer_gone) {
        close(from_program_);
        from_program_ = -1;
    } else {
        output_held_ = options.hold_output;
        slow_reader_ = options.slow_reader;
        collector_ = std::thread(&LiveRun::collect, this);
    }

    if (input == LiveInput::pty && wait_for_raw) {
        const bool raw = wait_until([this] {
            termios now;
            return tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) == 0;
        });
        if (!raw) throw std::runtime_error("the program never put the device in raw mode");
        // It has opened the device and reads nothing else from now on; nothing is written yet.
        bytes_read_at_start_ = bytes_read_by(pid_);
        read_count_known_ = true;
    }
}

LiveRun::~LiveRun() {
    stop_feeding();
    release_output();
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (to_program_ >= 0) close(to_program_);
    if (collector_.joinable()) collector_.join();
    if (from_program_ >= 0) close(from_program_);
    if (input_probe_ >= 0 && input_probe_ != slave_) close(input_probe_);
    if (slave_ >= 0) close(slave_);
    if (!errors_path_.empty()) std::remove(errors_path_.c_str());
}

void LiveRun::collect() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [this] { return !output_held_; });
    }
    char chunk[8192];
    for (;;) {
        if (slow_reader_) usleep(200);
        const ssize_t n = read(from_program_, chunk, slow_reader_ ? 4096 : sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (n <= 0) {
            output_ended_ = true;
            arrived_.notify_all();
            return;
        }
        output_.append(chunk, static_cast<size_t>(n));
        arrived_.notify_all();
    }
}

bool LiveRun::write(const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        pollfd room{to_program_, POLLOUT, 0};
        const int ready = poll(&room, 1, static_cast<int>(kEventLimit / std::chrono::milliseconds(1)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;  // the program stopped taking input
        const ssize_t n = ::write(to_program_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
        written_ += static_cast<uint64_t>(n);
    }
    return true;
}

void LiveRun::feed_loop(Bytes bytes, bool once) {
    size_t done = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_feeding_) return;
        }
        if (done == bytes.size()) {
            if (once) break;
            done = 0;
        }
        // A short wait for room, so that a stop is seen; it decides nothing of the result.
        pollfd room{to_program_, POLLOUT, 0};
        if (poll(&room, 1, 10) <= 0) continue;
        const ssize_t n = ::write(to_program_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;  // the program is gone
        done += static_cast<size_t>(n);
        written_ += static_cast<uint64_t>(n);
    }
    close(to_program_);
    to_program_ = -1;
    std::lock_guard<std::mutex> lock(mutex_);
    fed_ = true;
    arrived_.notify_all();
}

void LiveRun::feed(const Bytes& bytes, bool once) {
    feeder_ = std::thread(&LiveRun::feed_loop, this, bytes, once);
}

void LiveRun::stop_feeding() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_feeding_ = true;
    }
    if (feeder_.joinable()) feeder_.join();
}

bool LiveRun::wait_until_fed() {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, kEventLimit, [this] { return fed_; });
}

void LiveRun::release_output() {
    std::lock_guard<std::mutex> lock(mutex_);
    output_held_ = false;
    arrived_.notify_all();
}

bool LiveRun::wait_until_blocked_in(long number, long first_argument) {
    return wait_until([&] {
        std::ifstream syscall_file("/proc/" + std::to_string(pid_) + "/syscall");
        std::string call, argument;
        syscall_file >> call >> argument;
        if (call.empty() || call == "running" || std::stol(call) != number) return false;
        return first_argument < 0 || std::stol(argument, nullptr, 16) == first_argument;
    });
}

bool LiveRun::wait_for_output(size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, kEventLimit, [&] { return output_.size() >= size || output_ended_; }) &&
           output_.size() >= size;
}

bool LiveRun::wait_until_input_taken() {
    return wait_until([this] {
        int unread = -1;
        if (ioctl(input_probe_, FIONREAD, &unread) != 0 || unread != 0) return false;
        if (!read_count_known_) return true;
        return bytes_read_by(pid_) - bytes_read_at_start_ >= written_.load();
    });
}

std::string LiveRun::output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

void LiveRun::send_signal(int number) {
    kill(pid_, number);
}

void LiveRun::close_input() {
    close(to_program_);
    to_program_ = -1;
}

int LiveRun::wait_for_exit() {
    if (status_ >= 0) return status_;
    release_output();
    int wait_status = 0;
    bool ended = wait_until([&] { return waitpid(pid_, &wait_status, WNOHANG) == pid_; });
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &wait_status, 0);
        status_ = 999;
    } else {
        status_ = exit_status(wait_status);
    }
    if (collector_.joinable()) collector_.join();
    return status_;
}

std::string LiveRun::errors() {
    return read_file(errors_path_);
}

std::string describe_settings(const termios& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "iflag %o oflag %o cflag %o lflag %o ispeed %u ospeed %u vmin %u vtime %u", s.c_iflag,
                  s.c_oflag, s.c_cflag, s.c_lflag, static_cast<unsigned>(cfgetispeed(&s)),
                  static_cast<unsigned>(cfgetospeed(&s)), s.c_cc[VMIN], s.c_cc[VTIME]);
    return text;
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

Bytes sample_log() {
    const std::string text = read_file(source_path("samples/sample.sirf"));
    return Bytes(text.begin(), text.end());
}
