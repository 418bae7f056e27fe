// Recognises what a receiver sends, a byte at a time: NMEA sentences whose checksum is
// right and SiRF binary frames whose checksum is right. Anything else (garbage at a
// wrong line speed, cut or damaged sentences and frames) is passed over. A SiRF
// candidate that fails is searched again from one byte after its 0xA0, so that a frame
// inside it is still found; the bytes of that search wait in a queue.
#pragma once
#include <cstdint>

namespace skytrawl {

enum class Heard : uint8_t { Nothing, NmeaSentence, SirfFrame };

constexpr uint32_t kScannerFrameCapacity = 1024 + 8;

struct TrafficScanner {
    uint8_t frame[kScannerFrameCapacity];  // a SiRF candidate from its 0xA0
    uint32_t frame_length;                 // bytes of the candidate so far; 0: none
    bool frame_complete;                   // frame holds a whole frame, handed out
    uint8_t previous;                      // the byte before, for the start sequence
    char sentence[128];                    // an NMEA candidate from its '$'
    uint32_t sentence_length;
    uint8_t queue[2 * kScannerFrameCapacity];  // bytes still to be scanned, in order
    uint32_t queue_begin;
    uint32_t queue_end;
};

void traffic_scanner_reset(TrafficScanner* scanner);

// Takes one byte (after any still queued) and scans until something is recognised or
// nothing is left. After Heard::SirfFrame the payload is scanner->frame + 4,
// scanner->frame_length - 8 bytes, until the next call.
Heard scan_byte(TrafficScanner* scanner, uint8_t byte);

// Scans what is still queued, up to the next frame recognised.
Heard scan_queued(TrafficScanner* scanner);

// Bytes received but not yet scanned (they follow the last thing recognised).
uint32_t scanner_queued_bytes(const TrafficScanner* scanner, const uint8_t** bytes);

}  // namespace skytrawl
