// Reads the GPS ephemerides of a RINEX 2 navigation file into broadcast integers,
// so that the simulated satellites send exactly what the file records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "simulate/constants.h"
#include "simulate/constellation.h"

namespace sim {

namespace {

// A field of a line; RINEX writes exponents with D as well as E.
double field(const std::string& line, size_t start, size_t width) {
    // RINEX lines may end before their last column, so a field wholly past the end reads as 0; the
    // test also keeps substr from throwing.
    if (start >= line.size()) return 0.0;
    std::string s = line.substr(start, width);
    std::replace(s.begin(), s.end(), 'D', 'E');
    std::replace(s.begin(), s.end(), 'd', 'E');
    // A blank field also converts to 0, so callers cannot tell a missing value from a zero one.
    return std::strtod(s.c_str(), nullptr);
}

// Smallest URA index whose accuracy in metres is at least the value given.
uint8_t ura_index_of(double metres) {
    // Metres 2.4 gives index 1, since 2.0 is too small and 2.8 is enough. The 1e-9 lets a value
    // printed as a table entry match that entry despite rounding.
    static constexpr double kUra[15] = {2.0,  2.8,   4.0,   5.7,   8.0,    11.3,   16.0,  32.0,
                                        64.0, 128.0, 256.0, 512.0, 1024.0, 2048.0, 4096.0};
    for (uint8_t i = 0; i < 15; ++i)
        if (metres <= kUra[i] + 1e-9) return i;
    // Anything above 4096 m ends up here.
    return 15;
}

bool has_label(const std::string& line, const char* label) {
    // Header labels start at column 61, index 60. Only the label's own length is compared, so
    // padding or a carriage return after it does no harm.
    return line.size() > 60 && line.compare(60, std::strlen(label), label) == 0;
}

}  // namespace

// Reads the header, then records of eight lines each. Values go into c as they are read, so after
// a false return c may be partly filled; issues are appended to whatever c already holds.
bool read_rinex_nav(const std::string& path, Constellation* c, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    bool header_done = false;
    while (!header_done && std::getline(in, line)) {
        // The ionosphere, UTC and leap second lines are optional: when one is absent, c keeps the
        // values it came with.
        if (has_label(line, "ION ALPHA")) {
            for (int i = 0; i < 4; ++i) c->iono.alpha[i] = field(line, 2 + 12 * i, 12);
        } else if (has_label(line, "ION BETA")) {
            for (int i = 0; i < 4; ++i) c->iono.beta[i] = field(line, 2 + 12 * i, 12);
        } else if (has_label(line, "DELTA-UTC")) {
            c->utc_a0 = field(line, 3, 19);
            c->utc_a1 = field(line, 22, 19);
            c->utc_tot = field(line, 41, 9);
            c->utc_week = static_cast<int32_t>(field(line, 50, 9));
        } else if (has_label(line, "LEAP SECONDS")) {
            c->leap_seconds = static_cast<int32_t>(field(line, 0, 6));
        } else if (has_label(line, "END OF HEADER")) {
            header_done = true;
        }
    }
    if (!header_done) {
        *error = path + ": no END OF HEADER";
        return false;
    }
    int count = 0;
    std::string lines[8];
    while (std::getline(in, lines[0])) {
        if (lines[0].find_first_not_of(" \r") == std::string::npos) continue;
        // The whole record is read before its satellite number is looked at, so that skipping a
        // record leaves the stream at the start of the next one.
        for (int i = 1; i < 8; ++i) {
            if (!std::getline(in, lines[i])) {
                *error = path + ": record cut short";
                return false;
            }
        }
        const std::string& l0 = lines[0];
        const int prn = static_cast<int>(field(l0, 0, 2));
        if (prn < 1 || prn > kMaxSatellites) continue;
        double v[31];  // clock line, then seven orbit lines of four fields
        v[0] = field(l0, 22, 19);
        v[1] = field(l0, 41, 19);
        v[2] = field(l0, 60, 19);
        for (int i = 1; i < 8; ++i)
            for (int k = 0; k < 4; ++k) v[3 + (i - 1) * 4 + k] = field(lines[i], 3 + 19 * k, 19);
        int year = static_cast<int>(field(l0, 2, 3));
        // Two-digit years 80 to 99 mean 1980 to 1999, and 0 to 79 mean 2000 to 2079.
        year += year < 80 ? 2000 : 1900;
        const Calendar toc_cal{year,
                               static_cast<int32_t>(field(l0, 5, 3)),
                               static_cast<int32_t>(field(l0, 8, 3)),
                               static_cast<int32_t>(field(l0, 11, 3)),
                               static_cast<int32_t>(field(l0, 14, 3)),
                               field(l0, 17, 5)};
        const GpsTime toc = gps_from_calendar(toc_cal);

        BroadcastEphemeris e;
        e.prn = static_cast<uint8_t>(prn);
        // The exponents are the GPS message's scale factors; af0, for example, counts units of
        // 2^-31 s.
        e.af0_raw = broadcast_signed(v[0], -31);
        e.af1_raw = broadcast_signed(v[1], -43);
        e.af2_raw = broadcast_signed(v[2], -55);
        e.iode = static_cast<uint8_t>(std::llround(v[3]));
        e.crs_raw = broadcast_signed(v[4], -5);
        // RINEX gives angles in radians but the satellite sends semicircles, hence the division by
        // pi here and for the other angles and angular rates.
        e.delta_n_raw = broadcast_signed(v[5] / kPi, -43);
        e.m0_raw = broadcast_signed(v[6] / kPi, -31);
        e.cuc_raw = broadcast_signed(v[7], -29);
        e.e_raw = broadcast_unsigned(v[8], -33);
        e.cus_raw = broadcast_signed(v[9], -29);
        e.sqrt_a_raw = broadcast_unsigned(v[10], -19);
        // The time of ephemeris is sent in units of 16 s: 345600 becomes 21600.
        e.toe_raw = static_cast<uint16_t>(std::llround(v[11] / 16.0));
        e.cic_raw = broadcast_signed(v[12], -29);
        e.omega0_raw = broadcast_signed(v[13] / kPi, -31);
        e.cis_raw = broadcast_signed(v[14], -29);
        e.i0_raw = broadcast_signed(v[15] / kPi, -31);
        e.crc_raw = broadcast_signed(v[16], -5);
        e.omega_raw = broadcast_signed(v[17] / kPi, -31);
        e.omega_dot_raw = broadcast_signed(v[18] / kPi, -43);
        e.idot_raw = broadcast_signed(v[19] / kPi, -43);
        e.l2_code = static_cast<uint8_t>(std::llround(v[20]));
        e.week = static_cast<int32_t>(std::llround(v[21]));
        e.l2p_flag = static_cast<uint8_t>(std::llround(v[22]));
        e.ura_index = ura_index_of(v[23]);
        e.health = static_cast<uint8_t>(std::llround(v[24]));
        e.tgd_raw = broadcast_signed(v[25], -31);
        e.iodc = static_cast<uint16_t>(std::llround(v[26]));
        // The flag marks a fit interval longer than four hours; a blank field reads 0 and leaves
        // it clear.
        e.fit_interval_flag = v[28] > 4.0 ? 1 : 0;
        // The clock reference time comes as a calendar date, so it is first turned into seconds
        // from the start of the record's week; 7200 s becomes 450.
        e.toc_raw = static_cast<uint16_t>(std::llround(seconds_between(toc, GpsTime{e.week, 0.0}) / 16.0));
        // The record's transmission time is when its subframe 1 was first received;
        // the broadcast began at the start of that frame.
        const double sent = v[27];
        // A subframe 1 received at 345618 s belongs to the frame begun at 345600. Floor also
        // rounds a negative time to the earlier frame: -12 becomes -30.
        e.broadcast_from = normalise(GpsTime{e.week, std::floor(sent / 30.0) * 30.0});
        c->issues[prn].push_back(e);
        ++count;
    }
    if (count == 0) {
        *error = path + ": no GPS ephemeris";
        return false;
    }
    for (auto& list : c->issues) {
        // Orders each satellite's issues by when their broadcast began; issues that began together
        // stay in file order.
        std::stable_sort(list.begin(), list.end(),
                         [](const BroadcastEphemeris& a, const BroadcastEphemeris& b) {
                             return seconds_between(a.broadcast_from, b.broadcast_from) < 0;
                         });
    }
    return true;
}

}  // namespace sim
