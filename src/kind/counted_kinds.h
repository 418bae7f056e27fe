// What the driver counted over the whole run for a kind that reads it (the report page):
// the frame search's counts and what the kinds run beside only for their counts wrote
// (the nmea kind's sentences). Handed over once, when the input has ended, before the
// kind's finish.
#pragma once
#include <cstdint>

#include "codec/packet.h"

namespace skytrawl {

struct CountedKinds {
    bool nmea_known;          // false when the nmea kind could not run beside (no stream)
    uint64_t nmea_sentences;  // what -o nmea writes on the same input
};

struct RunCounts {
    FrameSearchCounts frames;  // what the reader's frame search passed over
    CountedKinds kinds;
};

}  // namespace skytrawl
