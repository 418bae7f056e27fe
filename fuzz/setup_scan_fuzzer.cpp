// The scanner of a receiver's answers during setup (setup/traffic_scan.h), a byte at a
// time as the setup reads them. Every frame it hands out must be a whole SiRF frame with
// a right checksum, it must hand out exactly the frames a plain search finds (the
// leftmost whole frame, then on after it; a failed candidate searched again from one
// byte after its 0xA0) once a line that goes on has closed the last candidate, and it
// may keep no more bytes than the setup can take over.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codec/payload_checksum.h"
#include "setup/receiver_setup.h"
#include "setup/traffic_scan.h"

using namespace skytrawl;

namespace {

constexpr uint32_t kLongestPayload = 1016;

[[noreturn]] void finding(const char* fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

// The length of the whole frame at `at`, or 0. (A frame's payload holds at least its MID:
// an empty one is no answer of a receiver.)
size_t frame_at(const uint8_t* data, size_t size, size_t at) {
    if (size - at < 8 || data[at] != 0xA0 || data[at + 1] != 0xA2) return 0;
    const uint32_t length = static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
    if (length == 0 || length > kLongestPayload || size - at < length + 8) return 0;
    const uint8_t* tail = data + at + 4 + length;
    if (tail[2] != 0xB0 || tail[3] != 0xB3) return 0;
    if (payload_checksum(data + at + 4, length) != (static_cast<uint32_t>(tail[0]) << 8 | tail[1])) return 0;
    return length + 8;
}

// The frames of the plain search, as offsets of their first byte.
std::vector<size_t> frames_found(const uint8_t* data, size_t size) {
    std::vector<size_t> found;
    for (size_t at = 0; at + 1 < size;) {
        const size_t length = frame_at(data, size, at);
        if (length == 0) {
            ++at;
            continue;
        }
        found.push_back(at);
        at += length;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TrafficScanner scanner;
    traffic_scanner_reset(&scanner);
    const std::vector<size_t> expected = frames_found(data, size);
    size_t heard_frames = 0;
    // Then bytes that start no frame, as a line does that goes on: a candidate the input
    // left open fails, and the frames inside it are found.
    for (size_t i = 0; i < size + kScannerFrameCapacity; ++i) {
        const uint8_t byte = i < size ? data[i] : 0;
        for (Heard heard = scan_byte(&scanner, byte); heard != Heard::Nothing;
             heard = scan_queued(&scanner)) {
            if (heard != Heard::SirfFrame) continue;
            const uint8_t* frame = scanner.frame;
            const uint32_t length = static_cast<uint32_t>(frame[2]) << 8 | frame[3];
            if (scanner.frame_length != length + 8 || frame_at(frame, scanner.frame_length, 0) != length + 8)
                finding("a frame handed out that is no whole frame");
            if (heard_frames >= expected.size() ||
                frame_at(data, size, expected[heard_frames]) != length + 8 ||
                std::memcmp(data + expected[heard_frames], frame, length + 8) != 0)
                finding("a frame handed out that the plain search does not find there");
            ++heard_frames;
        }
    }
    if (heard_frames != expected.size()) finding("a whole frame the scanner passed over");
    const uint8_t* rest = nullptr;
    if (scanner_queued_bytes(&scanner, &rest) > kSetupLeftoverCapacity)
        finding("more bytes kept than the setup takes over");
    return 0;
}
