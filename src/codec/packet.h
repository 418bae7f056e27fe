// One framed payload as the reader hands it on.
#pragma once
#include <cstdint>

namespace skytrawl {

struct Packet {
    const uint8_t* payload;  // first payload byte (the MID); valid only while it is handed on
    uint32_t length;         // payload length, 0 to 1022
    uint32_t checksum;       // the frame's checksum bytes as received (big-endian)
    uint32_t skipped;        // bytes passed over by the frame search before this frame
};

// What the reader's frame search passed over in a run, by reason.
struct FrameSearchCounts {
    uint64_t bad_length;    // a length field above the largest payload
    uint64_t bad_end;       // no 0xB0 0xB3 behind the payload
    uint64_t bad_checksum;  // the checksum bytes disagree with the payload
    uint64_t cut_short;     // the input ended inside the candidate
    // Bytes the start-sequence search passed over (`skipped` of every packet and the
    // input's tail); the 0xA0 of a rejected candidate is counted by its reason above.
    uint64_t bytes_skipped;
    // Of a hex-text capture (hex_text set): lines that spell no bytes.
    uint64_t text_lines_skipped;
    bool hex_text;
};

// The bytes of the input in no frame: those the search passed over and the 0xA0 of each
// rejected candidate.
inline uint64_t bytes_outside_frames(const FrameSearchCounts& counts) {
    return counts.bytes_skipped + counts.bad_length + counts.bad_end + counts.bad_checksum + counts.cut_short;
}

}  // namespace skytrawl
