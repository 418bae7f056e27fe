// Frames payloads into the SiRF binary stream (0xA0 0xA2, length, payload, checksum,
// 0xB0 0xB3) and, on request, damages the stream between frames the way real logs are
// damaged: garbage bytes, a false start sequence, a wrong checksum, an impossible
// length, and a last frame cut short.
#pragma once
#include <cstdint>
#include <cstdio>

#include "simulate/random.h"
#include "simulate/sirf_payload.h"

namespace sim {

enum class FaultKind : uint32_t { Garbage, FalseStart, WrongChecksum, OverlongLength, Count };

struct LogWriter {
    FILE* out = nullptr;
    uint32_t fault_every = 0;  // a fault after every this many frames; 0: a clean log
    uint32_t frames_since_fault = 0;
    uint32_t next_fault = 0;  // FaultKind to inject next
    bool spoil_next_checksum = false;
    Random random{1};
    uint8_t last_frame[kMaxPayload + 8] = {};
    size_t last_frame_length = 0;
    uint64_t frames = 0;
    uint64_t faults = 0;
    uint64_t bytes = 0;
    bool failed = false;  // a write came up short
};

// The receiver's checksum: the payload bytes summed, kept to 15 bits.
uint16_t sirf_checksum(const uint8_t* payload, size_t length);

void write_frame(LogWriter* w, const Payload& payload);
// Ends the log; with faults enabled, a truncated copy of the last frame follows.
void finish_log(LogWriter* w);

}  // namespace sim
