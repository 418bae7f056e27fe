// How long a broadcast ephemeris stays current: its curve fit interval (IS-GPS-200,
// 20.3.3.4.3.1 and table 20-XII), centred on its reference time toe.
#pragma once
#include "navmsg/ephemeris_store.h"

namespace skytrawl {

// The fit interval in seconds: 4 hours when subframe 2's fit flag is 0; with the flag
// set, the interval table 20-XII gives the IODC (8 to 98 hours), else 6 hours.
double ephemeris_fit_seconds(const SatelliteEphemeris& entry);

// Whether the complete `entry` is current at `time` (GPS seconds since the GPS epoch):
// within half its fit interval of toe. The 10-bit week of subframe 1 is placed in the
// 1024-week era nearest `time`, toe in the week of the transmission (across its turn).
bool ephemeris_current_at(const SatelliteEphemeris& entry, double time);

// Forgets every complete ephemeris of `store` that is not current at `time`; entries
// still being gathered (a new issue's first subframes) and the ionosphere/UTC set stay.
void keep_current_ephemerides(EphemerisStore* store, double time);

}  // namespace skytrawl
