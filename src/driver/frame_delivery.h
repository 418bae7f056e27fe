// The road of each frame to the consumers: every packet is decoded at most once and
// handed to each consumer whose kind uses its key; --split and the names from the data
// see the epochs' times on the way.
#pragma once
#include "driver/run_context.h"

namespace skytrawl {

// With the side outputs open (open_run_outputs), adds the nmea kind on /dev/null beside
// a kind that reads its count (KindSetup::counted_kinds, the report page), creates each
// consumer's state from context->options.setup, notes the keys each uses and makes
// deliver_packet the reader's sink. False when a side output is not open, or, with the
// system's message on standard error, when memory is exhausted.
bool start_consumers(RunContext* context);

// The reader's sink: skips a packet whose key no consumer uses without reading a field
// (unless a consumer counts every frame), else decodes it once, hands the status to the
// consumers that count frames and the message to every consumer that uses its key. False when an
// output failed; its error number is recorded and the run must stop.
bool deliver_packet(RunContext* context, const Packet& packet);

}  // namespace skytrawl
