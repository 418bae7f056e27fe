// The satellites of a scenario: for each PRN the issues of its broadcast ephemeris in
// the order they are broadcast, and the system-wide ionosphere and UTC parameters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "simulate/atmosphere.h"
#include "simulate/ephemeris.h"

namespace sim {

inline constexpr int kMaxSatellites = 32;

struct Constellation {
    std::vector<BroadcastEphemeris> issues[kMaxSatellites + 1];  // by PRN; [0] unused
    IonoParameters iono;
    double utc_a0 = 0;
    double utc_a1 = 0;
    double utc_tot = -1;        // UTC reference time, s; -1: the start of the run
    int32_t utc_week = -1;      // UTC reference week; -1: the week of the start
    int32_t leap_seconds = -1;  // -1: from the table of leap seconds
};

// The issue PRN `prn` broadcasts at `t`: the last one whose broadcast started by then,
// or its first one before that; nullptr when the PRN has none.
const BroadcastEphemeris* broadcast_at(const Constellation& c, int prn, GpsTime t);

// The earliest start of a broadcast, to a whole second.
GpsTime earliest_broadcast(const Constellation& c);

// The project's own constellation: 31 satellites in six orbital planes with made-up but
// realistic elements, a new issue of data every two hours, for [from, until].
Constellation builtin_constellation(GpsTime from, GpsTime until);

// Reads a RINEX 2 navigation file. Returns false with a message in `error` when the
// file cannot be read or holds no GPS ephemeris.
bool read_rinex_nav(const std::string& path, Constellation* c, std::string* error);

}  // namespace sim
