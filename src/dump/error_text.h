// The readable text of a receiver error report (MID 10).
#pragma once
#include <cstddef>

#include "codec/records_text.h"

namespace skytrawl {

// Writes the text for the record's error ID, with its data words, into `line` (size
// bytes, always terminated) with one bounded formatted write.
void format_error_text(char* line, size_t size, const ErrorRecord& record);

}  // namespace skytrawl
