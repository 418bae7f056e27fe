// The consumers of a run: the chosen kind on the main output and the side outputs,
// each a kind row with its own state and its own stream. Every packet is decoded at
// most once and handed to each consumer whose kind uses its key.
#pragma once
#include <cstdint>

#include "driver/run_context.h"
#include "kind/kind_outcome.h"

namespace skytrawl {

// Adds `kind` writing the file at `path` beside the main output. False when every
// consumer is taken or the path cannot be copied.
bool add_side_output(RunContext* context, const OutputKind* kind, const char* path);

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

// Hands on what every consumer wrote (before a read that may wait). False when a flush
// failed; its error number is recorded.
bool hand_on_outputs_of_consumers(RunContext* context);

// Runs every consumer's finish once, those run for their counts first (their counts
// then go into context->outputs.counted_kinds), then hands the run's counts to the kinds that
// read them before their finish; later calls do nothing. At the end of input or when
// the run is stopped.
void finish_consumers(RunContext* context);

// Every consumer's end-of-run diagnostics (standard error), with a line for each side
// output that got nothing; returns the main output's outcome: what the chosen kind wrote.
KindOutcome consumers_outcome(RunContext* context);

// --split: ends consumer `index`'s piece (its kind finishes and is released, its output
// is flushed and closed, an error said with its file), and begins the next one on
// `output` with a fresh state. begin is false when memory is exhausted (said).
void end_consumer_piece(RunContext* context, uint32_t index);
bool begin_consumer_piece(RunContext* context, uint32_t index, FILE* output);

// Releases every consumer's state without any further write.
void release_consumers(RunContext* context);

// Flushes and closes the side outputs, each error reported on standard error with its
// file. Returns 0 or the first error number.
int32_t close_side_outputs(RunContext* context);

}  // namespace skytrawl
