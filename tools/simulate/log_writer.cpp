/*
 * Writes payloads as framed messages and, when fault_every is nonzero, puts damage between or into
 * them to exercise a reader. write_frame first lets inject_fault act, then builds the frame in
 * last_frame, which finish_log needs for its cut-off copy at the end. Write errors collect in
 * `failed`, so a caller can check once after finish_log.
 */
#include "simulate/log_writer.h"

#include <cstring>

namespace sim {

namespace {

void put(LogWriter* w, const uint8_t* data, size_t n) {
    if (n == 0) return;
    if (std::fwrite(data, 1, n, w->out) != n) w->failed = true;
    // Counts the bytes requested, even when the write fell short.
    w->bytes += n;
}

// Random bytes that never contain 0xA0, so no start sequence can form in them or
// across their ends.
void fill_garbage(LogWriter* w, uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = static_cast<uint8_t>(next_u64(&w->random));
        data[i] = b == 0xA0 ? 0x5A : b;
    }
}

void inject_fault(LogWriter* w) {
    uint8_t junk[64];
    switch (static_cast<FaultKind>(w->next_fault)) {
    case FaultKind::Garbage: {
        const size_t n = 1 + next_u64(&w->random) % 40;
        fill_garbage(w, junk, n);
        put(w, junk, n);
        break;
    }
    case FaultKind::FalseStart: {
        // A start sequence and a short length, but no end sequence where the length
        // says: the reader rejects it and resumes one byte later.
        const size_t length = next_u64(&w->random) % 40;
        junk[0] = 0xA0;
        junk[1] = 0xA2;
        junk[2] = 0;
        junk[3] = static_cast<uint8_t>(length);
        fill_garbage(w, junk + 4, length + 4);
        // Breaks a chance end sequence.
        if (junk[4 + length + 2] == 0xB0) junk[4 + length + 2] = 0x0B;
        put(w, junk, length + 8);
        break;
    }
    // Takes effect in the same write_frame call, which computes its checksum after this.
    case FaultKind::WrongChecksum: w->spoil_next_checksum = true; break;
    case FaultKind::OverlongLength: {
        // The high byte 04 announces a payload of 1024 to 1279 bytes that does not follow.
        const uint8_t header[4] = {0xA0, 0xA2, 0x04, static_cast<uint8_t>(next_u64(&w->random))};
        put(w, header, sizeof header);
        break;
    }
    case FaultKind::Count: break;
    }
    // The kinds take turns in a fixed order.
    w->next_fault = (w->next_fault + 1) % static_cast<uint32_t>(FaultKind::Count);
    ++w->faults;
}

}  // namespace

uint16_t sirf_checksum(const uint8_t* payload, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum += payload[i];
    return static_cast<uint16_t>(sum & 0x7FFF);
}

void write_frame(LogWriter* w, const Payload& payload) {
    // With fault_every at 3, faults come before the third, sixth and ninth frame.
    if (w->fault_every != 0 && ++w->frames_since_fault >= w->fault_every) {
        w->frames_since_fault = 0;
        inject_fault(w);
    }
    uint8_t* f = w->last_frame;
    const size_t n = payload.length;
    uint16_t checksum = sirf_checksum(payload.bytes, n);
    if (w->spoil_next_checksum) {
        // Flipping fixed bits guarantees a different value, still within 15 bits.
        checksum ^= 0x1234;
        w->spoil_next_checksum = false;
    }
    f[0] = 0xA0;
    f[1] = 0xA2;
    f[2] = static_cast<uint8_t>(n >> 8);
    f[3] = static_cast<uint8_t>(n);
    // The payload plus 8 bytes must fit in last_frame.
    std::memcpy(f + 4, payload.bytes, n);
    f[4 + n] = static_cast<uint8_t>(checksum >> 8);
    f[5 + n] = static_cast<uint8_t>(checksum);
    f[6 + n] = 0xB0;
    f[7 + n] = 0xB3;
    w->last_frame_length = n + 8;
    put(w, f, n + 8);
    ++w->frames;
}

void finish_log(LogWriter* w) {
    // Skipped when no frame was written or the last one had an empty payload.
    if (w->fault_every != 0 && w->last_frame_length > 8) {
        put(w, w->last_frame, w->last_frame_length / 2);
        ++w->faults;
    }
    // Brings out errors of buffered writes; the stream stays open for its owner.
    if (std::fflush(w->out) != 0) w->failed = true;
}

}  // namespace sim
