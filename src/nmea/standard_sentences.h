// The standard sentences: GGA, RMC, GLL, GSA and VTG from MID 41, GSV from MID 4.
#pragma once
#include <cstdint>

#include "codec/records_navigation.h"
#include "nmea/sentence.h"

namespace skytrawl {

// Each writes the body (talker, sentence word and fields; no "$", no checksum) into
// `capacity` bytes, never beyond them, and reports its length back through `capacity`.
// They return 0, or 1 when an argument is absent.
uint32_t build_gga(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity);
uint32_t build_rmc(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity);
uint32_t build_gll(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity);
uint32_t build_gsa(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity);
uint32_t build_vtg(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity);

// One page of satellites in view; `sequence` in: the page asked for, out: pages and page.
// `channels`: the blocks the message has (12, or 18 in its 278-byte form). Returns 1
// when the channel count exceeds them or the page is beyond the last.
uint32_t build_gsv(const TrackerDataRecord* record, char* body, uint32_t* capacity,
                   SentenceSequence* sequence, uint32_t channels = kChannelsClassic);

// Room `format_fixed_point` needs at most (sign, 12 integer digits, point, 11 fraction
// digits, terminator).
inline constexpr uint32_t kFixedPointTextSize = 32;

// Writes `value` as fixed-point text with `integer_digits` (0 to 12) and `fraction_digits`
// (0 to 11) digits, computed in single precision; writes nothing when `dest` is absent.
void format_fixed_point(float value, int32_t integer_digits, int32_t fraction_digits, char* dest);

}  // namespace skytrawl
