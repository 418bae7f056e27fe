// Writing a sentence body into the room a builder is given.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace skytrawl {

// The body's length as it stands in the room: up to its terminator, at most `capacity`.
inline uint32_t body_length(const char* body, uint32_t capacity) {
    return capacity == 0 ? 0 : static_cast<uint32_t>(strnlen(body, capacity));
}

// Prints the body into `capacity` bytes, never beyond them, and reports its length back
// through `capacity`.
__attribute__((format(printf, 3, 4))) inline void print_body(char* body, uint32_t* capacity,
                                                             const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(body, *capacity, format, args);
    va_end(args);
    *capacity = body_length(body, *capacity);
}

}  // namespace skytrawl
