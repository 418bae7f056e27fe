// --split SPAN: the outputs cut into pieces on the data's own GPS time, in the one pass
// over the log. Pieces are aligned to the GPS day (a span of 15m starts pieces at 00:00,
// 00:15, ...); each is a whole file of its kind, from a fresh start of the kind (a RINEX
// header of its own) that takes from the piece before what is still current (the kind's
// carry: the ephemerides still valid, an RTCM stream's station), named from its own first
// epoch. The report page and the quality figures stay whole; the raw copy is cut too
// where it can be (split_at_message).
#pragma once
#include <cstdint>

#include "codec/decode_packet.h"
#include "driver/run_context.h"

namespace skytrawl {

// "30s", "15m", "1h", "1d" (a number and its unit), a span that divides a day or is
// whole days. False, with the message on standard error, for any other.
bool take_split(RunContext* context, const char* value);

// With --split, every output that is cut must be named from its time: a name with a
// time keyword, or --name. False, with the message on standard error, when one is not.
bool split_names_agree(const RunContext* context);

// Whether consumer `index` is cut into pieces (every one but the report page and the
// kinds run for their counts).
bool consumer_is_split(const RunContext* context, uint32_t index);

// For every frame split_looks_at asks for while --split is given: at the first
// measurement (MID 28) or clock (MID 7) of an epoch in the next piece, every cut
// output ends its piece and begins the next, before the frame is handed on. The raw
// copy is cut at that frame's first byte when its name holds a time keyword, the input
// is binary as read (neither compressed nor hex text) and the copy is not compressed:
// its pieces concatenate to the bytes read; otherwise it stays whole. False when an
// output could not be begun (said on standard error): the run must stop.
bool split_at_message(RunContext* context, const Packet& packet, const DecodedMessage& message);

// Whether split_at_message needs to see a frame of `key` (MID 7 or MID 28): every
// clock, and the first measurement after it; an epoch's other measurements need no look.
inline bool split_looks_at(const SplitState& split, MessageKey key) {
    return key == message_key(7) || !split.measurement_seen;
}

}  // namespace skytrawl
