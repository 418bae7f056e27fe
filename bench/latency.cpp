// Live latency of skytrawl: a log written frame by frame, at a multiple of a receiver's
// pace, into a pseudo-terminal (the program reads its slave side with -f) or a pipe
// (its standard input), and the time from the write of a frame's last byte to the
// arrival of the output that frame completes. Built and run by bench/run.
//
//   latency SKYTRAWL LOG KIND pty|pipe [SECONDS] [SPEEDUP]
//
// KIND is the -o value, optionally followed by the kind's options: "rtcm --align".
// The receiver's pace: one epoch per second (an epoch begins with the first MID 28
// after other messages), its frames sent back to back at 57600 baud (5760 bytes/s).
// SPEEDUP (default 20) shortens both. The first SECONDS (default 60) epochs are sent.
// Output that arrives is put down to the last frame written before it; a frame's
// first output gives its sample; what the end of input brings out is no frame's. Prints "samples median_us p99_us max_us".
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kLineBytesPerSecond = 5760.0;

struct Frame {
    size_t begin;
    size_t end;
    double send_at;  // seconds after the start
};

int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void sleep_until_ns(int64_t when) {
    timespec t{static_cast<time_t>(when / 1000000000), static_cast<long>(when % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
}

// Frames of the log with their send times; garbage between frames goes with the next.
std::vector<Frame> schedule(const std::vector<uint8_t>& log, int seconds, double speedup) {
    std::vector<Frame> frames;
    size_t pos = 0, piece_start = 0;
    int epoch = -1;
    bool last_was_28 = false;
    double epoch_bytes = 0;
    while (pos + 8 <= log.size()) {
        if (log[pos] != 0xA0 || log[pos + 1] != 0xA2) {
            ++pos;
            continue;
        }
        const size_t length = static_cast<size_t>(log[pos + 2]) << 8 | log[pos + 3];
        if (length > 1016 || pos + length + 8 > log.size() || log[pos + length + 6] != 0xB0 ||
            log[pos + length + 7] != 0xB3) {
            ++pos;
            continue;
        }
        const bool is_28 = length > 0 && log[pos + 4] == 28;
        if (is_28 && !last_was_28) {
            if (++epoch == seconds) break;
            epoch_bytes = 0;
        }
        last_was_28 = is_28;
        const size_t end = pos + length + 8;
        epoch_bytes += static_cast<double>(end - piece_start);
        if (epoch >= 0) {
            frames.push_back({piece_start, end, (epoch + epoch_bytes / kLineBytesPerSecond) / speedup});
        }
        piece_start = pos = end;
    }
    return frames;
}

struct Arrival {
    int64_t at;
    size_t bytes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SKYTRAWL LOG KIND pty|pipe [SECONDS] [SPEEDUP]\n", argv[0]);
        return 2;
    }
    const bool pty = std::strcmp(argv[4], "pty") == 0;
    const int seconds = argc > 5 ? std::atoi(argv[5]) : 60;
    const double speedup = argc > 6 ? std::atof(argv[6]) : 20.0;
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Frame> frames = schedule(log, seconds, speedup);
    if (frames.empty()) {
        std::fprintf(stderr, "latency: no frames in %s\n", argv[2]);
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    int to_program = -1, program_input = -1, slave = -1;
    std::string device;
    if (pty) {
        if (openpty(&to_program, &slave, nullptr, nullptr, nullptr) != 0) return 1;
        device = ttyname(slave);
        program_input = open("/dev/null", O_RDONLY);
    } else {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        to_program = fds[1];
        program_input = fds[0];
    }
    fcntl(to_program, F_SETFD, FD_CLOEXEC);
    if (slave >= 0) fcntl(slave, F_SETFD, FD_CLOEXEC);
    int out[2];
    if (pipe(out) != 0) return 1;
    fcntl(out[0], F_SETFD, FD_CLOEXEC);

    // KIND may carry the kind's options after it, separated by blanks ("rtcm --align").
    std::vector<std::string> args{argv[1], "-o"};
    for (const char* p = argv[3]; *p != '\0';) {
        const char* end = std::strchr(p, ' ');
        if (end == nullptr) end = p + std::strlen(p);
        if (end > p) args.emplace_back(p, end);
        p = *end == ' ' ? end + 1 : end;
    }
    if (pty) {
        args.push_back("-f");
        args.push_back(device);
    }
    std::vector<char*> program_argv;
    for (std::string& a : args) program_argv.push_back(a.data());
    program_argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(program_input, 0);
        dup2(out[1], 1);
        std::signal(SIGPIPE, SIG_DFL);
        execv(program_argv[0], program_argv.data());
        _exit(127);
    }
    close(program_input);
    close(out[1]);

    std::vector<Arrival> arrivals;
    arrivals.reserve(1 << 16);
    std::thread reader([&] {
        char chunk[65536];
        for (;;) {
            const ssize_t n = read(out[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            arrivals.push_back({now_ns(), static_cast<size_t>(n)});
        }
    });

    if (pty) {  // nothing is written before the program has made the device raw
        for (int i = 0; i < 10000; ++i) {
            termios now;
            if (tcgetattr(slave, &now) == 0 && (now.c_lflag & ICANON) == 0) break;
            usleep(1000);
        }
    }
    std::vector<int64_t> written(frames.size());
    const int64_t start = now_ns() + 20000000;
    for (size_t i = 0; i < frames.size(); ++i) {
        sleep_until_ns(start + static_cast<int64_t>(frames[i].send_at * 1e9));
        written[i] = now_ns();
        const uint8_t* bytes = log.data() + frames[i].begin;
        size_t left = frames[i].end - frames[i].begin;
        while (left > 0) {
            const ssize_t n = write(to_program, bytes, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            bytes += n;
            left -= static_cast<size_t>(n);
        }
    }
    usleep(200000);  // the last outputs arrive
    // What comes after this is written because the input ended (a document's closing), not
    // for a frame.
    const int64_t input_ended = now_ns();
    if (pty) {
        kill(pid, SIGTERM);
    } else {
        close(to_program);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    reader.join();
    if (pty) close(to_program);

    // Each arrival belongs to the last frame written before it; a frame's first arrival counts.
    std::vector<double> samples;
    size_t frame = 0;
    size_t last_sampled = SIZE_MAX;
    for (const Arrival& a : arrivals) {
        if (a.at >= input_ended) break;
        while (frame + 1 < frames.size() && written[frame + 1] <= a.at) ++frame;
        if (written[frame] > a.at || frame == last_sampled) continue;
        samples.push_back(static_cast<double>(a.at - written[frame]) / 1000.0);
        last_sampled = frame;
    }
    if (samples.empty()) {
        std::printf("0 - - -\n");
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    std::printf("%zu %.0f %.0f %.0f\n", samples.size(), at(0.5), at(0.99), samples.back());
    return 0;
}
