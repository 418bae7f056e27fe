// The sections of the report page, each written from the collected context.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "report/report_context.h"

namespace skytrawl {

// `text` with &, <, > and " escaped; stops at a NUL or after `limit` bytes.
void put_escaped(FILE* out, const char* text, uint32_t limit = 0xFFFFFFFFu);
// A receiver's own text (MID 6): printable ASCII as it is (&, <, > and " escaped for
// HTML), a backslash as \\ and every other byte as \xHH; stops at a NUL or after `limit`.
void put_receiver_text(FILE* out, const char* text, uint32_t limit);
// A share as a percentage with one decimal ("0.0" when `whole` is 0).
double percent(uint64_t part, uint64_t whole);

// The track the page shows: MID 41 when the log has fixes from it, else MID 2.
const FixTrack& chosen_track(const ReportContext& c);
const char* chosen_track_name(const ReportContext& c);

void write_verdict(FILE* out, const ReportContext& c, const FrameSearchCounts& counts);
void write_receiver_section(FILE* out, const ReportContext& c);
void write_census_section(FILE* out, const ReportContext& c, const FrameSearchCounts& counts);
void write_fix_section(FILE* out, const ReportContext& c);
void write_sky_section(FILE* out, const ReportContext& c);
void write_raw_section(FILE* out, const ReportContext& c);
void write_navigation_section(FILE* out, const ReportContext& c);
void write_outputs_section(FILE* out, const ReportContext& c);
void write_quality_section(FILE* out, const ReportContext& c);
// Whether the valid phases slip every kPhasesPerSlipForCodeOnly or fewer (and how often).
bool phases_slip_too_often(const QualityFigures& q, double* phases_per_slip);
// The verdict's line on completeness, slips and multipath.
void write_quality_verdict_line(FILE* out, const QualityFigures& q);

}  // namespace skytrawl
