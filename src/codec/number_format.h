// Fast number conversions that print exactly what the C library's printf prints for
// the same conversion (in the C locale), for the hot formatting paths.
#pragma once
#include <cstddef>
#include <cstdint>

// Each writes at `out` (room for at least kNumberTextMax characters) and returns the
// end of what it wrote; no terminator.
inline constexpr size_t kNumberTextMax = 352;

char* put_decimal(char* out, int32_t v);    // "%d" / "%ld" of a 32-bit value
char* put_decimal(char* out, uint32_t v);   // "%u" / "%lu"
char* put_fixed(char* out, double v, int precision);       // "%.<precision>f"
char* put_scientific(char* out, double v, int precision);  // "%.<precision>e"
