// One GPS ephemeris as a RINEX 2 navigation record.
#pragma once
#include <cstdint>
#include <cstdio>

#include "navmsg/ephemeris_store.h"
#include "rinex/rinex_nav_context.h"

namespace skytrawl {

// Writes the epoch line and the seven orbit lines of a complete entry and returns 1;
// an incomplete entry writes nothing and returns 0.
int32_t write_nav_record(FILE* output, const RinexNavContext* context, const SatelliteEphemeris* entry);

// SV accuracy in metres of a user range accuracy index (unsigned comparison, so a
// negative index counts as above 14).
double ura_to_metres(int32_t ura_index);

}  // namespace skytrawl
