// Records of the diagnostic messages: the error report (MID 10) and the development text
// (MID 255, whose layout MID 68 shares).
#pragma once
#include <cstdint>

#include "codec/message_record.h"

namespace skytrawl {

// MID 10: an error ID and up to six data words (each format decides how a word prints).
struct ErrorRecord {
    uint16_t error_id;
    uint16_t error_count;  // data words announced by the receiver
    uint32_t error_data[6];
};
static_assert(sizeof(ErrorRecord) == 28);

// MIDs 255 and 68: the bytes after the MID as sent, followed by a terminating NUL.
struct DevelopmentTextRecord {
    char text[kMessageRecordSize];
};

// The longest text the record holds with its terminator.
inline constexpr uint32_t kDevelopmentTextCapacity = kMessageRecordSize - 1;

}  // namespace skytrawl
