// The quality figures of a log's measurements, gathered in one pass in constant memory:
// per satellite the observations against those expected above the mask, arcs and cycle
// slips, code multipath and C/N0; per log the span, interval, gaps, clock resets and the
// figures by elevation. Read by -o qc and by the report page.
#pragma once
#include <cstdint>

#include "codec/decode_packet.h"
#include "epoch/observation_epoch.h"
#include "fix/fix_source.h"
#include "navmsg/ephemeris_store.h"
#include "qc/arc_fit.h"
#include "qc/expected_sky.h"

namespace skytrawl {

inline constexpr uint32_t kQcSatellites = 64;    // satellites with figures of their own
inline constexpr double kSlipGapSeconds = 10.0;  // a longer gap in a phase arc is a slip
// Epoch spacings counted by 10 ms below 10 s, then by the second below 300 s.
inline constexpr uint32_t kFineSpacingSlots = 1000;
inline constexpr uint32_t kSpacingSlots = kFineSpacingSlots + 290;

// MID 2, 41 and 67 SID 1 (the receiver's position, by the fix source), MID 4
// (elevations), MID 7 (closes an epoch), MID 8 and MID 56 SID 5 (ephemerides; the
// latter the verified subframes of SiRFstarIV receivers), MID 28 (measurements).
inline constexpr MessageKey kQcKeyList[] = {message_key(2),  message_key(4),     message_key(7),
                                            message_key(8),  message_key(56, 5), message_key(28),
                                            message_key(41), message_key(67, 1)};
inline constexpr KeySet kQcKeys{false, kQcKeyList};

// Where a satellite's expected epochs came from.
enum class ExpectedFrom : uint8_t { Nothing, Ephemeris, Tracker, Both };

struct QcSatellite {
    uint32_t sv_id;
    uint64_t observations;       // epochs with a pseudorange
    uint64_t phases;             // of them with a valid phase: present, locked, no error count
    uint64_t expected;           // epochs at or above the mask
    uint64_t observed_expected;  // epochs expected that have a pseudorange
    uint64_t expected_by_ephemeris;
    uint64_t expected_by_tracker;
    uint64_t arcs;
    uint64_t slips_flagged;  // loss of lock within an arc
    uint64_t slips_phase;    // the phase's change against the Doppler's integral beyond a cycle
    uint64_t slips_gap;      // an arc broken for more than kSlipGapSeconds while above the mask
    double cno_sum;          // dB-Hz, the least of each measurement's samples (RINEX S1)
    ResidualSums multipath;  // code minus carrier after the per-arc fit, by bin

    // The running state of the pass.
    uint64_t pending;   // observations before any elevation was known for the satellite
    bool observed_now;  // a pseudorange in the epoch being closed
    bool arc_open;
    double last_phase_time;       // s, GPS time
    double last_phase;            // m
    double last_rate;             // m/s
    double last_phase_elevation;  // its sine, NaN when unknown
    bool below_in_gap;            // known below the mask since the last valid phase
    bool unknown_in_gap;          // elevation unknown at an epoch since then
    ArcFit fit;
    double tracker_elevation;     // its sine, from the latest MID 4 that listed it
    uint32_t tracker_generation;  // which MID 4 that was
};

struct QcBin {
    uint64_t observations;
    double cno_sum;
};

struct QualityFigures {
    double mask_degrees;
    // Elevations are held as sines (see sky_elevation_sine): the mask's and the bins' edges.
    double mask_sine;
    double bin_edges[kElevationBins - 1];  // 10 to 80 degrees
    float tracker_sines[256];              // of MID 4's elevations, half degrees
    // Epochs (MID 7 with a matching measurement), their times and spacings.
    ObservationEpoch epoch;
    uint64_t epochs;
    double first_time, last_time;  // s, GPS time (weeks x 604800 + seconds)
    int32_t first_week;
    double first_seconds;
    double previous_time;
    uint32_t previous_bias;  // ns, MID 7
    uint32_t spacings[kSpacingSlots];
    uint64_t long_spacings;  // 300 s or more
    double longest_spacing;
    uint64_t clock_resets;  // steps of the receiver clock by about 1 ms
    uint64_t clock_sets;    // times more than a week from the epoch before: the span starts again
    // The receiver's position and the sky it sees.
    FixSource fixes;  // MID 41 and MID 67 SID 1
    bool ecef_fixes;  // MID 2 has given a fix: the position comes from there
    ExpectedSky sky;
    EphemerisStore store;               // its own, unless one is shared
    const EphemerisStore* ephemerides;  // the store read
    uint32_t tracker_generation;        // MID 4 messages so far
    bool ephemerides_changed;           // since the last epoch
    // Per satellite and per bin.
    uint8_t slot_of[256];  // slot + 1 of each satellite ID, 0 when it has none
    uint32_t satellite_count;
    uint64_t satellites_left_out;  // observations of satellites beyond kQcSatellites
    QcSatellite satellites[kQcSatellites];
    QcBin bins[kElevationBins];
    bool finished;
};

// Sets up a record whose bytes are all zero (value-initialised or from calloc, which
// leaves the pages of satellites never seen untouched).
// With `shared_store` the ephemerides are read from that store, which its owner feeds
// with every MID 8 (the report's); else the record keeps its own.
void quality_init(QualityFigures* q, double mask_degrees, const EphemerisStore* shared_store = nullptr);
void quality_take_message(QualityFigures* q, const DecodedMessage& message);
// Closes the open arcs; once, at the end of the input (later calls do nothing).
void quality_finish(QualityFigures* q);

// The log's epoch interval: the most frequent spacing (0 with fewer than two epochs).
double quality_interval(const QualityFigures& q);
// Spacings above twice the interval.
uint64_t quality_gaps(const QualityFigures& q, double* longest);
uint64_t satellite_slips(const QcSatellite& s);
ExpectedFrom expected_from(const QcSatellite& s);
// Summed over satellites.
QcSatellite quality_total(const QualityFigures& q);
// Code minus carrier RMS over all bins, m; NaN when no piece of an arc was fitted.
double multipath_rms(const QcSatellite& s);
// The share of the expected epochs observed, %; NaN when none was expected.
double completeness(const QcSatellite& s);
// The satellites expected from their orbits and those expected from MID 4 (some both).
void count_expected_sources(const QualityFigures& q, uint32_t* by_orbit, uint32_t* by_tracker);

}  // namespace skytrawl
