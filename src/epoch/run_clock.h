// The run's clock: when the run started, read once by the driver into KindSetup::now and
// given to every kind (the RINEX headers' creation date, the report page's date).
#pragma once
#include <cstdint>

namespace skytrawl {

// Environment variable that fixes "now" for reproducible files: whole seconds since
// 1970-01-01 00:00:00 UTC as a decimal integer (optionally negative), for example
// SKYTRAWL_NOW=1362492420 for 5 March 2013 14:07:00. Unset, empty or not a whole
// decimal number: the real current time is used.
inline constexpr const char* kRunClockVariable = "SKYTRAWL_NOW";

// The current UTC time in seconds since 1970-01-01, or the value of SKYTRAWL_NOW.
int64_t run_clock_now();

}  // namespace skytrawl
