// The dump output kind: one text line per decoded message.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/message_key.h"
#include "codec/packet.h"

// Options word of the dump kind, set by the driver before the run (0 or 0xA0000000).
extern uint32_t dump_options;

// The dump kind's run state; a handler given none counts nothing.
struct DumpContext {
    uint64_t lines_written = 0;
};

int32_t dump_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome dump_finish(void* context);

// Formats the line of one decoded record into `output`; `capacity` is in/out
// (in: the buffer's size; out: the length of the text written).
uint32_t format_dump_line(MessageKey key, const void* record, int32_t record_length, char* output,
                          uint32_t* capacity);
