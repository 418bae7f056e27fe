// The built-in constellation. Each satellite follows one fixed orbit model; every
// two-hour issue of its ephemeris describes that same model at its own reference time,
// so consecutive issues agree to the broadcast resolution and positions do not jump
// when a new issue takes over.
#include <cmath>

#include "simulate/constants.h"
#include "simulate/constellation.h"
#include "simulate/random.h"

namespace sim {

namespace {

constexpr int kIssueSeconds = 7200;
constexpr int kPlanes = 6;
// PRNs by plane and slot; PRN 30 is not in the sky, so its almanac page is a dummy.
constexpr int kPrnOfSlot[kPlanes][6] = {
    {1, 7, 13, 19, 25, 31}, {2, 8, 14, 20, 26, 0},  {3, 9, 15, 21, 27, 0},
    {4, 10, 16, 22, 28, 0}, {5, 11, 17, 23, 29, 0}, {6, 12, 18, 24, 32, 0},
};

struct OrbitModel {
    double sqrt_a, e, i0, omega, idot, omega_dot, delta_n;
    double node_longitude;  // Earth-fixed longitude of the ascending node at the reference
    double m0;              // mean anomaly at the reference
    double cuc, cus, crc, crs, cic, cis;
    double af0, af1, tgd;
};

double in_range(Random* r, double lo, double hi) {
    return lo + (hi - lo) * next_uniform(r);
}

double wrap_pi(double a) {
    a = std::fmod(a, 2.0 * kPi);
    if (a > kPi) a -= 2.0 * kPi;
    if (a < -kPi) a += 2.0 * kPi;
    return a;
}

OrbitModel model_of(int plane, int slot, int slots_in_plane, int prn) {
    Random r{static_cast<uint64_t>(prn) * 7919u + 17u};
    OrbitModel m{};
    m.sqrt_a = in_range(&r, 5153.2, 5154.0);
    m.e = in_range(&r, 0.002, 0.018);
    m.i0 = (55.0 + in_range(&r, -1.5, 1.5)) * kPi / 180.0;
    m.omega = in_range(&r, -kPi, kPi);
    m.idot = in_range(&r, -3e-10, 3e-10);
    m.omega_dot = in_range(&r, -8.6e-9, -7.8e-9);
    m.delta_n = in_range(&r, 4.0e-9, 5.2e-9);
    m.node_longitude = (plane * 60.0 + 17.0) * kPi / 180.0;
    const double argument_of_latitude = (slot * 360.0 / slots_in_plane + plane * 13.0) * kPi / 180.0;
    m.m0 = wrap_pi(argument_of_latitude - m.omega);
    m.cuc = in_range(&r, -3e-6, 3e-6);
    m.cus = in_range(&r, 2e-6, 1e-5);
    m.crc = in_range(&r, 150.0, 320.0);
    m.crs = in_range(&r, -80.0, 80.0);
    m.cic = in_range(&r, -1.5e-7, 1.5e-7);
    m.cis = in_range(&r, -1.5e-7, 1.5e-7);
    m.af0 = in_range(&r, -4.5e-4, 4.5e-4);
    m.af1 = in_range(&r, -1e-11, 1e-11);
    m.tgd = in_range(&r, -1e-8, 1e-8);
    return m;
}

// The issue whose broadcast starts at block_start (whole seconds since the GPS epoch).
BroadcastEphemeris issue_of(const OrbitModel& m, int prn, int64_t reference, int64_t block_start) {
    const int64_t week_end = (block_start / kSecondsPerWeek + 1) * kSecondsPerWeek;
    // The reference time lies two hours after the start of the broadcast, but stays in
    // the week of the broadcast so that its week number holds for toe and toc alike.
    const int64_t toe = std::min<int64_t>(block_start + kIssueSeconds, week_end - 16);
    const GpsTime toe_time = from_whole_seconds(toe);
    const double dt = static_cast<double>(toe - reference);
    const double a = m.sqrt_a * m.sqrt_a;
    const double n = std::sqrt(kEarthGm / (a * a * a)) + m.delta_n;

    BroadcastEphemeris e;
    e.prn = static_cast<uint8_t>(prn);
    e.week = toe_time.week;
    e.iode = static_cast<uint8_t>((prn * 37 + block_start / kIssueSeconds) & 0xFF);
    e.iodc = e.iode;
    e.l2_code = 1;
    e.toc_raw = e.toe_raw = static_cast<uint16_t>(static_cast<int64_t>(toe_time.sow) / 16);
    e.af0_raw = broadcast_signed(m.af0 + m.af1 * dt, -31);
    e.af1_raw = broadcast_signed(m.af1, -43);
    e.tgd_raw = broadcast_signed(m.tgd, -31);
    e.crs_raw = broadcast_signed(m.crs, -5);
    e.delta_n_raw = broadcast_signed(m.delta_n / kPi, -43);
    e.m0_raw = broadcast_signed(wrap_pi(m.m0 + n * dt) / kPi, -31);
    e.cuc_raw = broadcast_signed(m.cuc, -29);
    e.e_raw = broadcast_unsigned(m.e, -33);
    e.cus_raw = broadcast_signed(m.cus, -29);
    e.sqrt_a_raw = broadcast_unsigned(m.sqrt_a, -19);
    e.cic_raw = broadcast_signed(m.cic, -29);
    const double node =
        m.node_longitude + (m.omega_dot - kEarthRotationRate) * dt + kEarthRotationRate * toe_time.sow;
    e.omega0_raw = broadcast_signed(wrap_pi(node) / kPi, -31);
    e.cis_raw = broadcast_signed(m.cis, -29);
    e.i0_raw = broadcast_signed((m.i0 + m.idot * dt) / kPi, -31);
    e.crc_raw = broadcast_signed(m.crc, -5);
    e.omega_raw = broadcast_signed(m.omega / kPi, -31);
    e.omega_dot_raw = broadcast_signed(m.omega_dot / kPi, -43);
    e.idot_raw = broadcast_signed(m.idot / kPi, -43);
    e.broadcast_from = from_whole_seconds(block_start);
    return e;
}

}  // namespace

Constellation builtin_constellation(GpsTime from, GpsTime until) {
    Constellation c;
    c.utc_a0 = -9.313225746155e-10;
    c.utc_a1 = -3.552713678801e-15;
    const int64_t reference = static_cast<int64_t>(from.week) * kSecondsPerWeek;
    const int64_t first = (whole_seconds(from) / kIssueSeconds - 1) * kIssueSeconds;
    const int64_t last = whole_seconds(until) + kIssueSeconds;
    for (int plane = 0; plane < kPlanes; ++plane) {
        const int slots = kPrnOfSlot[plane][5] != 0 ? 6 : 5;
        for (int slot = 0; slot < slots; ++slot) {
            const int prn = kPrnOfSlot[plane][slot];
            const OrbitModel m = model_of(plane, slot, slots, prn);
            for (int64_t start = first; start <= last; start += kIssueSeconds)
                c.issues[prn].push_back(issue_of(m, prn, reference, start));
        }
    }
    return c;
}

}  // namespace sim
