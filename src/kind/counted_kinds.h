// What the kinds that the driver runs beside a report only for their counts wrote (the
// nmea kind's sentences): filled when those kinds finish, before the report's finish.
#pragma once
#include <cstdint>

namespace skytrawl {

struct CountedKinds {
    bool nmea_known;          // false when the nmea kind could not run beside (no stream)
    uint64_t nmea_sentences;  // what -o nmea writes on the same input
};

}  // namespace skytrawl
