#include "table/satellite_directions.h"

namespace skytrawl {

void take_tracker_directions(SatelliteDirections* directions, const TrackerDataRecord& tracker,
                             uint32_t channel_count) {
    for (uint32_t i = 0; i < channel_count && i < kChannelsWide; ++i) {
        const TrackerChannel& channel = tracker.channels[i];
        if (channel.sv_id == 0 || (channel.azimuth == 0 && channel.elevation == 0)) continue;
        // MID 4 holds the azimuth in units of 1.5 degrees and the elevation in half degrees.
        directions->by_number[channel.sv_id] = {channel.elevation * 5, channel.azimuth * 15, true};
    }
}

void take_gnss_directions(SatelliteDirections* directions, const GnssSatelliteDataRecord& satellites) {
    for (const GnssSatellite& s : satellites.satellites) {
        const GnssSystem system = gnss_system(s);
        if (system != GnssSystem::Gps && system != GnssSystem::Sbas) continue;
        const uint32_t number = gnss_satellite_number(s);
        // SBAS satellites go by their PRN (120 on), as the receiver's channels number them.
        if (number == 0 || (system == GnssSystem::Sbas && number < 100)) continue;
        if (s.azimuth == 0 && s.elevation == 0) continue;
        directions->by_number[number] = {s.elevation, s.azimuth, true};
    }
}

}  // namespace skytrawl
