#include "setup/receiver_setup.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/terminal_device.h"
#include "setup/host_commands.h"
#include "setup/traffic_scan.h"

namespace skytrawl {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

constexpr Milliseconds kListen{1500};       // at each speed while looking for the receiver
constexpr Milliseconds kAfterSwitch{3000};  // for the first SiRF frame at the new speed
// For two NMEA sentences after the switch back: a receiver may restart its NMEA output
// and send once a second.
constexpr Milliseconds kNmeaAfterSwitch{5000};
constexpr Milliseconds kAnswer{1000};  // for the acknowledgement of one command
// Between the last byte at one speed and the change to the next: a USB serial adapter
// may still hold bytes in its own buffer when tcdrain returns.
constexpr Milliseconds kBeforeSpeedChange{100};
constexpr int64_t kStopCheck = 100;  // ms between looks at the stop signals
constexpr uint32_t kProbeSpeeds[] = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr uint8_t kAcknowledgement = 11;
constexpr uint8_t kRejection = 12;

// Lives for one set_up_receiver call and refers to the caller's line without copying it. `stopped`
// is never cleared, so a stop seen in one step is still known when the result is chosen.
struct Session {
    const SetupLine& line;
    FILE* report;
    TrafficScanner scanner;
    bool stopped = false;
};

// What one wait is for: a receiver in either protocol, a SiRF frame, the answer to a
// command, or two NMEA sentences.
enum class Want : uint8_t { Traffic, SirfFrame, Answer, Nmea };

// Failed stands for a stop request as well as a line error; failure() tells the two apart by
// Session::stopped.
enum class Waited : uint8_t { FoundNmea, FoundSirf, Acknowledged, Rejected, TimedOut, Failed };

const char* command_name(uint8_t mid) {
    switch (mid) {
    case 128: return "initialize data source";
    case 129: return "switch to NMEA";
    case 134: return "set binary serial port";
    case 166: return "set message rate";
    default: return "command";
    }
}

void say(Session& s, const char* what) {
    std::fprintf(s.report, "skytrawl: %s: %s\n", s.line.name, what);
}

bool stop_requested(Session& s) {
    if (s.line.stop_requested != nullptr && s.line.stop_requested()) s.stopped = true;
    return s.stopped;
}

// Reads a byte at a time (so that nothing after the last answer leaves the line) until
// what is wanted is heard or the time is up.
Waited wait_for(Session& s, Want want, Milliseconds limit, uint8_t command_mid) {
    const auto until = Clock::now() + limit;
    uint32_t sentences = 0;
    for (;;) {
        if (stop_requested(s)) return Waited::Failed;
        const auto left = std::chrono::duration_cast<Milliseconds>(until - Clock::now()).count();
        if (left <= 0) return Waited::TimedOut;
        uint8_t byte;
        // In short slices, so that a stop signal held back outside waits is seen soon.
        const int32_t got = terminal_read_byte_within(
            s.line.fd, &byte, static_cast<int32_t>(left < kStopCheck ? left : kStopCheck));
        if (got < 0) return Waited::Failed;
        if (got == 0) continue;
        for (Heard heard = scan_byte(&s.scanner, byte); heard != Heard::Nothing;
             heard = scan_queued(&s.scanner)) {
            if (heard == Heard::NmeaSentence) {
                // Two whole sentences with right checksums: garbage at a wrong speed
                // does not make those.
                if ((want == Want::Traffic || want == Want::Nmea) && ++sentences == 2)
                    return Waited::FoundNmea;
                continue;
            }
            if (want == Want::Nmea) continue;
            if (want == Want::Traffic) return Waited::FoundSirf;
            if (want == Want::SirfFrame) return Waited::FoundSirf;
            const uint8_t* payload = s.scanner.frame + 4;
            const uint32_t length = s.scanner.frame_length - 8;
            if (length >= 2 && payload[1] == command_mid) {
                if (payload[0] == kAcknowledgement) return Waited::Acknowledged;
                if (payload[0] == kRejection) return Waited::Rejected;
            }
        }
    }
}

bool write_all(Session& s, const void* data, uint32_t length) {
    return terminal_write_all(s.line.fd, data, length);
}

void pause_before_speed_change(Session& s) {
    const auto until = Clock::now() + kBeforeSpeedChange;
    for (;;) {
        const auto left = std::chrono::duration_cast<Milliseconds>(until - Clock::now()).count();
        if (left <= 0 || stop_requested(s)) return;
        pause_milliseconds(static_cast<int32_t>(left < kStopCheck ? left : kStopCheck));
    }
}

// A new speed, and nothing heard at the old one kept.
bool change_speed(Session& s, uint32_t baud) {
    if (!s.line.set_speed(s.line.device, baud)) return false;
    terminal_discard_input(s.line.fd);
    traffic_scanner_reset(&s.scanner);
    return true;
}

// The stop is tested first, since errno means nothing after one. errno is kept across fprintf,
// which may change it, because the caller may read it after LineFailed.
SetupResult failure(Session& s) {
    if (s.stopped) return SetupResult::Stopped;
    const int error = errno;
    std::fprintf(s.report, "skytrawl: %s: %s\n", s.line.name, std::strerror(error));
    errno = error;
    return SetupResult::LineFailed;
}

// Listens at the current speed, then at each standard one; sets `*baud` and `*nmea`.
SetupResult find_receiver(Session& s, uint32_t* baud, bool* nmea) {
    char tried[96] = "";
    uint32_t used = 0;
    auto listen_at = [&](uint32_t speed) -> Waited {
        used += static_cast<uint32_t>(
            std::snprintf(tried + used, sizeof tried - used, "%s%u", used == 0 ? "" : ", ", speed));
        return wait_for(s, Want::Traffic, kListen, 0);
    };
    const bool current_known = s.line.current_baud != 0;
    Waited heard = Waited::TimedOut;
    if (current_known) {
        terminal_discard_input(s.line.fd);
        heard = listen_at(s.line.current_baud);
        *baud = s.line.current_baud;
    }
    for (uint32_t speed : kProbeSpeeds) {
        if (heard != Waited::TimedOut) break;
        if (current_known && speed == s.line.current_baud) continue;
        if (!change_speed(s, speed)) return failure(s);
        heard = listen_at(speed);
        *baud = speed;
    }
    if (heard == Waited::Failed) return failure(s);
    if (heard == Waited::TimedOut) {
        std::fprintf(s.report,
                     "skytrawl: %s: no receiver found: no NMEA or SiRF binary with valid checksums in "
                     "%.1f s at each of %s baud\n",
                     s.line.name, kListen.count() / 1000.0, tried);
        return SetupResult::NoReceiver;
    }
    *nmea = heard == Waited::FoundNmea;
    char line[80];
    std::snprintf(line, sizeof line, "receiver found at %u baud speaking %s", *baud,
                  *nmea ? "NMEA" : "SiRF binary");
    say(s, line);
    return SetupResult::Ready;
}

SetupResult report_rejection(Session& s, uint8_t mid) {
    std::fprintf(s.report, "skytrawl: %s: the receiver rejected MID %u (%s)\n", s.line.name, mid,
                 command_name(mid));
    return SetupResult::Rejected;
}

// Sends a command and waits for its answer, once more when none comes.
SetupResult command(Session& s, const uint8_t* frame, uint32_t length) {
    // The first payload byte, behind two start bytes and two length bytes, is the MID that the
    // answer must name.
    const uint8_t mid = frame[4];
    // Only silence leads to the second attempt; a rejection is final. When just the answer was
    // lost, the receiver gets the same command twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!write_all(s, frame, length)) return failure(s);
        switch (wait_for(s, Want::Answer, kAnswer, mid)) {
        case Waited::Acknowledged: return SetupResult::Ready;
        case Waited::Rejected: return report_rejection(s, mid);
        case Waited::Failed: return failure(s);
        default: break;
        }
    }
    std::fprintf(s.report, "skytrawl: %s: no acknowledgement of MID %u (%s) in %.1f s, twice\n", s.line.name,
                 mid, command_name(mid), kAnswer.count() / 1000.0);
    return SetupResult::Unanswered;
}

// Any valid SiRF frame will do: hearing one proves both the protocol and the speed.
SetupResult wait_for_binary(Session& s, uint32_t baud) {
    const Waited heard = wait_for(s, Want::SirfFrame, kAfterSwitch, 0);
    if (heard == Waited::FoundSirf) {
        char line[64];
        std::snprintf(line, sizeof line, "switched to SiRF binary at %u", baud);
        say(s, line);
        return SetupResult::Ready;
    }
    if (heard == Waited::Failed) return failure(s);
    std::fprintf(s.report, "skytrawl: %s: no SiRF binary frame in %.1f s after the switch to %u baud\n",
                 s.line.name, kAfterSwitch.count() / 1000.0, baud);
    return SetupResult::NoBinary;
}

SetupResult send_port_sentence(Session& s, PortProtocol protocol, uint32_t baud) {
    char sentence[48];
    const uint32_t n = build_set_port_sentence(protocol, baud, sentence, sizeof sentence);
    if (n == 0) errno = EINVAL;  // a speed the sentence cannot carry
    return n != 0 && write_all(s, sentence, n) ? SetupResult::Ready : failure(s);
}

// A binary command that changes the port: its answer comes at the old speed, if at all
// (some receivers change at once); a rejection ends the setup.
SetupResult send_port_command(Session& s, const uint8_t* frame, uint32_t length) {
    if (length == 0) errno = EINVAL;  // a speed the command cannot carry
    if (length == 0 || !write_all(s, frame, length)) return failure(s);
    const uint8_t mid = frame[4];
    const Waited answer = wait_for(s, Want::Answer, kAnswer, mid);
    if (answer == Waited::Rejected) return report_rejection(s, mid);
    return answer == Waited::Failed ? failure(s) : SetupResult::Ready;
}

SetupResult switch_to_binary(Session& s, uint32_t found_baud, bool nmea, uint32_t baud) {
    if (!nmea && found_baud == baud) return SetupResult::Ready;
    uint8_t frame[kCommandFrameCapacity];
    const SetupResult sent =
        nmea ? send_port_sentence(s, PortProtocol::SirfBinary, baud)
             : send_port_command(s, frame, build_binary_port_frame(baud, frame, sizeof frame));
    if (sent != SetupResult::Ready) return sent;
    pause_before_speed_change(s);
    if (!change_speed(s, baud)) return failure(s);
    return wait_for_binary(s, baud);
}

SetupResult set_rates(Session& s, const SetupRequest& request) {
    if (request.message_count == 0) return SetupResult::Ready;
    char line[160] = "once a second: MID";
    size_t used = std::strlen(line);
    for (uint32_t i = 0; i < request.message_count; ++i) {
        uint8_t frame[kCommandFrameCapacity];
        const uint32_t n = build_message_rate_frame(request.messages[i], 1, frame, sizeof frame);
        // The first command that fails ends the loop; rates already accepted stay set in the
        // receiver.
        const SetupResult result = command(s, frame, n);
        if (result != SetupResult::Ready) return result;
        used += static_cast<size_t>(
            std::snprintf(line + used, sizeof line - used, "%s %u", i == 0 ? "" : ",", request.messages[i]));
        // snprintf returns the uncut length. Holding `used` at 159 keeps the remaining size at 1
        // or more, so a long list is cut in the report while its commands are still sent. 28
        // three-digit MIDs reach 157 characters; the 29th is cut.
        if (used >= sizeof line) used = sizeof line - 1;
    }
    say(s, line);
    return SetupResult::Ready;
}

// `rates_set`: MID 129 set the sentences and rates, which the line then names.
SetupResult wait_for_nmea(Session& s, uint32_t baud, bool rates_set) {
    const Waited heard = wait_for(s, Want::Nmea, kNmeaAfterSwitch, 0);
    if (heard == Waited::Failed) return failure(s);
    if (heard != Waited::FoundNmea) {
        std::fprintf(s.report, "skytrawl: %s: no NMEA sentence in %.1f s after the switch to %u baud\n",
                     s.line.name, kNmeaAfterSwitch.count() / 1000.0, baud);
        return SetupResult::NoNmea;
    }
    char rates[96] = "";
    if (rates_set) describe_nmea_rates(rates, sizeof rates);
    char line[160];
    std::snprintf(line, sizeof line, "switched to NMEA at %u baud%s%s", baud, rates_set ? ": " : "", rates);
    say(s, line);
    return SetupResult::Ready;
}

SetupResult switch_to_nmea(Session& s, uint32_t found_baud, bool nmea, uint32_t baud) {
    if (nmea && found_baud == baud) {
        char line[64];
        std::snprintf(line, sizeof line, "already NMEA at %u baud", baud);
        say(s, line);
        return SetupResult::Ready;
    }
    uint8_t frame[kCommandFrameCapacity];
    const SetupResult sent =
        nmea ? send_port_sentence(s, PortProtocol::Nmea, baud)
             : send_port_command(s, frame, build_switch_to_nmea_frame(baud, frame, sizeof frame));
    if (sent != SetupResult::Ready) return sent;
    pause_before_speed_change(s);
    if (!change_speed(s, baud)) return failure(s);
    return wait_for_nmea(s, baud, !nmea);
}

}  // namespace

SetupResult return_receiver_to_nmea(const SetupLine& line, uint32_t baud, FILE* report) {
    Session s{line, report, {}};
    traffic_scanner_reset(&s.scanner);
    uint32_t found_baud = 0;
    bool nmea = false;
    const SetupResult found = find_receiver(s, &found_baud, &nmea);
    return found == SetupResult::Ready ? switch_to_nmea(s, found_baud, nmea, baud) : found;
}

SetupResult set_up_receiver(const SetupLine& line, const SetupRequest& request, FILE* report,
                            uint8_t* leftover, uint32_t* leftover_length) {
    *leftover_length = 0;
    Session s{line, report, {}};
    traffic_scanner_reset(&s.scanner);
    uint32_t found_baud = 0;
    bool nmea = false;
    SetupResult result = find_receiver(s, &found_baud, &nmea);
    if (result == SetupResult::Ready) result = switch_to_binary(s, found_baud, nmea, request.baud);
    if (result == SetupResult::Ready) result = set_rates(s, request);
    if (result == SetupResult::Ready) {
        uint8_t frame[kCommandFrameCapacity];
        const uint32_t n = build_raw_data_on_frame(frame, sizeof frame);
        result = command(s, frame, n);
        if (result == SetupResult::Ready) say(s, "raw measurements on (MID 7, 8, 28)");
    }
    if (result == SetupResult::Ready) {
        // `rest` points into the scanner, which ends with this function, so the bytes are copied.
        // The acknowledgement itself is not among them. `leftover` needs room for
        // kSetupLeftoverCapacity bytes; after a failure its length stays 0.
        const uint8_t* rest = nullptr;
        const uint32_t n = scanner_queued_bytes(&s.scanner, &rest);
        std::memcpy(leftover, rest, n);
        *leftover_length = n;
    }
    return result;
}

}  // namespace skytrawl
