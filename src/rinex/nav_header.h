// Header of the RINEX navigation file, with its ionosphere and UTC lines.
#pragma once
#include <cstdint>
#include <cstdio>

#include "navmsg/ephemeris_store.h"
#include "rinex/rinex_nav_context.h"

namespace skytrawl {

// Writes the whole header. When the ionosphere and UTC values cannot be written yet,
// four blank COMMENT lines hold their place and their position is recorded. Returns 1.
int32_t write_nav_header(FILE* output, RinexNavContext* context, const SatelliteEphemeris* entry);

// Writes ION ALPHA, ION BETA, DELTA-UTC and LEAP SECONDS: over the placeholders when
// the header has them and the output can be repositioned, else where the output
// stands. Returns 1 when written, 0 when the values or the entry's subframe 1 (which
// supplies two bits of the UTC week) are not available.
int32_t write_iono_utc_lines(FILE* output, RinexNavContext* context, const SatelliteEphemeris* entry);

}  // namespace skytrawl
