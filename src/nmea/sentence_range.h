// The ranges and widths of the fields a damaged message can break: a standard sentence
// that would carry a value out of them is left out, and none is longer than NMEA 0183
// allows.
#pragma once
#include <cstdint>

#include "codec/records_navigation.h"

namespace skytrawl {

// NMEA 0183's longest sentence, '$' and "\r\n" included.
inline constexpr uint32_t kStandardSentenceMax = 82;

// Whether a framed sentence may go out by its length: a standard one up to
// kStandardSentenceMax characters, a proprietary one ('P' after the '$', PSRF107 as long
// as the ephemeris it carries) whatever its length.
inline bool sentence_length_allowed(const char* sentence, uint32_t length) {
    return length <= kStandardSentenceMax || (length > 1 && sentence[1] == 'P');
}

// The time of day: hour 0 to 23, minute 0 to 59, second below 61 (a leap second is 60).
inline bool time_of_day_in_range(const GeodeticNavigationRecord& r) {
    return r.utc_hour <= 23 && r.utc_minute <= 59 && r.utc_second < 61000;
}

// Latitude within ±90°, longitude within ±180° (1e-7 degrees).
inline bool position_in_range(const GeodeticNavigationRecord& r) {
    return r.latitude >= -900000000 && r.latitude <= 900000000 && r.longitude >= -1800000000 &&
           r.longitude <= 1800000000;
}

// The date keeps its ddmmyy: day and month of two digits.
inline bool date_fits(const GeodeticNavigationRecord& r) {
    return r.utc_day <= 99 && r.utc_month <= 99;
}

// The satellites used: two digits.
inline bool satellite_count_fits(const GeodeticNavigationRecord& r) {
    return r.svs_in_fix <= 99;
}

// The sentences of one solution, in the order they are written.
enum class GeodeticSentence : uint32_t { Gga, Rmc, Gll, Gsa, Vtg };

// The same for a record with a field out of range, sentence by sentence.
bool damaged_sentence_in_range(GeodeticSentence sentence, const GeodeticNavigationRecord& r);

// Whether the sentence of the record keeps the fields it carries in range: GGA its time
// and, with a fix, its position and satellites; RMC its time, date and, with a fix, its
// position; GLL its time and position. GSA and VTG carry none of them. A sound record
// (every field in range) is settled at once, on the path of every sentence.
inline bool geodetic_sentence_in_range(GeodeticSentence sentence, const GeodeticNavigationRecord& r) {
    if (time_of_day_in_range(r) && position_in_range(r) && date_fits(r) && satellite_count_fits(r))
        return true;
    return damaged_sentence_in_range(sentence, r);
}

}  // namespace skytrawl
