#include "driver/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "codec/payload_checksum.h"
#include "driver/consumers.h"
#include "driver/input_forms.h"
#include "driver/live_input.h"

namespace skytrawl {

int32_t refill_buffer(RunContext* context) {
    uint8_t* buffer = context->reader.read_buffer;
    if (context->reader.read_end == kReadBufferSize) {
        uint32_t unread = context->reader.read_end - context->reader.read_pos;
        std::memmove(buffer, buffer + context->reader.read_pos, unread);
        context->reader.read_end = unread;
        context->reader.read_pos = 0;
    }
    const int64_t count = read_log_bytes(context, buffer + context->reader.read_end,
                                         kReadBufferSize - context->reader.read_end);
    if (count < 0) return -1;
    if (context->reader.bytes_read < kInputHeadSize) {
        const uint64_t kept = std::min<uint64_t>(kInputHeadSize - context->reader.bytes_read, count);
        std::memcpy(context->reader.input_head + context->reader.bytes_read,
                    buffer + context->reader.read_end, kept);
    }
    context->reader.bytes_read += static_cast<uint64_t>(count);
    context->reader.read_end += static_cast<uint32_t>(count);
    return static_cast<int32_t>(count);
}

namespace {

struct ReaderState {
    RunContext* context;
    bool input_done;  // end of input or a read error: only buffered bytes remain
};

// Makes `wanted` unread bytes available from read_pos; false when the input ends first.
// A refill may move the unread bytes to the front of the buffer.
bool buffer_holds(ReaderState& state, uint32_t wanted) {
    RunContext* context = state.context;
    while (context->reader.read_end - context->reader.read_pos < wanted) {
        if (state.input_done) return false;
        if (refill_buffer(context) <= 0) {
            state.input_done = true;
            return false;
        }
    }
    return true;
}

// Advances read_pos to the next 0xA0 0xA2 and returns true, or passes over everything
// but the last buffered byte (it may be the first half of a split start sequence)
// and returns false. Bytes passed over are counted in `skipped`.
bool find_start_sequence(RunContext* context, uint32_t& skipped) {
    const uint8_t* buffer = context->reader.read_buffer;
    const uint32_t last = context->reader.read_end - 1;
    uint32_t pos = context->reader.read_pos;
    while (pos < last) {
        const void* hit = std::memchr(buffer + pos, 0xA0, last - pos);
        if (hit == nullptr) break;
        pos = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - buffer);
        if (buffer[pos + 1] == 0xA2) {
            skipped += pos - context->reader.read_pos;
            context->reader.read_pos = pos;
            return true;
        }
        ++pos;
    }
    skipped += last - context->reader.read_pos;
    context->reader.read_pos = last;
    return false;
}

}  // namespace

int32_t read_packets(RunContext* context) {
    ReaderState state{context, false};
    uint32_t skipped = 0;
    for (;;) {
        if (!buffer_holds(state, 8)) {
            // What is left can hold no frame.
            context->reader.frame_counts.bytes_skipped +=
                skipped + (context->reader.read_end - context->reader.read_pos);
            return context->reader.read_errno;
        }
        if (!find_start_sequence(context, skipped)) continue;

        // A candidate at read_pos. Each check below that fails passes over its 0xA0
        // alone, so a frame starting inside the rejected span is still found. A frame
        // that cannot complete because the input ended is passed over the same way.
        if (!buffer_holds(state, 6)) {
            ++context->reader.frame_counts.cut_short;
            ++context->reader.read_pos;
            continue;
        }
        const uint8_t* frame = context->reader.read_buffer + context->reader.read_pos;
        const uint32_t length = static_cast<uint32_t>(frame[2]) << 8 | frame[3];
        if (length > kMaxPayloadLength || !buffer_holds(state, length + 8)) {
            ++(length > kMaxPayloadLength ? context->reader.frame_counts.bad_length
                                          : context->reader.frame_counts.cut_short);
            ++context->reader.read_pos;
            continue;
        }
        frame = context->reader.read_buffer + context->reader.read_pos;
        const uint32_t checksum = static_cast<uint32_t>(frame[length + 4]) << 8 | frame[length + 5];
        if (frame[length + 6] != 0xB0 || frame[length + 7] != 0xB3) {
            ++context->reader.frame_counts.bad_end;
            ++context->reader.read_pos;
            continue;
        }
        if (payload_checksum(frame + 4, length) != checksum) {
            ++context->reader.frame_counts.bad_checksum;
            ++context->reader.read_pos;
            continue;
        }

        Packet packet{frame + 4, length, checksum, skipped};
        context->reader.read_pos += length + 8;
        if (context->reader.read_pos == context->reader.read_end)
            context->reader.read_pos = context->reader.read_end = 0;
        context->reader.frame_counts.bytes_skipped += skipped;
        ++context->reader.frames_delivered;
        skipped = 0;
        if (!context->reader.packet_sink(context, packet)) return context->reader.read_errno;
    }
}

}  // namespace skytrawl
