#include "simulate/live_receiver.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "simulate/log_writer.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// A command is answered this long after it arrived; one arriving before that is lost,
// as real receivers lose commands sent too close together.
constexpr auto kCommandProcessing = std::chrono::milliseconds(100);
constexpr auto kTick = std::chrono::milliseconds(10);
// send_log stops once it has queued this much in a pass, about 51,200 bytes a second when passes
// last the full 10 ms. Frames are never split, so a pass may go somewhat over.
constexpr size_t kBytesPerTick = 512;

// Messages with these numbers need raw_on as well as a nonzero rate before send_log lets them out.
bool is_raw_track_mid(uint8_t mid) {
    return mid == 7 || mid == 8 || mid == 17 || mid == 28 || mid == 29 || mid == 30 || mid == 31;
}

// Returns 0 for an unlisted speed or a failed query. That matches no nonzero receiver speed, so
// send then produces garbage and hear drops its input.
uint32_t line_baud(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return 0;
    switch (cfgetospeed(&t)) {
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B921600: return 921600;
    default: return 0;
    }
}

struct Frame {
    size_t offset;
    size_t length;  // whole frame
    uint8_t mid;
};

// Walks the log by the length fields and stops at the first place that has no start sequence or
// whose frame would run past the end; nothing behind that point is played. The 8 bytes around a
// payload are start, length, checksum and end, two each.
std::vector<Frame> index_frames(const std::string& log) {
    std::vector<Frame> frames;
    size_t pos = 0;
    while (pos + 8 <= log.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(log.data()) + pos;
        const size_t n = static_cast<size_t>(p[2]) << 8 | p[3];
        if (p[0] != 0xA0 || p[1] != 0xA2 || pos + n + 8 > log.size()) break;
        frames.push_back({pos, n + 8, n > 0 ? p[4] : uint8_t{0}});
        pos += n + 8;
    }
    return frames;
}

enum class Pending : uint8_t { None, SwitchSentence, BinaryCommand };

// Keeps a reference to the log, and the frames are offsets into it, so the log must outlive this
// struct and stay unchanged.
struct Receiver {
    int fd;
    const std::string& log;
    std::vector<Frame> frames;
    LiveReceiverSettings settings;
    FILE* record;
    LiveReceiverReport* report;

    bool nmea = true;
    uint32_t baud = 4800;
    bool raw_on = false;
    bool restarted = false;  // after a MID 128: the log once from its start, then quiet
    size_t next_frame = 0;
    // Indexed by message number; only zero or nonzero matters, as send_log does not thin messages
    // out by the value.
    uint8_t rates[256];
    Clock::time_point next_sentence{};

    std::string out;    // waiting to be written
    std::string input;  // heard, not yet taken apart
    Pending pending = Pending::None;
    std::string pending_command;  // the sentence or payload being processed
    Clock::time_point answer_at{};
    // A fixed seed makes the garbage the same in every run.
    uint32_t garbage_seed = 12345;
    bool lost_one = false;  // the first copy of settings.lost_mid went unheard
};

uint8_t garbage_byte(Receiver& r) {
    r.garbage_seed = r.garbage_seed * 1103515245u + 12345u;
    const uint8_t b = static_cast<uint8_t>(r.garbage_seed >> 16);
    // Neither start character is let through, so the host cannot find the beginning of a frame or
    // a sentence in the garbage.
    return b == 0xA0 || b == '$' ? 0x55 : b;
}

void send(Receiver& r, const std::string& bytes) {
    // The speed is compared when bytes are queued, not when they are written. Garbage replaces the
    // message byte for byte and is neither counted nor recorded.
    if (line_baud(r.fd) != r.baud) {
        for (size_t i = 0; i < bytes.size(); ++i) r.out.push_back(static_cast<char>(garbage_byte(r)));
        return;
    }
    r.out += bytes;
    if (r.restarted) {
        r.report->bytes_after_restart += bytes.size();
        if (r.record != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), r.record);
    }
}

// For the payload 0B 80, which acknowledges MID 128, the sum is 8B and the frame is A0 A2 00 02 0B
// 80 00 8B B0 B3.
std::string frame_of(const uint8_t* payload, size_t n) {
    std::string f;
    const uint16_t sum = sirf_checksum(payload, n);
    f += static_cast<char>(0xA0);
    f += static_cast<char>(0xA2);
    f += static_cast<char>(n >> 8);
    f += static_cast<char>(n & 0xFF);
    f.append(reinterpret_cast<const char*>(payload), n);
    f += static_cast<char>(sum >> 8);
    f += static_cast<char>(sum & 0xFF);
    f += static_cast<char>(0xB0);
    f += static_cast<char>(0xB3);
    return f;
}

std::string nmea_sentence(const std::string& body) {
    uint8_t sum = 0;
    // The checksum covers the characters between the dollar sign and the asterisk, neither
    // included.
    for (char c : body) sum ^= static_cast<uint8_t>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

void send_nmea_second(Receiver& r) {
    send(r, nmea_sentence("GPGGA,120000.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,48.0,M,,"));
    send(r, nmea_sentence("GPRMC,120000.00,A,5000.0000,N,01000.0000,E,0.0,0.0,241226,,,A"));
}

// Sends the next frames of the log that the receiver's message settings let out.
void send_log(Receiver& r) {
    size_t sent = 0;
    while (sent < kBytesPerTick) {
        if (r.next_frame == r.frames.size()) {
            if (r.restarted) return;  // the log once after a restart, then quiet
            r.next_frame = 0;
        }
        // The index advances before the filters, so a withheld frame is used up; it adds nothing
        // to `sent`, and the loop goes on to the next one.
        const Frame& f = r.frames[r.next_frame++];
        if (is_raw_track_mid(f.mid) && !r.raw_on) continue;
        if (r.rates[f.mid] == 0) continue;
        send(r, r.log.substr(f.offset, f.length));
        sent += f.length;
    }
}

// True once the last frame has been taken from the log, though its bytes may still wait in `out`;
// the caller checks that as well.
bool log_finished(const Receiver& r) {
    return r.restarted && r.next_frame == r.frames.size();
}

// "$PSRF100,PROTOCOL,BAUD,8,1,0*CS": protocol 0 is SiRF binary, 1 NMEA.
bool parse_switch_sentence(const std::string& s, uint32_t* baud, bool* nmea) {
    const size_t star = s.find('*');
    if (s.size() < 4 || s[0] != '$' || star == std::string::npos || star + 3 > s.size()) return false;
    uint8_t sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<uint8_t>(s[i]);
    unsigned given = 0;
    if (std::sscanf(s.c_str() + star + 1, "%2X", &given) != 1 || given != sum) return false;
    unsigned protocol = 0, speed = 0, data = 0, stop = 0, parity = 0;
    if (std::sscanf(s.c_str(), "$PSRF100,%u,%u,%u,%u,%u*", &protocol, &speed, &data, &stop, &parity) != 5)
        return false;
    if (protocol > 1 || data != 8 || stop != 1 || parity != 0) return false;
    *baud = speed;
    *nmea = protocol == 1;
    return true;
}

void take_command(Receiver& r, Pending kind, const std::string& command) {
    // There is a single slot. A second command is counted and dropped without delaying the first
    // one's answer.
    if (r.pending != Pending::None) {
        ++r.report->commands_ignored;
        return;
    }
    r.pending = kind;
    r.pending_command = command;
    r.answer_at = Clock::now() + kCommandProcessing;
}

// Takes complete sentences or frames out of what was heard.
void parse_input(Receiver& r) {
    for (;;) {
        if (r.nmea) {
            const size_t start = r.input.find('$');
            if (start == std::string::npos) {
                r.input.clear();
                return;
            }
            const size_t end = r.input.find("\r\n", start);
            if (end == std::string::npos) {
                r.input.erase(0, start);
                return;
            }
            const std::string sentence = r.input.substr(start, end - start);
            r.input.erase(0, end + 2);
            uint32_t baud = 0;
            bool nmea = false;
            if (parse_switch_sentence(sentence, &baud, &nmea))
                take_command(r, Pending::SwitchSentence, sentence);
            continue;
        }
        const size_t start = r.input.find("\xA0\xA2");
        if (start == std::string::npos) {
            if (r.input.size() > 1) r.input.erase(0, r.input.size() - 1);
            return;
        }
        r.input.erase(0, start);
        if (r.input.size() < 4) return;
        const auto* p = reinterpret_cast<const uint8_t*>(r.input.data());
        const size_t n = static_cast<size_t>(p[2]) << 8 | p[3];
        if (n > 1016) {
            r.input.erase(0, 1);
            continue;
        }
        if (r.input.size() < n + 8) return;
        const uint16_t sum = static_cast<uint16_t>(p[4 + n] << 8 | p[5 + n]);
        if (n == 0 || p[6 + n] != 0xB0 || p[7 + n] != 0xB3 || sirf_checksum(p + 4, n) != sum) {
            r.input.erase(0, 1);
            continue;
        }
        const std::string payload = r.input.substr(4, n);
        r.input.erase(0, n + 8);
        if (!r.lost_one && static_cast<uint8_t>(payload[0]) == r.settings.lost_mid) {
            r.lost_one = true;  // as a command lost on a noisy line
            continue;
        }
        take_command(r, Pending::BinaryCommand, payload);
    }
}

// Reads the most significant byte first; the caller must make sure that four bytes exist from `at`
// on.
uint32_t u32_at(const std::string& s, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data()) + at;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void answer(Receiver& r, uint8_t answer_mid, uint8_t command_mid) {
    const uint8_t payload[2] = {answer_mid, command_mid};
    send(r, frame_of(payload, sizeof payload));
}

void carry_out_binary_command(Receiver& r, const std::string& c) {
    const uint8_t mid = static_cast<uint8_t>(c[0]);
    if (mid == r.settings.rejected_mid) {
        answer(r, 12, mid);
        return;
    }
    ++r.report->commands_acknowledged;
    answer(r, 11, mid);
    if (mid == 166 && c.size() == 8 && c[1] == 0) {
        r.rates[static_cast<uint8_t>(c[2])] = static_cast<uint8_t>(c[3]);
    } else if (mid == 134 && c.size() == 9) {
        r.baud = u32_at(c, 1);  // the acknowledgement went out at the old speed
    } else if (mid == 129 && c.size() == 24) {
        r.nmea = true;  // at once, at the speed of its last two bytes
        r.baud = static_cast<uint32_t>(static_cast<uint8_t>(c[22])) << 8 | static_cast<uint8_t>(c[23]);
        r.input.clear();
    } else if (mid == 128 && c.size() == 25) {
        if (static_cast<uint8_t>(c[24]) & 0x10) r.raw_on = true;
        r.restarted = true;  // the receiver starts over: its log from the first frame
        r.next_frame = 0;
        r.report->bytes_after_restart = 0;
        if (r.record != nullptr) {
            std::fflush(r.record);
            if (ftruncate(fileno(r.record), 0) == 0) std::rewind(r.record);
        }
    }
}

void carry_out_pending(Receiver& r) {
    const Pending kind = r.pending;
    r.pending = Pending::None;
    if (kind == Pending::SwitchSentence) {
        uint32_t baud = 0;
        bool nmea = false;
        if (parse_switch_sentence(r.pending_command, &baud, &nmea)) {
            r.nmea = nmea;
            r.baud = baud;
            r.input.clear();
        }
    } else if (kind == Pending::BinaryCommand) {
        carry_out_binary_command(r, r.pending_command);
    }
}

void write_out(Receiver& r) {
    while (!r.out.empty()) {
        const ssize_t n = write(r.fd, r.out.data(), r.out.size());
        if (n <= 0) return;  // full, or nobody has the other side open: later
        // A write may accept only part of the data; the remainder keeps its place for the next
        // pass.
        r.out.erase(0, static_cast<size_t>(n));
    }
}

void hear(Receiver& r) {
    char buffer[512];
    for (;;) {
        const ssize_t n = read(r.fd, buffer, sizeof buffer);
        if (n <= 0) return;
        // At another speed than the receiver's own, every byte is a framing error.
        if (line_baud(r.fd) == r.baud) r.input.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

// The report must not be null, since send and the command handlers update it unchecked. `stop` is
// looked at once per pass, so an idle loop ends within about 10 ms of its being set.
void serve_live_receiver(int master_fd, const std::string& log, const LiveReceiverSettings& settings,
                         FILE* record, const volatile int* stop, LiveReceiverReport* report) {
    Receiver r{master_fd, log, index_frames(log), settings, record, report};
    r.nmea = settings.starts_in_nmea;
    r.baud = settings.start_baud;
    // All messages start enabled; the raw ones are still held back by raw_on.
    std::memset(r.rates, 1, sizeof r.rates);
    bool announced = false;
    while (*stop == 0) {
        pollfd p{master_fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(kTick.count()));
        if (p.revents & POLLIN) hear(r);
        if (settings.silent) {
            // Input is still read and thrown away, so the host's writes do not pile up in the
            // terminal.
            r.input.clear();
            continue;
        }
        parse_input(r);
        const auto now = Clock::now();
        // A command taken in this same pass is not due yet, as its answer time lies 100 ms ahead.
        if (r.pending != Pending::None && now >= r.answer_at) carry_out_pending(r);
        // Stops queuing while the host is not reading; otherwise `out` would grow without bound
        // and answers would wait behind ever more old data.
        if (r.out.size() < 4096) {
            if (r.nmea) {
                if (now >= r.next_sentence) {
                    send_nmea_second(r);
                    r.next_sentence = now + std::chrono::milliseconds(100);
                }
            } else {
                send_log(r);
            }
        }
        write_out(r);
        // Waits until the terminal has accepted the final byte, and reports just once even if the
        // host restarts the receiver again.
        if (!announced && log_finished(r) && r.out.empty()) {
            if (record != nullptr) std::fflush(record);
            std::printf("log sent: %llu bytes\n",
                        static_cast<unsigned long long>(report->bytes_after_restart));
            std::fflush(stdout);
            announced = true;
        }
    }
}

}  // namespace sim
