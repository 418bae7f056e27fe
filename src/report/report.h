// The report kind: one self-contained HTML page saying what a log holds and whether it
// is good enough, collected in the same single pass as any other kind, in constant memory.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

struct ReportContext;

// `input_name`: the log's path, or nullptr for the standard input. nullptr when memory
// is exhausted.
ReportContext* report_context_create(const char* input_name, uint32_t gsw230);
void report_context_release(ReportContext* context);
int32_t report_handle_packet(const Packet* packet, FILE* output, void* context);
// Writes the page from everything collected; `counts` are the reader's (may be nullptr).
void report_write_page(ReportContext* context, FILE* output, const FrameSearchCounts* counts);
