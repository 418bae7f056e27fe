/*
 * Evaluates a GPS broadcast ephemeris. One function turns the orbit and clock parameters into an
 * Earth-fixed position and clock offset at a given time; the other calls it repeatedly to find
 * where the satellite was when a signal arriving at a given instant left it. Neither keeps state
 * between calls.
 */
#include "simulate/orbit.h"

#include <cmath>

#include "simulate/constants.h"

namespace sim {

SatelliteState satellite_state(const BroadcastEphemeris& eph, const EphemerisValues& v, GpsTime t) {
    const double a = v.sqrt_a * v.sqrt_a;
    const double n = std::sqrt(kEarthGm / (a * a * a)) + v.delta_n;
    const double tk = seconds_between(t, GpsTime{eph.week, v.toe});
    const double mk = v.m0 + n * tk;
    double ek = mk;
    // Fixed-point iteration of Kepler's equation E = M + e sin E, starting at E = M. The error
    // shrinks by about the factor e per pass, so near-circular orbits stop well before the bound
    // of 30.
    for (int i = 0; i < 30; ++i) {
        const double next = mk + v.e * std::sin(ek);
        const bool done = std::fabs(next - ek) < 1e-15;
        ek = next;
        if (done) break;
    }
    const double sin_e = std::sin(ek), cos_e = std::cos(ek);
    const double nu = std::atan2(std::sqrt(1.0 - v.e * v.e) * sin_e, cos_e - v.e);
    const double phi = nu + v.omega;
    const double s2 = std::sin(2.0 * phi), c2 = std::cos(2.0 * phi);
    const double u = phi + v.cus * s2 + v.cuc * c2;
    const double r = a * (1.0 - v.e * cos_e) + v.crs * s2 + v.crc * c2;
    const double inc = v.i0 + v.cis * s2 + v.cic * c2 + v.idot * tk;
    const double xp = r * std::cos(u), yp = r * std::sin(u);
    // The node must be relative to the turning Earth: the tk term covers the rotation since toe,
    // the last term that from the start of the week to toe.
    const double node = v.omega0 + (v.omega_dot - kEarthRotationRate) * tk - kEarthRotationRate * v.toe;
    const double cn = std::cos(node), sn = std::sin(node), ci = std::cos(inc), si = std::sin(inc);

    SatelliteState s;
    s.position = {xp * cn - yp * ci * sn, xp * sn + yp * ci * cn, yp * si};
    const double dt = seconds_between(t, GpsTime{eph.week, v.toc});
    s.clock = v.af0 + v.af1 * dt + v.af2 * dt * dt + kRelativityF * v.e * v.sqrt_a * sin_e - v.tgd;
    return s;
}

SignalPath signal_path(const BroadcastEphemeris& eph, const EphemerisValues& v, GpsTime receive,
                       Vec3 receiver) {
    SignalPath p;
    // A start of 0.075 s is about 22,500 km, close to a GPS range, so few passes are needed.
    double tau = 0.075;
    for (int i = 0; i < 5; ++i) {
        const SatelliteState s = satellite_state(eph, v, add_seconds(receive, -tau));
        // The Earth turns by omega * tau while the signal travels.
        const double th = kEarthRotationRate * tau;
        const Vec3 rotated{std::cos(th) * s.position.x + std::sin(th) * s.position.y,
                           -std::sin(th) * s.position.x + std::cos(th) * s.position.y, s.position.z};
        p.range = norm(rotated - receiver);
        p.sat_position = rotated;
        p.sat_clock = s.clock;
        tau = p.range / kSpeedOfLight;
    }
    p.travel_time = tau;
    return p;
}

}  // namespace sim
