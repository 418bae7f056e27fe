// The dump output kind: one text line per decoded message.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "codec/message_key.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// Every key is used. The kind keeps no state.
inline constexpr KeySet kDumpKeys = kEveryKey;

// The dump kind's run state; a handler given none counts nothing.
struct DumpContext {
    uint64_t lines_written = 0;
};

// Returns a new DumpContext, or nullptr when memory is exhausted.
void* dump_context_create(const KindSetup& setup);
void dump_context_release(void* context);
// Writes the message's line with its "\r\n", or nothing when it has none that fits.
void dump_handle_message(void* context, const DecodedMessage& message, FILE* output);
// For each MID, whether the dump writes a line for every message of it whatever it holds:
// the lines of all its forms are planned and fit the output (dump/catalogue_lines.cpp,
// from the plans when the program is compiled).
extern const std::array<bool, 256> kDumpMidLinesFit;
// Whether the dump writes a line for a message of a MID not in kDumpMidLinesFit: known
// from its form's plan or its record's length, else formatted into a line of its own.
bool dump_form_writes_line(const DecodedMessage& message);
// Whether the dump writes a line for the message (its line fits the output whole), as
// dump_handle_message decides it; the report counts the dump's lines by it.
inline bool dump_writes_line(const DecodedMessage& message) {
    return kDumpMidLinesFit[key_mid(message.key)] || dump_form_writes_line(message);
}
// The lines written.
KindOutcome dump_outcome(void* context);

// Formats the line of one decoded record into `output`; `capacity` is in/out
// (in: the buffer's size; out: the length of the text written).
uint32_t format_dump_line(MessageKey key, const void* record, int32_t record_length, char* output,
                          uint32_t* capacity);

}  // namespace skytrawl
