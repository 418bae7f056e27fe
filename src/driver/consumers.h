// The consumers of a run: the chosen kind on the main output and the side outputs,
// each a kind row with its own state and its own stream (the frames reach them by
// frame_delivery.h).
#pragma once
#include <cstdint>

#include "driver/run_context.h"
#include "kind/kind_outcome.h"

namespace skytrawl {

// The first failed write of consumer i: the main output's is the outputs' main_errno.
inline int32_t& consumer_output_errno(RunContext* context, uint32_t i) {
    return i == 0 ? context->outputs.main_errno : context->outputs.consumers[i].output_errno;
}

// Adds `kind` writing the file at `path` beside the main output. False when every
// consumer is taken or the path cannot be copied.
bool add_side_output(RunContext* context, const OutputKind* kind, const char* path);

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
