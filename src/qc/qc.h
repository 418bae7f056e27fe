// The qc kind: the quality figures of the log's measurements as a plain-text summary,
// written when the input ends.
#pragma once
#include <cstdio>

#include "codec/decode_packet.h"
#include "codec/packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"
#include "qc/quality_figures.h"

namespace skytrawl {

void* qc_context_create(const KindSetup& setup);
void qc_handle_message(void* context, const DecodedMessage& message, FILE* output);
// Writes the summary.
void qc_finish(void* context, FILE* output);
KindOutcome qc_outcome(void* context);
void qc_context_release(void* context);

// The summary of `figures` (finished) for the log named `input_name` ("" for the standard input).
void write_quality_summary(FILE* output, const QualityFigures& figures, const char* input_name);
// "G05", "S20": the satellite as RINEX 3 names it; `name` holds at least 8 bytes.
void quality_satellite_name(uint32_t sv_id, char* name);

}  // namespace skytrawl
