// The proprietary sentences: PSRF112 from MID 166, PSRF108 and PSRF107 from MID 232 SID 1.
#pragma once
#include <cstdint>

#include "codec/records_ext_lines.h"
#include "codec/records_host.h"
#include "nmea/sentence.h"

namespace skytrawl {

// The fixed "PSRF112,140,6,0"; 0x4101 when the record length is not the message's full one.
uint32_t build_psrf112(const SetMessageRateRecord* record, int32_t record_length, char* body,
                       uint32_t* capacity);

// Sentence 0: PSRF108; 1: PSRF107 with block 1; 2: PSRF107 with blocks 1 and 2. Returns
// 0x4101 when the record length is not the message's full one, 0x4100 for other numbers.
uint32_t build_psrf_ephemeris(const Mid232Sid1Record* record, int32_t record_length, char* body,
                              uint32_t* capacity, SentenceSequence* sequence);

}  // namespace skytrawl
