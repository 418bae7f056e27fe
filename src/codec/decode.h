// decode_message: payload -> MessageKey + record, with the status of the decode.
#pragma once
#include <cstdint>

#include "codec/message_key.h"
#include "codec/message_record.h"
#include "codec/status.h"

namespace skytrawl {

// Any of these bits selects the byte order of GSW 2.3.0 to 2.9.9 firmwares for the
// double fields of MIDs 28, 30 and 31.
inline constexpr uint32_t kAlternateDoubleOrder = 0xA0000000u;

uint32_t decode_message(const uint8_t* payload, uint32_t length, MessageKey* key, MessageRecord* record,
                        int32_t* record_length, const uint32_t* options);

}  // namespace skytrawl
