// The latest elevation and azimuth the receiver gave for each satellite (MID 4, MID 67
// SID 16), by the receiver's satellite number.
#pragma once
#include <cstdint>

#include "codec/records_gnss.h"
#include "codec/records_navigation.h"

namespace skytrawl {

struct SatelliteDirection {
    int32_t elevation;  // tenths of a degree
    int32_t azimuth;    // tenths of a degree
    bool known;
};

struct SatelliteDirections {
    SatelliteDirection by_number[256];
};

// A channel or entry with azimuth and elevation both 0 has none yet and changes nothing.
void take_tracker_directions(SatelliteDirections* directions, const TrackerDataRecord& tracker,
                             uint32_t channel_count);
void take_gnss_directions(SatelliteDirections* directions, const GnssSatelliteDataRecord& satellites);

}  // namespace skytrawl
