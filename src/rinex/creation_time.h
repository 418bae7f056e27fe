// The creation date printed in the header of both RINEX writers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// (The time itself is the run's clock, epoch/run_clock.h, given to the kinds in
// KindSetup::now.)

// Formats `unix_seconds` as "5-MAR-13 14:07" (day unpadded, year modulo 100) into
// `text`, which holds `size` bytes including the terminator (21 for the header field).
void format_creation_date(int64_t unix_seconds, char* text, size_t size);

// Formats `unix_seconds` as RINEX 3 asks: "20130305 140700 UTC" (19 characters).
void format_creation_date_3(int64_t unix_seconds, char* text, size_t size);

// The form of RINEX `version` (2 or 3).
void format_creation_date_of(uint32_t version, int64_t unix_seconds, char* text, size_t size);

}  // namespace skytrawl
