/*
 * Bounded append in the manner of strlcat: a result of `size` or more tells the caller that the
 * whole did not fit.
 */
#include "dump/append_text.h"

#include <cstring>

namespace skytrawl {

size_t append_text(char* dest, const char* text, size_t size) {
    if (dest == nullptr || size == 0) return size;
    const char* end = static_cast<const char*>(std::memchr(dest, '\0', size));
    size_t used = end ? static_cast<size_t>(end - dest) : size;
    size_t text_length = text ? std::strlen(text) : 0;
    if (used >= size) {  // no terminator within the size: terminate at the last byte
        dest[size - 1] = '\0';
        return size + text_length;
    }
    // With size 8 and "abc" in dest, room is 4: appending "defgh" copies "defg" and returns 8.
    size_t room = size - 1 - used;
    size_t copied = text_length < room ? text_length : room;
    if (copied) std::memcpy(dest + used, text, copied);
    dest[used + copied] = '\0';
    return used + text_length;
}

}  // namespace skytrawl
