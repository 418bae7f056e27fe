// One GPS ephemeris as a RINEX 2 navigation record.
#pragma once
#include <cstdint>
#include <cstdio>

#include "epoch/gps_time.h"
#include "navmsg/ephemeris_store.h"
#include "rinex/rinex_nav_context.h"

namespace skytrawl {

// The values of one navigation record in SI units, in the record's order: the clock
// line's af0, af1, af2, then the 25 values of the orbit lines (IODE, Crs, Delta n, M0,
// Cuc, e, Cus, sqrt(A), Toe, Cic, OMEGA0, Cis, i0, Crc, omega, OMEGA DOT, IDOT, codes
// on L2, GPS week, L2 P flag, SV accuracy, SV health, TGD, IODC, transmission time).
struct NavRecordValues {
    uint32_t prn;
    uint32_t full_week;  // of the clock's reference time, resolved as the kind resolves it
    CalendarTime epoch;  // Toc as a GPS calendar time
    double clock[3];
    double orbit[25];
};

// The values of a complete entry; false for an incomplete one.
bool nav_record_values(const RinexNavContext* context, const SatelliteEphemeris* entry,
                       NavRecordValues* values);

// Writes the epoch line and the seven orbit lines of a complete entry and returns 1;
// an incomplete entry writes nothing and returns 0.
int32_t write_nav_record(FILE* output, const RinexNavContext* context, const SatelliteEphemeris* entry);

// SV accuracy in metres of a user range accuracy index (unsigned comparison, so a
// negative index counts as above 14).
double ura_to_metres(int32_t ura_index);

}  // namespace skytrawl
