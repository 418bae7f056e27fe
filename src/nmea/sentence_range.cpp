#include "nmea/sentence_range.h"

#include "nmea/geodetic_values.h"

namespace skytrawl {

bool damaged_sentence_in_range(GeodeticSentence sentence, const GeodeticNavigationRecord& r) {
    const bool fix = fix_indicators(r.nav_type).has_fix;
    switch (sentence) {
    case GeodeticSentence::Gga:
        return time_of_day_in_range(r) && (!fix || (position_in_range(r) && satellite_count_fits(r)));
    case GeodeticSentence::Rmc:
        return time_of_day_in_range(r) && date_fits(r) && (!fix || position_in_range(r));
    case GeodeticSentence::Gll: return time_of_day_in_range(r) && position_in_range(r);
    case GeodeticSentence::Gsa:
    case GeodeticSentence::Vtg: return true;
    }
    return true;
}

}  // namespace skytrawl
