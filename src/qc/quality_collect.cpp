// Gathering the quality figures from the messages of one pass.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "codec/message_record.h"
#include "epoch/drift_free_doppler.h"
#include "fix/earth_position.h"
#include "fix/solution_fix.h"
#include "navmsg/sine_cosine.h"
#include "qc/quality_figures.h"

namespace skytrawl {

namespace {

constexpr double kWeekSeconds = 604800.0;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr uint32_t kPhaseUnusable = 50;      // the receiver's mark of an unusable carrier phase
constexpr uint32_t kPhaseLockSyncBit = 0x2;  // MID 28 sync flags: continuous phase lock
constexpr double kClockStepNs = 1e6;         // receivers steer their clocks in steps of 1 ms
constexpr double kClockStepMetres = kSpeedOfLight * 1e-3;
constexpr double kClockComparable = 60.0;      // s: longer spacings say nothing of clock steps
constexpr double kClockSetSeconds = 604800.0;  // a week: the receiver set its clock
// Over a gap this long with the elevation unknown on the way, the satellite may have set.
constexpr double kUnknownGapSeconds = 600.0;

QcSatellite* satellite_of(QualityFigures* q, uint32_t sv_id) {
    if (sv_id == 0 || sv_id > 255) return nullptr;
    if (q->slot_of[sv_id] != 0) return &q->satellites[q->slot_of[sv_id] - 1];
    if (q->satellite_count == kQcSatellites) return nullptr;
    QcSatellite* s = &q->satellites[q->satellite_count++];
    q->slot_of[sv_id] = static_cast<uint8_t>(q->satellite_count);
    s->sv_id = sv_id;
    s->last_phase_elevation = std::numeric_limits<double>::quiet_NaN();
    return s;
}

uint32_t bin_of(const QualityFigures& q, double elevation) {
    if (!std::isfinite(elevation)) return kUnknownElevation;
    uint32_t bin = 0;
    while (bin < kElevationBins - 1 && elevation >= q.bin_edges[bin]) ++bin;
    return bin;
}

uint32_t spacing_slot(double spacing) {
    const double fine = std::round(spacing * 100.0);
    if (fine < kFineSpacingSlots) return static_cast<uint32_t>(fine);
    const double coarse = std::round(spacing);
    return coarse < 300.0 ? kFineSpacingSlots + static_cast<uint32_t>(coarse) - 10 : kSpacingSlots;
}

double slot_seconds(uint32_t slot) {
    return slot < kFineSpacingSlots ? slot / 100.0 : static_cast<double>(slot - kFineSpacingSlots + 10);
}

void take_clock_and_spacing(QualityFigures* q, double time) {
    const ObservationEpoch& e = q->epoch;
    // A receiver that sets its clock during the log: the span starts again at the new
    // time, and the arcs end without a slip.
    const bool clock_set = q->epochs > 0 && std::fabs(time - q->previous_time) > kClockSetSeconds;
    if (clock_set) {
        ++q->clock_sets;
        for (uint32_t i = 0; i < q->satellite_count; ++i) {
            QcSatellite& s = q->satellites[i];
            arc_fit_close(&s.fit, &s.multipath);
            s.arc_open = false;
        }
    }
    if (q->epochs == 0 || clock_set) {
        q->first_time = q->last_time = time;
        q->first_week = e.gps_week;
        q->first_seconds = e.epoch_time;
    } else {
        q->first_time = std::min(q->first_time, time);  // a time that stepped back a little
        q->last_time = std::max(q->last_time, time);
        const double spacing = time - q->previous_time;
        if (spacing > 0.0) {
            const uint32_t slot = spacing_slot(spacing);
            if (slot < kSpacingSlots) {
                ++q->spacings[slot];
            } else {
                ++q->long_spacings;
            }
            q->longest_spacing = std::max(q->longest_spacing, spacing);
        }
        if (spacing > 0.0 && spacing <= kClockComparable) {
            const double drifted = e.clock_drift / kL1Frequency * spacing * 1e9;
            const double step =
                static_cast<double>(e.clock_bias) - static_cast<double>(q->previous_bias) - drifted;
            if (std::fabs(step) > kClockStepNs / 2) {
                ++q->clock_resets;
                // The fits start again: a receiver may step its code and phase differently.
                for (uint32_t i = 0; i < q->satellite_count; ++i)
                    arc_fit_close(&q->satellites[i].fit, &q->satellites[i].multipath);
            }
        }
    }
    ++q->epochs;
    q->previous_time = time;
    q->previous_bias = e.clock_bias;
}

// The elevation the mask is judged by: the broadcast orbit, else the latest MID 4.
double elevation_now(QualityFigures* q, const QcSatellite& s, double time, bool* from_ephemeris) {
    *from_ephemeris = false;
    if (s.sv_id <= kMaxPrn) {
        const double e = sky_elevation_sine(&q->sky, *q->ephemerides, s.sv_id, time);
        if (std::isfinite(e)) {
            *from_ephemeris = true;
            return e;
        }
    }
    if (s.tracker_generation != 0 && s.tracker_generation == q->tracker_generation)
        return s.tracker_elevation;
    return std::numeric_limits<double>::quiet_NaN();
}

void count_expected(QualityFigures* q, QcSatellite* s, double elevation, bool from_ephemeris) {
    if (!std::isfinite(elevation)) {
        if (s->observed_now) ++s->pending;
        return;
    }
    uint64_t expected = 0, observed = 0;
    if (s->pending > 0 && elevation >= q->mask_sine) expected = observed = s->pending;
    s->pending = 0;
    if (elevation >= q->mask_sine) {
        ++expected;
        if (s->observed_now) ++observed;
    }
    s->expected += expected;
    s->observed_expected += observed;
    (from_ephemeris ? s->expected_by_ephemeris : s->expected_by_tracker) += expected;
}

void note_gap(const QualityFigures& q, QcSatellite* s, double elevation) {
    if (!std::isfinite(elevation)) {
        s->unknown_in_gap = true;
    } else if (elevation < q.mask_sine) {
        s->below_in_gap = true;
    }
}

void close_arc(QcSatellite* s) {
    arc_fit_close(&s->fit, &s->multipath);
    s->arc_open = false;
}

void end_arc_at_gap(const QualityFigures& q, QcSatellite* s, double time, double elevation) {
    const double spacing = time - s->last_phase_time;
    const bool above_throughout = s->last_phase_elevation >= q.mask_sine && elevation >= q.mask_sine &&
                                  !s->below_in_gap && (!s->unknown_in_gap || spacing <= kUnknownGapSeconds);
    if (above_throughout) ++s->slips_gap;
    close_arc(s);
}

// The carrier phase and its rate as the rinex kind writes them: the receiver clock's
// bias and drift of the epoch taken out (m, m/s).
struct PhaseNow {
    double phase;
    double rate;
};

PhaseNow phase_now(const ObservationEpoch& e, const ChannelSlot& m) {
    return {m.carrier_phase - e.clock_bias * 1e-9 * kSpeedOfLight,
            m.carrier_frequency - e.clock_drift * (kSpeedOfLight / kL1Frequency)};
}

// A phase arc goes on at a valid phase, or breaks with a slip.
void continue_arc(QcSatellite* s, const PhaseNow& now, double time) {
    const double spacing = time - s->last_phase_time;
    if (spacing > 0.0) {
        // The phase moves as the Doppler's integral; a clock step the bias does not show
        // moves it by 1 ms of light.
        double jump = now.phase - s->last_phase - 0.5 * (now.rate + s->last_rate) * spacing;
        if (std::fabs(jump) > kClockStepMetres / 2)
            jump -= std::round(jump / kClockStepMetres) * kClockStepMetres;
        if (!(std::fabs(jump) <= kL1Wavelength)) {
            ++s->slips_phase;
            close_arc(s);
        }
    } else {
        close_arc(s);  // a time that stands still or goes back: no comparison
    }
}

void take_observation(QualityFigures* q, QcSatellite* s, const ChannelSlot& m, double time,
                      double elevation) {
    const uint32_t bin = bin_of(*q, elevation);
    ++s->observations;
    s->cno_sum += m.min_cno;
    if (bin < kElevationBins) {
        ++q->bins[bin].observations;
        q->bins[bin].cno_sum += m.min_cno;
    }
    const bool present = std::isfinite(m.carrier_phase) && m.carrier_phase != 0.0 &&
                         std::isfinite(m.pseudorange) && std::isfinite(m.carrier_frequency) &&
                         m.phase_error_count != kPhaseUnusable;
    const bool locked = (m.sync_flags & kPhaseLockSyncBit) != 0;
    // A long break ends the arc first, a slip only where the satellite stayed above the mask.
    if (s->arc_open && time - s->last_phase_time > kSlipGapSeconds) end_arc_at_gap(*q, s, time, elevation);
    if (!present || !locked || m.phase_error_count != 0) {
        if (s->arc_open && present && !locked) {
            ++s->slips_flagged;
            close_arc(s);
        }
        note_gap(*q, s, elevation);
        return;
    }
    ++s->phases;
    const PhaseNow now = phase_now(q->epoch, m);
    if (s->arc_open) continue_arc(s, now, time);
    if (!s->arc_open) {
        ++s->arcs;
        s->arc_open = true;
    }
    arc_fit_add(&s->fit, time, m.pseudorange - m.carrier_phase, bin, &s->multipath);
    s->last_phase_time = time;
    s->last_phase = now.phase;
    s->last_rate = now.rate;
    s->last_phase_elevation = elevation;
    s->below_in_gap = s->unknown_in_gap = false;
}

void close_epoch(QualityFigures* q, const ClockStatusRecord& clock) {
    ObservationEpoch& e = q->epoch;
    set_epoch_clock(&e, clock);
    const bool matched = check_epoch_consistency(&e, nullptr) > 0;
    const double time = e.gps_week * kWeekSeconds + e.epoch_time;
    if (!matched || !std::isfinite(time)) {
        reset_epoch(&e);
        return;
    }
    take_clock_and_spacing(q, time);
    const ChannelSlot* observed[kQcSatellites] = {};
    for (const ChannelSlot& slot : e.slots) {
        if (slot.in_use == 0) continue;
        QcSatellite* s = satellite_of(q, slot.sv_id);
        if (s == nullptr) {
            ++q->satellites_left_out;
            continue;
        }
        observed[s - q->satellites] = &slot;
    }
    if (q->ephemerides_changed) {
        q->ephemerides_changed = false;
        for (uint32_t prn = 1; prn <= kMaxPrn; ++prn) {
            if (ephemeris_is_complete(ephemeris_store_lookup(q->ephemerides, prn))) satellite_of(q, prn);
        }
    }
    for (uint32_t i = 0; i < q->satellite_count; ++i) {
        QcSatellite* s = &q->satellites[i];
        bool from_ephemeris = false;
        const double elevation = elevation_now(q, *s, time, &from_ephemeris);
        s->observed_now = observed[i] != nullptr;
        count_expected(q, s, elevation, from_ephemeris);
        if (s->observed_now) {
            take_observation(q, s, *observed[i], time, elevation);
        } else {
            note_gap(*q, s, elevation);
        }
    }
    reset_epoch(&e);
}

void take_tracker(QualityFigures* q, const TrackerDataRecord& m4) {
    ++q->tracker_generation;
    const uint32_t channels = std::min<uint32_t>(m4.channel_count, kChannelsWide);
    for (uint32_t i = 0; i < channels; ++i) {
        const TrackerChannel& c = m4.channels[i];
        if (c.sv_id == 0 || (c.azimuth == 0 && c.elevation == 0)) continue;
        QcSatellite* s = satellite_of(q, c.sv_id);
        if (s == nullptr) continue;
        s->tracker_elevation = q->tracker_sines[c.elevation];
        s->tracker_generation = q->tracker_generation;
    }
}

// The receiver's position: MID 2's own ECEF when the log has fixes there; else the fix
// source's fix of each second (MID 67 SID 1, MID 41). MID 2 is not handed to the source,
// whose geodetic values of it the position does not need.
void take_ecef_fix(QualityFigures* q, const MeasuredNavigationRecord& m2) {
    if (!mid2_has_fix(m2) || !position_within_reach(m2)) return;
    sky_take_ecef(&q->sky, m2.x_position, m2.y_position, m2.z_position);
    q->ecef_fixes = true;
}

void take_fix(void* target, const SecondFix& fix) {
    auto* q = static_cast<QualityFigures*>(target);
    if (!fix.has_fix || !fix.sound || q->ecef_fixes) return;
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    double ecef[3];
    ecef_from_geodetic({g.latitude * 1e-7, g.longitude * 1e-7, g.altitude_ellipsoid * 0.01}, ecef);
    sky_take_ecef(&q->sky, ecef[0], ecef[1], ecef[2]);
}

}  // namespace

void quality_init(QualityFigures* q, double mask_degrees, const EphemerisStore* shared_store) {
    q->epoch = ObservationEpoch{};
    q->mask_degrees = mask_degrees;
    q->mask_sine = sine_cosine(mask_degrees * kDegree).sine;
    for (uint32_t i = 0; i + 1 < kElevationBins; ++i)
        q->bin_edges[i] = sine_cosine((i + 1) * 10.0 * kDegree).sine;
    for (uint32_t i = 0; i < 256; ++i)
        q->tracker_sines[i] = static_cast<float>(sine_cosine(i * 0.5 * kDegree).sine);
    q->ephemerides = shared_store != nullptr ? shared_store : &q->store;
    if (shared_store == nullptr) ephemeris_store_init(&q->store);
    FixSourceSettings fixes;
    fixes.quiet = true;  // the position alone is wanted, whatever its week
    fix_source_start(&q->fixes, fixes);
}

void quality_take_message(QualityFigures* q, const DecodedMessage& message) {
    // The fix source passes over other keys; MID 2's position is taken below, as the ECEF fix.
    if (message.key != message_key(2))
        fix_source_take(&q->fixes, message.key, message.record, message.record_length, FixSink{take_fix, q});
    switch (message.key) {
    case message_key(2): take_ecef_fix(q, record_as<MeasuredNavigationRecord>(message.record)); break;
    case message_key(4): take_tracker(q, record_as<TrackerDataRecord>(message.record)); break;
    case message_key(7): close_epoch(q, record_as<ClockStatusRecord>(message.record)); break;
    case message_key(8):
    case message_key(56, 5): {
        const auto& m8 = record_as<SubframeDataRecord>(message.record);
        if (q->ephemerides != &q->store) {
            q->ephemerides_changed = true;  // the owner of the store takes the subframe
        } else if (ephemeris_store_add(&m8, &q->store) == kStoreEphemerisTaken) {
            q->ephemerides_changed = true;
        }
        break;
    }
    case message_key(28):
        store_measurement(&q->epoch, record_as<NavLibMeasurementRecord>(message.record));
        break;
    default: break;
    }
}

void quality_finish(QualityFigures* q) {
    if (q->finished) return;
    q->finished = true;
    for (uint32_t i = 0; i < q->satellite_count; ++i) {
        if (q->satellites[i].arc_open) close_arc(&q->satellites[i]);
    }
}

double quality_interval(const QualityFigures& q) {
    uint32_t best = 0;
    for (uint32_t slot = 1; slot < kSpacingSlots; ++slot) {
        if (q.spacings[slot] > q.spacings[best]) best = slot;
    }
    return q.spacings[best] == 0 ? 0.0 : slot_seconds(best);
}

uint64_t quality_gaps(const QualityFigures& q, double* longest) {
    const double interval = quality_interval(q);
    uint64_t gaps = q.long_spacings;
    for (uint32_t slot = 1; slot < kSpacingSlots; ++slot) {
        if (slot_seconds(slot) > 2.0 * interval) gaps += q.spacings[slot];
    }
    *longest = gaps > 0 ? q.longest_spacing : 0.0;
    return interval > 0.0 ? gaps : 0;
}

uint64_t satellite_slips(const QcSatellite& s) {
    return s.slips_flagged + s.slips_phase + s.slips_gap;
}

ExpectedFrom expected_from(const QcSatellite& s) {
    if (s.expected_by_ephemeris > 0)
        return s.expected_by_tracker > 0 ? ExpectedFrom::Both : ExpectedFrom::Ephemeris;
    return s.expected_by_tracker > 0 ? ExpectedFrom::Tracker : ExpectedFrom::Nothing;
}

QcSatellite quality_total(const QualityFigures& q) {
    QcSatellite t{};
    for (uint32_t i = 0; i < q.satellite_count; ++i) {
        const QcSatellite& s = q.satellites[i];
        t.observations += s.observations;
        t.phases += s.phases;
        t.expected += s.expected;
        t.observed_expected += s.observed_expected;
        t.expected_by_ephemeris += s.expected_by_ephemeris;
        t.expected_by_tracker += s.expected_by_tracker;
        t.arcs += s.arcs;
        t.slips_flagged += s.slips_flagged;
        t.slips_phase += s.slips_phase;
        t.slips_gap += s.slips_gap;
        t.cno_sum += s.cno_sum;
        for (uint32_t b = 0; b <= kElevationBins; ++b) {
            t.multipath.squares[b] += s.multipath.squares[b];
            t.multipath.count[b] += s.multipath.count[b];
        }
    }
    return t;
}

double multipath_rms(const QcSatellite& s) {
    double squares = 0.0;
    uint64_t count = 0;
    for (uint32_t b = 0; b <= kElevationBins; ++b) {
        squares += s.multipath.squares[b];
        count += s.multipath.count[b];
    }
    return count > 0 ? std::sqrt(squares / static_cast<double>(count))
                     : std::numeric_limits<double>::quiet_NaN();
}

double completeness(const QcSatellite& s) {
    return s.expected > 0 ? 100.0 * static_cast<double>(s.observed_expected) / static_cast<double>(s.expected)
                          : std::numeric_limits<double>::quiet_NaN();
}

void count_expected_sources(const QualityFigures& q, uint32_t* by_orbit, uint32_t* by_tracker) {
    *by_orbit = *by_tracker = 0;
    for (uint32_t i = 0; i < q.satellite_count; ++i) {
        const ExpectedFrom from = expected_from(q.satellites[i]);
        *by_orbit += from == ExpectedFrom::Ephemeris || from == ExpectedFrom::Both;
        *by_tracker += from == ExpectedFrom::Tracker || from == ExpectedFrom::Both;
    }
}

}  // namespace skytrawl
