/*
 * Finds NMEA sentences and SiRF frames in a byte stream whose protocol is not known. Each byte
 * from scan_byte goes once to the sentence search and then through a queue to the frame search.
 * When a frame candidate fails, its bytes return to the queue, so a real frame hidden inside it is
 * still found. After scan_byte reports something, scan_queued is called until it returns Nothing.
 */
#include "setup/traffic_scan.h"

#include <cstring>

#include "codec/payload_checksum.h"
#include "setup/sirf_frame.h"

namespace skytrawl {

namespace {

constexpr uint32_t kLongestPayload = 1016;

// Lower-case digits are refused, so a checksum written with them makes the sentence invalid.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "$BODY*HH\r\n" with HH the exclusive or of the body's characters.
bool sentence_is_valid(const char* s, uint32_t n) {
    // The length test comes first because the others index back from the end; 8 bytes leave a body
    // of two characters.
    if (n < 8 || s[n - 2] != '\r' || s[n - 1] != '\n' || s[n - 5] != '*') return false;
    uint8_t sum = 0;
    for (uint32_t i = 1; i < n - 5; ++i) {
        if (s[i] < 0x20 || s[i] > 0x7E) return false;
        sum ^= static_cast<uint8_t>(s[i]);
    }
    const int high = hex_digit(s[n - 4]), low = hex_digit(s[n - 3]);
    return high >= 0 && low >= 0 && (high << 4 | low) == sum;
}

Heard scan_sentence(TrafficScanner* s, uint8_t byte) {
    // A "$" starts afresh at any point, so a sentence cut short does not spoil the next.
    if (byte == '$') {
        s->sentence[0] = '$';
        s->sentence_length = 1;
        return Heard::Nothing;
    }
    if (s->sentence_length == 0) return Heard::Nothing;
    // No line end within the buffer: drop it and wait for the next "$".
    if (s->sentence_length == sizeof s->sentence) {
        s->sentence_length = 0;
        return Heard::Nothing;
    }
    s->sentence[s->sentence_length++] = static_cast<char>(byte);
    if (byte != '\n') return Heard::Nothing;
    const bool valid = sentence_is_valid(s->sentence, s->sentence_length);
    s->sentence_length = 0;
    return valid ? Heard::NmeaSentence : Heard::Nothing;
}

enum class FrameStep : uint8_t { More, Complete, Failed };

FrameStep step_frame(TrafficScanner* s, uint8_t byte) {
    // `previous` carries the last byte between calls, as the start pair arrives one byte at a
    // time.
    if (s->frame_length == 0) {
        if (s->previous == 0xA0 && byte == 0xA2) {
            s->frame[0] = 0xA0;
            s->frame[1] = 0xA2;
            s->frame_length = 2;
        }
        s->previous = byte;
        return FrameStep::More;
    }
    s->frame[s->frame_length++] = byte;
    s->previous = byte;
    if (s->frame_length < 4) return FrameStep::More;
    const uint32_t length = static_cast<uint32_t>(s->frame[2]) << 8 | s->frame[3];
    // Refusing a bad length after 4 bytes also bounds the candidate to 1016 + 8 = 1024 bytes.
    if (length == 0 || length > kLongestPayload) return FrameStep::Failed;
    if (s->frame_length < length + kFrameOverhead) return FrameStep::More;
    const uint8_t* f = s->frame;
    const uint32_t checksum = static_cast<uint32_t>(f[length + 4]) << 8 | f[length + 5];
    if (f[length + 6] != 0xB0 || f[length + 7] != 0xB3 || checksum != payload_checksum(f + 4, length))
        return FrameStep::Failed;
    return FrameStep::Complete;
}

// The failed candidate's bytes after its 0xA0 go back to the front of the queue.
void requeue_failed_candidate(TrafficScanner* s) {
    // A0 A2 00 00 fails on its zero length and returns A2 00 00. Unread bytes are moved up first,
    // since the copy would overwrite them. Each failure drops one byte, so the search ends.
    const uint32_t n = s->frame_length - 1;
    const uint32_t queued = s->queue_end - s->queue_begin;
    std::memmove(s->queue + n, s->queue + s->queue_begin, queued);
    std::memcpy(s->queue, s->frame + 1, n);
    s->queue_begin = 0;
    s->queue_end = n + queued;
    s->frame_length = 0;
    s->previous = 0;
}

}  // namespace

void traffic_scanner_reset(TrafficScanner* scanner) {
    scanner->frame_length = 0;
    scanner->frame_complete = false;
    scanner->previous = 0;
    scanner->sentence_length = 0;
    scanner->queue_begin = scanner->queue_end = 0;
}

Heard scan_queued(TrafficScanner* s) {
    // A reported frame stays readable in `frame` until this next call clears it.
    if (s->frame_complete) {
        s->frame_complete = false;
        s->frame_length = 0;
        s->previous = 0;
    }
    while (s->queue_begin < s->queue_end) {
        const uint8_t byte = s->queue[s->queue_begin++];
        const FrameStep step = step_frame(s, byte);
        if (step == FrameStep::Complete) {
            s->frame_complete = true;
            return Heard::SirfFrame;
        }
        if (step == FrameStep::Failed) requeue_failed_candidate(s);
    }
    s->queue_begin = s->queue_end = 0;
    return Heard::Nothing;
}

Heard scan_byte(TrafficScanner* s, uint8_t byte) {
    if (s->queue_end == sizeof s->queue) {
        // Cannot happen: the queue holds at most one candidate and the byte after it.
        traffic_scanner_reset(s);
    }
    // Sentences are searched once, in the order the bytes came; only frame candidates
    // are searched again.
    const Heard sentence = scan_sentence(s, byte);
    s->queue[s->queue_end++] = byte;
    const Heard frame = scan_queued(s);
    // When one byte completes both, the frame is reported and the sentence is not.
    return frame != Heard::Nothing ? frame : sentence;
}

// The pointer leads into the scanner, so use the bytes before scanning or resetting again.
uint32_t scanner_queued_bytes(const TrafficScanner* s, const uint8_t** bytes) {
    *bytes = s->queue + s->queue_begin;
    return s->queue_end - s->queue_begin;
}

}  // namespace skytrawl
