// The creation date printed in the header of both RINEX writers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// Environment variable that fixes "now" for reproducible files: whole seconds since
// 1970-01-01 00:00:00 UTC as a decimal integer (optionally negative), for example
// SKYTRAWL_NOW=1362492420 for 5 March 2013 14:07:00. Unset, empty or not a whole
// decimal number: the real current time is used.
inline constexpr const char* kCreationTimeVariable = "SKYTRAWL_NOW";

// The current UTC time in seconds since 1970-01-01, or the value of SKYTRAWL_NOW.
int64_t creation_time_now();

// Formats `unix_seconds` as "5-MAR-13 14:07" (day unpadded, year modulo 100) into
// `text`, which holds `size` bytes including the terminator (21 for the header field).
void format_creation_date(int64_t unix_seconds, char* text, size_t size);

// Formats `unix_seconds` as RINEX 3 asks: "20130305 140700 UTC" (19 characters).
void format_creation_date_3(int64_t unix_seconds, char* text, size_t size);

}  // namespace skytrawl
