// Satellite position and clock from a broadcast ephemeris (the user algorithm of
// IS-GPS-200), and the geometry of a signal from satellite to receiver.
#pragma once

#include "simulate/ephemeris.h"
#include "simulate/geodesy.h"

namespace sim {

struct SatelliteState {
    Vec3 position;     // m, Earth-fixed at the time asked for
    double clock = 0;  // s: satellite clock minus GPS time as an L1 C/A user applies
                       // it (polynomial, relativistic term, group delay)
};

SatelliteState satellite_state(const BroadcastEphemeris& eph, const EphemerisValues& v, GpsTime t);

struct SignalPath {
    double range = 0;        // m, transmit position (rotated into the receive frame) to receiver
    double travel_time = 0;  // s
    double sat_clock = 0;    // s, at the transmit time
    Vec3 sat_position;       // m, in the Earth-fixed frame of the receive time
};

// Geometry of the signal received at `receive` (GPS time) at `receiver`: the light
// time is iterated and the Earth's rotation during the travel is applied.
SignalPath signal_path(const BroadcastEphemeris& eph, const EphemerisValues& v, GpsTime receive,
                       Vec3 receiver);

}  // namespace sim
