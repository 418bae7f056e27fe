// Status codes of the message decoder and the dump encoder.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kStatusOk = 0;
inline constexpr uint32_t kStatusTooShort = 0x4101;       // empty, SID missing, or shorter than the fields
inline constexpr uint32_t kStatusCountTooLarge = 0x4102;  // a count or text length exceeds the record
inline constexpr uint32_t kStatusArgumentMissing = 0x4200;
inline constexpr uint32_t kStatusNoLayout = 0x4201;
inline constexpr uint32_t kStatusBytesLeftOver = 0x4202;

}  // namespace skytrawl
