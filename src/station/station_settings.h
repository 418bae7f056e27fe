// What the command line says about the station: marker position, antenna offset,
// antenna and receiver. Read by the observation kinds (RINEX header, RTCM station
// messages); filled by the driver's options.
#pragma once
#include <cstdint>

namespace skytrawl {

// RINEX header fields hold 20 characters; an antenna type with its radome 16 and 4.
inline constexpr uint32_t kStationTextMax = 20;
inline constexpr uint32_t kAntennaTypeMax = 16;
inline constexpr uint32_t kRadomeMax = 4;

struct StationSettings {
    bool has_position = false;                      // --position X,Y,Z
    double position[3] = {};                        // the marker, ECEF m
    bool has_antenna_delta = false;                 // --antenna-delta H,E,N
    double antenna_delta[3] = {};                   // antenna above (H), east (E), north (N) of the marker, m
    bool has_antenna = false;                       // --antenna NUMBER,TYPE[,RADOME]
    char antenna_number[kStationTextMax + 1] = {};  //
    char antenna_type[kAntennaTypeMax + 1] = {};    //
    char antenna_radome[kRadomeMax + 1] = {};       // empty when not given
    bool has_receiver = false;                      // --receiver NUMBER,TYPE,VERSION
    char receiver_number[kStationTextMax + 1] = {};
    char receiver_type[kStationTextMax + 1] = {};
    char receiver_version[kStationTextMax + 1] = {};
};

}  // namespace skytrawl
