// Where a satellite is, from its broadcast ephemeris (IS-GPS-200, table 20-IV).
#pragma once
#include "navmsg/ephemeris_store.h"

namespace skytrawl {

// The satellite's Earth-fixed position (WGS-84, m) at `seconds_of_week` of GPS time,
// with the week's turn allowed either side of the ephemeris's reference time. The
// entry must be complete (ephemeris_is_complete).
void broadcast_position(const SatelliteEphemeris& entry, double seconds_of_week, double position[3]);

// Seconds from the ephemeris's reference time to `seconds_of_week`, across the week's turn.
double seconds_from_reference(const SatelliteEphemeris& entry, double seconds_of_week);

}  // namespace skytrawl
