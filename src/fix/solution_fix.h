// A navigation solution of MID 2 or MID 67 SID 1 in the form of a MID 41 record, so
// that the same sentence builders print it.
#pragma once
#include <cstdint>

#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "epoch/week_resolution.h"

namespace skytrawl {

inline constexpr uint8_t kNoDop = 0xFF;  // a dilution the solution does not give

struct SolutionFix {
    GeodeticNavigationRecord geodetic;  // what GGA, RMC, GLL and VTG print
    uint8_t pdop = kNoDop;              // x 5, as hdop
    uint8_t vdop = kNoDop;
    uint32_t used[kChannelsWide] = {};  // satellites in the solution (MID 2: PRNs)
    uint32_t used_count = 0;
};

// The kind of fix of MID 2's mode byte as a MID 41 navigation type: the low three bits
// have the same meaning (4 and 6: 3-D; 1, 2, 3, 5: 2-D; 7: dead reckoning), bit 7 the
// differential correction.
uint16_t navigation_type_of_mode(uint8_t mode1);

bool mid2_has_fix(const MeasuredNavigationRecord& r);

// The UTC fields of a record from its full GPS week and time of week, less the leap
// seconds of the table.
void set_utc_of_gps_time(GeodeticNavigationRecord* g);

// MID 41's UTC against its GPS time less the table's leap seconds: some firmwares
// (SiRFstarIV GSD4t) count a default of leap seconds below the one in force until they
// have read page 18 (UTC whole seconds late), and some (SiRFstarIII GSW3) now and then
// give a UTC a tenth of a second off. Such a record gets the UTC of its GPS time (true);
// any other is left as it is.
bool correct_utc(GeodeticNavigationRecord* g);

// MID 2: geodetic position from ECEF, speed and course from the ECEF velocity, height
// above sea level by the geoid grid, UTC from the GPS time with the week completed by
// `weeks` and the leap seconds of that time.
SolutionFix fix_from_mid2(const MeasuredNavigationRecord& r, uint32_t slots, WeekResolution* weeks);

bool mid67_has_fix(const GnssNavigationSolutionRecord& r);

// MID 67 SID 1 gives every value itself.
SolutionFix fix_from_mid67(const GnssNavigationSolutionRecord& r);

}  // namespace skytrawl
