#pragma once
#include <cstddef>

namespace skytrawl {

// Appends text to the NUL-terminated text in dest (total size `size`), always leaving it
// terminated; returns the length the full result would have had.
size_t append_text(char* dest, const char* text, size_t size);

}  // namespace skytrawl
