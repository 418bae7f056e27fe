// The report kind: one self-contained HTML page saying what a log holds and whether it
// is good enough, collected in the same single pass as any other kind, in constant memory.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "codec/packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

struct ReportContext;

// A new ReportContext naming setup.input_path (or the standard input); nullptr when
// memory is exhausted.
void* report_context_create(const KindSetup& setup);
void report_context_release(void* context);
// Every frame, with the decoder's status: the census of what the log holds.
void report_count_frame(void* context, const Packet& packet, uint32_t status);
// Every decoded message: the facts the page shows.
void report_handle_message(void* context, const DecodedMessage& message, FILE* output);
// At the end of input: the reader's counts and the nmea kind's, before report_finish.
void report_take_counts(void* context, const RunCounts& counts);
// At the end of input: the page from everything collected.
void report_finish(void* context, FILE* output);
// Writes the page; `counts` are the reader's (may be nullptr).
void report_write_page(ReportContext* context, FILE* output, const FrameSearchCounts* counts);

}  // namespace skytrawl
