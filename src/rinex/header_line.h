// Header lines that keep their 80 columns.
#pragma once
#include <cstdio>

namespace skytrawl {

inline constexpr int kHeaderLineWidth = 80;

// Formats one header line (its newline included) and writes it when it is exactly
// kHeaderLineWidth columns. A value wider than its field (a damaged week of 10 000 or
// more) would push the label out of place and, written over a reserved line, eat the
// first byte of the next one; such a line is left out as if its values were unknown:
// over a reserved line (`in_place`) a blank COMMENT line is written back, elsewhere
// nothing. Returns true when the line was written.
__attribute__((format(printf, 3, 4))) bool write_fitting_line(FILE* output, bool in_place, const char* format,
                                                              ...);

}  // namespace skytrawl
