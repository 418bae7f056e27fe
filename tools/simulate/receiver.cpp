#include "simulate/receiver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "simulate/constants.h"
#include "simulate/dop.h"
#include "simulate/nav_message.h"
#include "simulate/orbit.h"

namespace sim {

namespace {

constexpr int kChannels = 12;
constexpr double kBitSyncSeconds = 1.0;   // from acquisition to data-bit alignment
constexpr double kDopplerStep = 0.05;     // s, half step of the numerical range rate
constexpr double kPowerOnLead = 30.0;     // s the receiver ran before the first epoch
constexpr int32_t kPowerOnWeek = 1635;    // the week a SiRFstarIV counts from until it has GPS time
constexpr double kClockStep = 1e6;        // ns: the receiver steps its clock by 1 ms
constexpr int64_t kPushInterval = 60000;  // ms between the host's ephemeris pushes

struct Channel {
    int prn = 0;  // 0: free
    GpsTime acquired;
    double phase_offset = 0;                  // m: carrier phase minus the modelled phase
    const BroadcastEphemeris* eph = nullptr;  // issue used for the last measurement
    int64_t next_slot = 0;                    // next six-second subframe slot to deliver
    bool inverted = false;
    bool frame_synced = false;
    uint8_t subframes_seen = 0;  // bit k - 1 set once subframe k was delivered
    double travel_time = 0.075;
    bool unlocked_last = true;  // the last measurement had no continuous phase lock
    LookAngles look;
    uint8_t cno[10] = {};
};

struct Receiver {
    const Scenario* sc;
    const Constellation* constellation;
    Vec3 station;
    Geodetic station_geo;
    IonoParameters iono;  // as broadcast, so the broadcast model removes it
    SystemMessage system;
    AlmanacEntry almanac[kMaxSatellites + 1];
    int64_t almanac_toa = -1;
    int32_t leap_seconds = 0;
    Channel channels[kChannels];
    Random random;
    Random impairments;  // slips and multipath only, drawn only when asked for
    // Written at the end of write_solution() and read by the clock message of the next epoch.
    int used_last_epoch = 0;
    uint64_t acquisitions = 0;
    uint32_t pushes = 0;  // host ephemeris pushes written
    double drift;         // s/s
    LogWriter* log;
    ReceiverStats* stats;
};

// The parts of a measurement that do not depend on the receiver clock.
struct Modelled {
    double code;   // m: range - satellite clock + troposphere + ionosphere
    double phase;  // m: range - satellite clock + troposphere - ionosphere
    double travel_time;
    LookAngles look;
};

// Noise-free measurement at GPS time t. The ionosphere delays the code and advances the phase by
// the same amount, hence the opposite signs: with 5 m of ionosphere, code minus phase is 10 m. The
// receiver clock is left out so that measure() can difference two calls for a range rate without
// seeing clock steps.
Modelled model(const Receiver& rx, const BroadcastEphemeris& eph, GpsTime t) {
    const EphemerisValues v = ephemeris_values(eph);
    const SignalPath p = signal_path(eph, v, t, rx.station);
    Modelled m;
    m.look = look_angles(rx.station_geo, rx.station, p.sat_position);
    double iono = 0, tropo = 0;
    if (rx.sc->atmosphere) {
        iono = ionosphere_delay(rx.iono, rx.station_geo, m.look, t.sow);
        tropo = troposphere_delay(rx.station_geo, m.look.elevation);
    }
    // A satellite clock that is ahead makes the pseudorange shorter, so its offset is subtracted:
    // 1 microsecond takes off about 300 m.
    const double geometric = p.range - kSpeedOfLight * p.sat_clock + tropo;
    m.code = geometric + iono;
    m.phase = geometric - iono;
    m.travel_time = p.travel_time;
    return m;
}

// Takes the satellite's position at t itself, without light time or Earth rotation, so the result
// can differ slightly from the elevation that measure() stores in the channel.
double elevation_now(const Receiver& rx, const BroadcastEphemeris& eph, GpsTime t) {
    const SatelliteState s = satellite_state(eph, ephemeris_values(eph), t);
    return look_angles(rx.station_geo, rx.station, s.position).elevation;
}

// Joins week and second into one count, so that subframe slots run on across a week boundary.
double abs_seconds(GpsTime t) {
    return static_cast<double>(t.week) * kSecondsPerWeek + t.sow;
}

// Receiver clock minus GPS time, in whole nanoseconds as MID 7 reports it.
int64_t clock_bias_ns(const Receiver& rx, double since_start) {
    const double start = rx.sc->clock_bias_ns;
    double bias = start + rx.drift * since_start * 1e9;
    // Removes the whole milliseconds crossed since the start, which keeps the bias inside the
    // millisecond it started in. Starting at 400,000 ns, an accumulated 1,300,000 ns has crossed
    // one boundary and is reported as 300,000 ns. Without steering the bias grows freely.
    if (rx.sc->clock_steering)
        bias -= (std::floor(bias / kClockStep) - std::floor(start / kClockStep)) * kClockStep;
    return std::llround(bias);
}

// Rebuilds the almanac when the reference time moves on to another multiple of 4096 s; otherwise
// the stored one is reused. The initial almanac_toa of -1 matches no real value and forces the
// first build. At second 10,000 the reference is 8192, sent as the raw value 2.
void refresh_system_message(Receiver* rx, GpsTime t) {
    int64_t toa = static_cast<int64_t>(t.sow) / 4096 * 4096;
    if (toa == rx->almanac_toa) return;
    rx->almanac_toa = toa;
    for (int prn = 1; prn <= kMaxSatellites; ++prn) {
        const BroadcastEphemeris* e = broadcast_at(*rx->constellation, prn, t);
        // Cleared before the lookup, so a satellite that no longer has a broadcast issue drops out
        // instead of keeping its older entry.
        rx->system.almanac[prn] = nullptr;
        if (e == nullptr) continue;
        rx->almanac[prn] = almanac_from_ephemeris(*e, static_cast<double>(toa));
        rx->system.almanac[prn] = &rx->almanac[prn];
    }
    rx->system.almanac_toa_raw = static_cast<uint32_t>(toa / 4096);
    rx->system.almanac_week = static_cast<uint32_t>(t.week) & 0xFF;
}

void update_tracking(Receiver* rx, GpsTime t) {
    const double mask = rx->sc->elevation_mask_deg * kPi / 180.0;
    bool tracked[kMaxSatellites + 1] = {};
    for (Channel& ch : rx->channels) {
        if (ch.prn == 0) continue;
        const BroadcastEphemeris* e = broadcast_at(*rx->constellation, ch.prn, t);
        if (e == nullptr || elevation_now(*rx, *e, t) < mask) {
            ch = Channel{};
            continue;
        }
        tracked[ch.prn] = true;
        ++rx->stats->visible;
    }
    struct Candidate {
        int prn;
        double elevation;
    };
    Candidate rising[kMaxSatellites];
    int n = 0;
    for (int prn = 1; prn <= kMaxSatellites; ++prn) {
        if (tracked[prn]) continue;
        const BroadcastEphemeris* e = broadcast_at(*rx->constellation, prn, t);
        if (e == nullptr) continue;
        const double el = elevation_now(*rx, *e, t);
        if (el >= mask) rising[n++] = {prn, el};
    }
    rx->stats->visible += static_cast<uint64_t>(n);
    std::sort(rising, rising + n,
              [](const Candidate& a, const Candidate& b) { return a.elevation > b.elevation; });
    int next = 0;
    for (int i = 0; i < kChannels && next < n; ++i) {
        Channel& ch = rx->channels[i];
        if (ch.prn != 0) continue;
        ch = Channel{};
        ch.prn = rising[next++].prn;
        ch.acquired = t;
        ch.inverted = rx->sc->mixed_polarity && (ch.prn + rx->acquisitions) % 3 == 0;
        ch.next_slot = static_cast<int64_t>(std::ceil((abs_seconds(t) + kBitSyncSeconds) / 6.0));
        ++rx->acquisitions;
    }
}

double cno_of_elevation(double elevation) {
    return 30.0 + 18.0 * std::sin(std::max(elevation, 0.0));
}

// Carrier-to-noise follows elevation, from 30 at the horizon through 39 at 30 degrees to 48 at the
// zenith. The ten values get separate noise, and the clamp to 20..55 comes before the narrowing to
// a byte.
void fill_cno(Receiver* rx, Channel* ch) {
    const double base = cno_of_elevation(ch->look.elevation);
    for (uint8_t& c : ch->cno) {
        const double v = base + 0.8 * rx->sc->noise_scale * next_gaussian(&rx->random);
        c = static_cast<uint8_t>(std::clamp(std::lround(v), 20L, 55L));
    }
}

// Whether an event of `per_hour` happens within one interval.
bool happens(Receiver* rx, double per_hour) {
    return per_hour > 0.0 && next_uniform(&rx->impairments) < per_hour * rx->sc->interval_ms / 3.6e6;
}

// A cycle slip of 2 to 30 whole cycles either way (one cycle is within what a phase
// checked against the Doppler can tell from noise).
double slip_metres(Receiver* rx) {
    const double cycles = 2.0 + std::floor(next_uniform(&rx->impairments) * 29.0);
    return (next_uniform(&rx->impairments) < 0.5 ? -cycles : cycles) * kL1Wavelength;
}

// Code multipath: white, of RMS multipath_m at 10 degrees, falling off as 1 / sin(elevation).
double code_multipath(Receiver* rx, double elevation) {
    const double m = rx->sc->multipath_m;
    if (m <= 0.0) return 0.0;
    const double sigma = m * std::sin(10.0 * kPi / 180.0) / std::max(std::sin(elevation), 0.05);
    const double error = sigma * next_gaussian(&rx->impairments);
    const int bin = std::clamp(static_cast<int>(elevation * 180.0 / kPi / 10.0), 0, kElevationBins - 1);
    rx->stats->injected.multipath_squares[bin] += error * error;
    ++rx->stats->injected.multipath_count[bin];
    return error;
}

// One channel's MID 28; also keeps the channel's carrier phase continuous.
NavLibMeasurementRecord measure(Receiver* rx, int index, GpsTime t, int64_t bias_ns) {
    Channel& ch = rx->channels[index];
    const BroadcastEphemeris& eph = *broadcast_at(*rx->constellation, ch.prn, t);
    const double bias = static_cast<double>(bias_ns) * 1e-9;
    const double noise = rx->sc->noise_scale;
    const Modelled now = model(*rx, eph, t);
    ch.look = now.look;
    ch.travel_time = now.travel_time;

    const double sin_el = std::max(std::sin(now.look.elevation), 0.05);
    const double code_sigma = std::min(0.3 + 0.25 / sin_el, 3.0);
    const double pseudorange = now.code + kSpeedOfLight * bias +
                               noise * code_sigma * next_gaussian(&rx->random) +
                               code_multipath(rx, now.look.elevation);
    if (ch.eph == nullptr) {
        // Acquisition: the carrier phase starts out near the pseudorange, a whole number of
        // cycles from the true phase, as a receiver's phase counter does: double differences
        // of the ambiguities are then integers, which carrier-phase positioning needs.
        const double cycles = (pseudorange - (now.phase + kSpeedOfLight * bias)) / kL1Wavelength;
        ch.phase_offset = std::round(cycles) * kL1Wavelength;
    } else if (ch.eph != &eph) {
        // A new issue of data took over: keep the phase continuous across the switch.
        ch.phase_offset += model(*rx, *ch.eph, t).phase - now.phase;
    }
    ch.eph = &eph;
    // Slips only where the phase was locked before and is locked now, so that each one
    // is a break in a continuous arc.
    const double in_track = seconds_between(t, ch.acquired);
    bool flagged = false;
    if (!ch.unlocked_last && in_track >= kBitSyncSeconds) {
        flagged = happens(rx, rx->sc->flagged_slips_per_hour);
        if (flagged) {
            ch.phase_offset += slip_metres(rx);
            ++rx->stats->injected.flagged_slips;
        } else if (happens(rx, rx->sc->unflagged_slips_per_hour)) {
            ch.phase_offset += slip_metres(rx);
            ++rx->stats->injected.unflagged_slips;
        }
    }
    const double phase =
        now.phase + kSpeedOfLight * bias + ch.phase_offset + noise * 0.002 * next_gaussian(&rx->random);
    // Rate of the carrier phase, receiver clock drift included (clock steps excluded).
    const Modelled before = model(*rx, eph, add_seconds(t, -kDopplerStep));
    const Modelled after = model(*rx, eph, add_seconds(t, kDopplerStep));
    const double rate = (after.phase - before.phase) / (2 * kDopplerStep) + kSpeedOfLight * rx->drift +
                        noise * 0.02 * next_gaussian(&rx->random);
    fill_cno(rx, &ch);

    NavLibMeasurementRecord m{};
    m.channel = static_cast<uint8_t>(index);
    m.time_tag = static_cast<uint32_t>(
        std::llround((seconds_between(t, rx->sc->start) + kPowerOnLead + bias) * 1000.0));
    m.sv_id = static_cast<uint8_t>(ch.prn);
    m.gps_software_time = std::fmod(t.sow + bias, static_cast<double>(kSecondsPerWeek));
    m.pseudorange = pseudorange;
    m.carrier_frequency = static_cast<float>(rate);
    m.carrier_phase = phase;
    m.time_in_track = static_cast<uint16_t>(std::min<int64_t>(std::llround(in_track * 1000.0), 65535));
    // Bit 0: 10 ms coherent integration; bits 1-2: code, then data-frame alignment.
    m.sync_flags = in_track < kBitSyncSeconds ? 0x01 : (ch.frame_synced ? 0x07 : 0x03);
    if (flagged) m.sync_flags &= ~0x02u;  // bit 1 clear: the phase lost lock
    ch.unlocked_last = (m.sync_flags & 0x02u) == 0;
    std::memcpy(m.cno, ch.cno, sizeof m.cno);
    m.delta_range_interval = static_cast<uint16_t>(rx->sc->interval_ms);
    m.mean_delta_range_time = static_cast<uint16_t>(rx->sc->interval_ms / 2);
    return m;
}

// Builds the state up as tracking matures: 0x33 on acquisition, 0x37 after one second, 0x3F after
// a first subframe and 0xBF once subframes 1, 2 and 3 have been delivered, in whatever order.
// Subframes are written after the tracker message, so they show up here one epoch later.
uint16_t tracker_state(const Channel& ch, GpsTime t) {
    uint16_t state = 0x33;  // acquired, carrier phase valid, pull-in done, code locked
    if (seconds_between(t, ch.acquired) >= kBitSyncSeconds) state |= 0x04;
    if (ch.frame_synced) state |= 0x08;
    if ((ch.subframes_seen & 7) == 7) state |= 0x80;
    return state;
}

void write(Receiver* rx, const Payload& p) {
    write_frame(rx->log, p);
}

// GLONASS satellites of a SiRFstarV, which the simulator does not fly: four slots on
// fixed tracks across the sky, the first two used in the solution.
constexpr int kGlonassShown = 4;
constexpr int kGlonassUsed = 2;

// MID 67: the satellite data of the epoch as a set of two SID 16 messages (the GPS
// channels, then the GLONASS slots), then the solution (SID 1).
void write_gnss_messages(Receiver* rx, GpsTime t, const GeodeticNavigationRecord& m41, int used,
                         uint8_t hdop_byte) {
    GnssSatellite entries[kChannels + kGlonassShown] = {};
    int count = 0;
    for (const Channel& ch : rx->channels) {
        if (ch.prn == 0) continue;
        GnssSatellite& s = entries[count++];
        s.info = static_cast<uint16_t>(ch.prn);
        double az = ch.look.azimuth * 1800.0 / kPi;
        // Tenths of a degree in 0..3599. The remainder in the next line is still needed after this
        // wrap, since 3599.7 rounds to 3600, which must become 0.
        if (az < 0) az += 3600.0;
        s.azimuth = static_cast<uint16_t>(std::lround(az) % 3600);
        s.elevation = static_cast<int16_t>(std::lround(ch.look.elevation * 1800.0 / kPi));
        s.cno = static_cast<uint16_t>(ch.cno[0] * 10u);
        s.status = ch.eph != nullptr ? 0x8000u : 0;
    }
    // The slots stay 90 degrees apart while they turn. At second 1800 the turn is 0.5, so slot k =
    // 1 stands at 1800 + 900 = 2700 tenths, or 270 degrees.
    const double turn = std::fmod(t.sow / 3600.0, 1.0);  // one turn of azimuth an hour
    for (int k = 0; k < kGlonassShown; ++k) {
        GnssSatellite& s = entries[count++];
        s.info = static_cast<uint16_t>(0x4000 | (k + 1));
        s.azimuth = static_cast<uint16_t>(std::lround(std::fmod(turn * 3600.0 + 900.0 * k, 3600.0)));
        s.elevation = static_cast<int16_t>(200 + 150 * k);
        s.cno = static_cast<uint16_t>(350 + 20 * k);
        s.status = k < kGlonassUsed ? 0x8000u : 0;
    }
    GnssSatelliteDataRecord m16{};
    m16.gps_week = static_cast<uint16_t>(t.week);
    m16.gps_tow = m41.gps_tow;
    m16.satellites_in_set = static_cast<uint8_t>(count);
    // If the whole list is shorter than one message's capacity, the first part carries it all and
    // the second goes out with blank entries; otherwise the split falls after twelve entries.
    const int first_part = count < static_cast<int>(kGnssSatellitesPerMessage) ? count : kChannels;
    Payload p;
    for (int part = 0; part < 2; ++part) {
        const int from = part == 0 ? 0 : first_part, to = part == 0 ? first_part : count;
        // The high digit is the number of parts and the low digit the part, counted from one:
        // 0x21, then 0x22.
        m16.message_info = static_cast<uint8_t>(0x20 | (part + 1));
        for (int i = 0; i < static_cast<int>(kGnssSatellitesPerMessage); ++i)
            m16.satellites[i] = from + i < to ? entries[from + i] : GnssSatellite{};
        encode_mid67_sid16(m16, &p);
        write(rx, p);
    }
    GnssNavigationSolutionRecord m1{};
    m1.solution_validity = used >= 4 ? 0 : 1;
    m1.solution_info = used >= 4 ? 4 : 0;
    m1.gps_week = m41.extended_week;
    m1.gps_tow = m41.gps_tow;
    m1.utc_year = m41.utc_year;
    m1.utc_month = m41.utc_month;
    m1.utc_day = m41.utc_day;
    m1.utc_hour = m41.utc_hour;
    m1.utc_minute = m41.utc_minute;
    m1.utc_second = m41.utc_second;
    m1.leap_seconds = static_cast<uint8_t>(rx->leap_seconds);
    m1.datum = 21;
    m1.latitude = m41.latitude;
    m1.longitude = m41.longitude;
    m1.altitude_ellipsoid = m41.altitude_ellipsoid;
    m1.altitude_msl = m41.altitude_msl;
    m1.hdop = hdop_byte;
    // These are fixed multiples of the horizontal value, not computed from geometry, and are
    // capped to fit a byte. A horizontal DOP of 1.0 is byte 5 and gives 10 here, then 7 (15 / 2
    // rounded down) and 15.
    m1.pdop = static_cast<uint8_t>(std::min(255, hdop_byte * 2));
    m1.vdop = static_cast<uint8_t>(std::min(255, hdop_byte * 3 / 2));
    m1.gdop = static_cast<uint8_t>(std::min(255, hdop_byte * 3));
    m1.tdop = hdop_byte;
    m1.satellites_in_solution = static_cast<uint8_t>(used + (used >= 4 ? kGlonassUsed : 0));
    encode_mid67_sid1(m1, &p);
    write(rx, p);
}

// No position is solved for: the reported fix is the true station plus noise, and the satellites
// only set the fix kind, the DOP and the error estimates. The look angles and eph must be those
// measure() stored for this epoch.
void write_solution(Receiver* rx, GpsTime t, int64_t bias_ns) {
    const double noise = rx->sc->noise_scale;
    int used = 0;
    uint32_t used_list = 0;
    Vec3 directions[kChannels];
    for (const Channel& ch : rx->channels) {
        if (ch.prn == 0 || ch.eph == nullptr) continue;
        used_list |= 1u << (ch.prn - 1);
        const double ce = std::cos(ch.look.elevation);
        // Unit vector towards the satellite in east, north and up components.
        directions[used++] = {ce * std::sin(ch.look.azimuth), ce * std::cos(ch.look.azimuth),
                              std::sin(ch.look.elevation)};
    }
    const double hdop = horizontal_dop(directions, used);
    // Steps of 0.2, so 1.2 becomes 6. The clamp limits the reported range to 0.2 through 51.
    const uint8_t hdop_byte = static_cast<uint8_t>(std::clamp(std::lround(hdop * 5.0), 1L, 255L));
    const uint8_t fix_kind = used >= 4 ? 4 : (used == 3 ? 3 : 0);
    Vec3 pos = rx->station;
    // Braced initialisers are evaluated left to right, so the three draws go to x, y and z in a
    // fixed order; as function arguments their order would be up to the compiler.
    pos = pos + Vec3{noise * next_gaussian(&rx->random), noise * next_gaussian(&rx->random),
                     noise * next_gaussian(&rx->random)};
    const Geodetic geo = geodetic_from_ecef(pos);
    const uint32_t tow_cs = static_cast<uint32_t>(std::llround(t.sow * 100.0));
    const double bias_m = static_cast<double>(bias_ns) * 1e-9 * kSpeedOfLight;

    MeasuredNavigationRecord m2{};
    m2.x_position = static_cast<int32_t>(std::lround(pos.x));
    m2.y_position = static_cast<int32_t>(std::lround(pos.y));
    m2.z_position = static_cast<int32_t>(std::lround(pos.z));
    m2.mode1 = fix_kind;
    m2.hdop = hdop_byte;
    m2.gps_week = static_cast<uint16_t>(t.week & 0x3FF);  // MID 2 reports the 10-bit week
    m2.gps_tow = tow_cs;
    m2.svs_in_fix = static_cast<uint8_t>(used);
    for (int i = 0; i < kChannels; ++i) m2.channel_prn[i] = static_cast<uint8_t>(rx->channels[i].prn);
    Payload mid2;
    const Generation generation = rx->sc->generation;
    // Encoded ahead of the generation branches because they all send it, at different places in
    // the sequence.
    encode_mid2(m2, &mid2, generation == Generation::Sirf5 ? kChannelsWide : kChannelsClassic);
    if (generation == Generation::Sirf2No41) {
        write(rx, mid2);
        // This early exit skips the assignment at the end of the function, so the count is stored
        // here too.
        rx->used_last_epoch = used;
        return;
    }

    GeodeticNavigationRecord m41{};
    m41.nav_valid = fix_kind ? 0 : 1;
    // Zero means valid here, the reverse of a flag; three satellites are enough for a valid fix.
    m41.nav_type = fix_kind;
    m41.extended_week = static_cast<uint16_t>(t.week);
    m41.gps_tow = static_cast<uint32_t>(std::llround(t.sow * 1000.0));
    // UTC runs behind GPS time by the leap seconds. Subtracting them before the calendar
    // conversion lets the date roll back as well just after midnight.
    const Calendar utc = calendar_from_gps(add_seconds(t, -rx->leap_seconds));
    m41.utc_year = static_cast<uint16_t>(utc.year);
    m41.utc_month = static_cast<uint8_t>(utc.month);
    m41.utc_day = static_cast<uint8_t>(utc.day);
    m41.utc_hour = static_cast<uint8_t>(utc.hour);
    m41.utc_minute = static_cast<uint8_t>(utc.minute);
    m41.utc_second = static_cast<uint16_t>(std::llround(utc.second * 1000.0));
    m41.satellite_id_list = used_list;
    m41.latitude = static_cast<int32_t>(std::llround(geo.latitude * 180.0 / kPi * 1e7));
    m41.longitude = static_cast<int32_t>(std::llround(geo.longitude * 180.0 / kPi * 1e7));
    m41.altitude_ellipsoid = static_cast<int32_t>(std::llround(geo.height * 100.0));
    m41.altitude_msl = m41.altitude_ellipsoid;  // geoid separation not modelled
    m41.map_datum = 21;                         // WGS 84
    // Error estimates grow in proportion to the horizontal DOP: 1.5 gives 450 here, then 675 and
    // 300.
    m41.ehpe = static_cast<uint32_t>(std::lround(hdop * 300.0));
    m41.evpe = static_cast<uint32_t>(std::lround(hdop * 450.0));
    m41.ete = static_cast<uint32_t>(std::lround(hdop * 200.0));
    m41.ehve = static_cast<uint16_t>(std::lround(hdop * 10.0));
    // In centimetres, a 32-bit field is full at a bias of about 71.6 ms, which an unsteered clock
    // can exceed; the value then stays at the limit instead of changing sign.
    m41.clock_bias =
        static_cast<int32_t>(std::clamp(std::llround(bias_m * 100.0), -2147483647LL, 2147483647LL));
    m41.clock_bias_error = 500;
    m41.clock_drift = static_cast<int32_t>(std::llround(rx->drift * kSpeedOfLight * 100.0));
    m41.clock_drift_error = 20;
    m41.svs_in_fix = static_cast<uint8_t>(used);
    m41.hdop = hdop_byte;
    if (generation == Generation::Sirf2) {
        // That firmware never fills the solution's kind or UTC, and counts 10-bit weeks.
        m41.nav_type = 0;
        m41.extended_week = static_cast<uint16_t>(t.week & 0x3FF);
        m41.utc_year = 0;
        m41.utc_month = m41.utc_day = m41.utc_hour = m41.utc_minute = 0;
        m41.utc_second = 0;
    }
    // A SiRFstarV sends its MID 67 messages first; SiRF-II firmware sends MID 41 before MID 2.
    if (generation == Generation::Sirf5) write_gnss_messages(rx, t, m41, used, hdop_byte);
    Payload mid41;
    encode_mid41(m41, &mid41);
    if (generation == Generation::Sirf2) {
        write(rx, mid41);
        write(rx, mid2);
    } else {
        write(rx, mid2);
        write(rx, mid41);
    }
    rx->used_last_epoch = used;
}

// Entries are placed by channel number, so an idle channel leaves a zeroed entry in its position
// rather than closing the gap.
void write_tracker(Receiver* rx, GpsTime t) {
    const bool wide = rx->sc->generation == Generation::Sirf5;
    TrackerDataRecord m4{};
    m4.gps_week = static_cast<int16_t>(t.week & 0x3FF);  // MID 4 reports the 10-bit week
    m4.gps_tow = static_cast<uint32_t>(std::llround(t.sow * 100.0));
    m4.channel_count = kChannels;
    for (int i = 0; i < kChannels; ++i) {
        const Channel& ch = rx->channels[i];
        if (ch.prn == 0) continue;
        TrackerChannel& c = m4.channels[i];
        c.sv_id = static_cast<uint8_t>(ch.prn);
        // Units of 1.5 degrees, 240 to the circle: 359.5 degrees rounds to 240 and wraps to 0. The
        // elevation below is in half degrees, so 45 becomes 90.
        c.azimuth = static_cast<uint8_t>(std::lround(ch.look.azimuth * 180.0 / kPi / 1.5) % 240);
        c.elevation = static_cast<uint8_t>(std::lround(std::max(ch.look.elevation, 0.0) * 180.0 / kPi * 2.0));
        c.state = tracker_state(ch, t);
        std::memcpy(c.cno, ch.cno, sizeof c.cno);
    }
    Payload p;
    if (wide) m4.channel_count = kChannelsWide;  // 18 channels, the last ones idle here
    encode_mid4(m4, &p, wide ? kChannelsWide : kChannelsClassic);
    write(rx, p);
}

// Subframes whose last bit reaches the antenna after this epoch and before the next.
void write_subframes(Receiver* rx, GpsTime t) {
    const double now = abs_seconds(t);
    const double next = now + rx->sc->interval_ms / 1000.0;
    for (int i = 0; i < kChannels; ++i) {
        Channel& ch = rx->channels[i];
        if (ch.prn == 0) continue;
        while (static_cast<double>(6 * (ch.next_slot + 1)) + ch.travel_time <= next) {
            const int64_t slot = ch.next_slot++;
            if (static_cast<double>(6 * (slot + 1)) + ch.travel_time <= now) continue;
            const int64_t start = 6 * slot;
            const int subframe_id = static_cast<int>(slot % 5) + 1;
            const int64_t frame_start = start - 6 * (subframe_id - 1);
            const uint32_t tow_count = static_cast<uint32_t>((start + 6) % kSecondsPerWeek / 6);
            SubframeData data;
            if (subframe_id <= 3) {
                const BroadcastEphemeris* e =
                    broadcast_at(*rx->constellation, ch.prn, from_whole_seconds(frame_start));
                data = ephemeris_subframe(*e, subframe_id, tow_count);
            } else {
                refresh_system_message(rx, from_whole_seconds(frame_start));
                const int page = static_cast<int>(frame_start % kSecondsPerWeek / 30 % 25) + 1;
                data = system_subframe(rx->system, subframe_id, page, tow_count);
            }
            SubframeDataRecord m8{};
            m8.channel = static_cast<uint8_t>(i);
            m8.sv_id = static_cast<uint8_t>(ch.prn);
            const SubframeWords words = transmit_subframe(data, ch.inverted);
            std::copy(words.begin(), words.end(), m8.words);
            Payload p;
            encode_mid8(m8, &p);
            if (rx->sc->subframes_for < 0.0 || seconds_between(t, rx->sc->start) < rx->sc->subframes_for)
                write(rx, p);
            ch.frame_synced = true;
            ch.subframes_seen |= static_cast<uint8_t>(1u << (subframe_id - 1));
            ++rx->stats->subframes;
        }
    }
}

void run_epoch(Receiver* rx, GpsTime t) {
    const double since_start = seconds_between(t, rx->sc->start);
    const int64_t bias_ns = clock_bias_ns(*rx, since_start);
    update_tracking(rx, t);
    // SiRF-II receivers and chips in SiRF mode log no raw measurements and no clock.
    const bool raw = rx->sc->generation != Generation::Sirf2 && rx->sc->generation != Generation::Sirf2No41;
    // Until it has the GPS time, a receiver counts its clock from power-on, as a phone's
    // SiRFstarIV does (week 1635, seconds since power-on), with no solution.
    const bool powering_on = since_start < rx->sc->power_on_seconds;
    const GpsTime clock_time = powering_on ? GpsTime{kPowerOnWeek, kPowerOnLead + since_start} : t;
    Payload p;
    for (int i = 0; i < kChannels; ++i) {
        if (rx->channels[i].prn == 0) continue;
        NavLibMeasurementRecord m = measure(rx, i, t, bias_ns);
        if (powering_on) m.gps_software_time = clock_time.sow + static_cast<double>(bias_ns) * 1e-9;
        if (!raw) continue;
        encode_mid28(m, rx->sc->alternate_double_order, &p);
        write(rx, p);
        ++rx->stats->measurements;
    }
    // The clock message reports the satellites of the last navigation solution.
    ClockStatusRecord m7{};
    m7.gps_week = static_cast<uint16_t>(clock_time.week);
    m7.gps_tow = static_cast<uint32_t>(std::llround(clock_time.sow * 100.0));
    m7.sv_count = static_cast<uint8_t>(powering_on ? 0 : rx->used_last_epoch);
    m7.clock_drift = rx->sc->clock_drift_hz;
    m7.clock_bias = static_cast<uint32_t>(bias_ns);
    m7.estimated_gps_time = static_cast<uint32_t>(std::llround(t.sow * 1000.0));
    encode_mid7(m7, &p);
    if (raw) write(rx, p);
    write_solution(rx, t, bias_ns);
    write_tracker(rx, t);
    write_subframes(rx, t);
    ++rx->stats->epochs;
}

// The host's command to send the navigation-library measurements (MID 28) once a
// second, as a logger that records observations would send it after connecting.
void write_rate_command(Receiver* rx) {
    SetMessageRateRecord m166{};
    m166.rate_mode = 0;  // set the rate of one message
    m166.message_id = 28;
    m166.update_rate = 1;
    Payload p;
    encode_mid166(m166, &p);
    write(rx, p);
}

// One block of the host's ephemeris push: a broadcast issue, its integers in the order
// of subframes 2, 3 and 1.
Mid232Sid1Block ephemeris_block(const BroadcastEphemeris& e) {
    Mid232Sid1Block b{};
    b.value1 = e.prn;
    b.value2 = 1;
    b.value3 = e.ura_index;
    b.value4 = e.iode;
    b.value5 = static_cast<int16_t>(e.crs_raw);
    b.value6 = static_cast<int16_t>(e.delta_n_raw);
    b.value7 = e.m0_raw;
    b.value8 = static_cast<int16_t>(e.cuc_raw);
    b.value9 = e.e_raw;
    b.value10 = static_cast<int16_t>(e.cus_raw);
    b.value11 = e.sqrt_a_raw;
    b.value12 = e.toe_raw;
    b.value13 = static_cast<int16_t>(e.cic_raw);
    b.value14 = e.omega0_raw;
    b.value15 = static_cast<int16_t>(e.cis_raw);
    b.value16 = e.i0_raw;
    b.value17 = static_cast<int16_t>(e.crc_raw);
    b.value18 = e.omega_raw;
    b.value19 = e.omega_dot_raw;
    b.value20 = static_cast<int16_t>(e.idot_raw);
    b.value21 = e.toc_raw;
    b.value22 = static_cast<int8_t>(e.tgd_raw);
    b.value23 = static_cast<int8_t>(e.af2_raw);
    b.value24 = static_cast<int16_t>(e.af1_raw);
    b.value25 = e.af0_raw;
    b.value26 = e.health;
    return b;
}

// The host's ephemeris push (MID 232 SID 1): week and second, the issues in use on two
// tracked channels (the next two at every push; the other six blocks empty, which keeps
// the message's dump line short enough to be written), and eight signed trailing bytes.
void write_ephemeris_push(Receiver* rx, GpsTime t) {
    static constexpr int8_t kTrailing[8] = {-1, -128, 127, 0, -42, 17, -3, 64};
    constexpr uint32_t kBlocksPushed = 2;
    Mid232Sid1Record m232{};
    m232.value1 = static_cast<uint16_t>(t.week);
    m232.value2 = static_cast<uint32_t>(t.sow);
    const BroadcastEphemeris* tracked[kChannels];
    uint32_t count = 0;
    for (const Channel& ch : rx->channels) {
        const BroadcastEphemeris* e = ch.prn == 0 ? nullptr : broadcast_at(*rx->constellation, ch.prn, t);
        if (e != nullptr) tracked[count++] = e;
    }
    // Successive pushes walk round the tracked satellites. With five of them, the first push takes
    // entries 0 and 1, the second 2 and 3, the third 4 and 0. A single satellite fills one block,
    // and with none the loop is not entered, so there is no remainder by zero.
    for (uint32_t i = 0; i < kBlocksPushed && i < count; ++i)
        m232.blocks[i] = ephemeris_block(*tracked[(rx->pushes * kBlocksPushed + i) % count]);
    int8_t* trailing[8] = {&m232.value3, &m232.value4, &m232.value5, &m232.value6,
                           &m232.value7, &m232.value8, &m232.value9, &m232.value10};
    for (int i = 0; i < 8; ++i) *trailing[i] = kTrailing[i];
    Payload p;
    encode_mid232_sid1(m232, &p);
    write(rx, p);
    ++rx->pushes;
}

}  // namespace

bool simulate_receiver(const Scenario& scenario, const Constellation& constellation, LogWriter* log,
                       ReceiverStats* stats) {
    auto owner = std::make_unique<Receiver>();
    Receiver* rx = owner.get();
    rx->sc = &scenario;
    rx->constellation = &constellation;
    rx->station = scenario.station;
    rx->station_geo = geodetic_from_ecef(scenario.station);
    rx->random = Random{scenario.seed * 0x2545F4914F6CDD1Dull + 7};
    rx->impairments = Random{scenario.seed * 0x9E3779B97F4A7C15ull + 1013};
    rx->drift = scenario.clock_drift_hz / kL1Frequency;
    rx->log = log;
    rx->stats = stats;
    rx->leap_seconds =
        constellation.leap_seconds >= 0 ? constellation.leap_seconds : leap_seconds_at(scenario.start);
    const double tot =
        constellation.utc_tot >= 0 ? constellation.utc_tot : std::floor(scenario.start.sow / 4096.0) * 4096.0;
    const int32_t utc_week = constellation.utc_week >= 0 ? constellation.utc_week : scenario.start.week;
    rx->system.utc = make_utc_iono(constellation.iono, constellation.utc_a0, constellation.utc_a1, tot,
                                   utc_week, rx->leap_seconds);
    rx->iono = iono_from_broadcast(rx->system.utc);

    if (scenario.host_traffic) write_rate_command(rx);
    const int64_t duration_ms = std::llround(scenario.duration * 1000.0);
    for (int64_t k = 0; k * scenario.interval_ms < duration_ms; ++k) {
        const int64_t elapsed_ms = k * scenario.interval_ms;
        const GpsTime t =
            add_seconds(scenario.start, static_cast<double>(elapsed_ms) / 1000.0 + scenario.measure_offset);
        run_epoch(rx, t);
        if (scenario.host_traffic && elapsed_ms % kPushInterval == 0) write_ephemeris_push(rx, t);
        if (log->failed) break;
    }
    stats->acquisitions = rx->acquisitions;
    finish_log(log);
    return !log->failed;
}

}  // namespace sim
