#include "navmsg/broadcast_orbit.h"

#include <cmath>

#include "navmsg/sine_cosine.h"

namespace skytrawl {

namespace {

constexpr double kEarthGravity = 3.986005e14;       // mu, m^3/s^2, as IS-GPS-200 gives it
constexpr double kEarthRotation = 7.2921151467e-5;  // rad/s
constexpr double kSemicircle = 3.1415926535898;     // pi as IS-GPS-200 gives it
constexpr double kHalfWeek = 302400.0;
constexpr int kKeplerSteps = 10;

}  // namespace

double seconds_from_reference(const SatelliteEphemeris& entry, double seconds_of_week) {
    double tk = seconds_of_week - entry.subframe2.sf2.toe;
    if (tk > kHalfWeek) tk -= 2 * kHalfWeek;
    if (tk < -kHalfWeek) tk += 2 * kHalfWeek;
    return tk;
}

void broadcast_position(const SatelliteEphemeris& entry, double seconds_of_week, double position[3]) {
    const Subframe2Fields& o = entry.subframe2.sf2;
    const Subframe3Fields& p = entry.subframe3.sf3;
    const double a = o.sqrt_a * o.sqrt_a;
    const double tk = seconds_from_reference(entry, seconds_of_week);
    const double n = std::sqrt(kEarthGravity / (a * a * a)) + o.delta_n * kSemicircle;
    const double mean_anomaly = o.m0 + n * tk;
    double e_anomaly = mean_anomaly;
    for (int i = 0; i < kKeplerSteps; ++i) {
        const double next = mean_anomaly + o.e * sine_cosine(e_anomaly).sine;
        const bool settled = std::fabs(next - e_anomaly) < 1e-14;
        e_anomaly = next;
        if (settled) break;
    }
    // The argument of latitude from its sine and cosine, without an arc tangent.
    const auto [sin_e, cos_e] = sine_cosine(e_anomaly);
    const double radius_factor = 1.0 - o.e * cos_e;
    const double sin_v = std::sqrt(1.0 - o.e * o.e) * sin_e / radius_factor;
    const double cos_v = (cos_e - o.e) / radius_factor;
    const auto [sin_w, cos_w] = sine_cosine(p.omega * kSemicircle);
    const double sin_phi = sin_v * cos_w + cos_v * sin_w, cos_phi = cos_v * cos_w - sin_v * sin_w;
    const double s2 = 2.0 * sin_phi * cos_phi, c2 = cos_phi * cos_phi - sin_phi * sin_phi;
    const double du = o.cus * s2 + o.cuc * c2;
    const auto [sin_du, cos_du] = sine_cosine(du);
    const double sin_u = sin_phi * cos_du + cos_phi * sin_du, cos_u = cos_phi * cos_du - sin_phi * sin_du;
    const double r = a * radius_factor + o.crs * s2 + p.crc * c2;
    const auto [sin_i, cos_i] =
        sine_cosine(p.i0 * kSemicircle + p.cis * s2 + p.cic * c2 + p.idot * kSemicircle * tk);
    const double x = r * cos_u, y = r * sin_u;
    const auto [sin_node, cos_node] = sine_cosine(
        p.omega0 * kSemicircle + (p.omega_dot * kSemicircle - kEarthRotation) * tk - kEarthRotation * o.toe);
    position[0] = x * cos_node - y * cos_i * sin_node;
    position[1] = x * sin_node + y * cos_i * cos_node;
    position[2] = y * sin_i;
}

}  // namespace skytrawl
