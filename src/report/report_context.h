// What the report collects from the packets of one run: all of it fixed in size.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_status.h"
#include "epoch/observation_epoch.h"
#include "epoch/week_resolution.h"
#include "fix/fix_source.h"
#include "kind/counted_kinds.h"
#include "navmsg/ephemeris_store.h"
#include "qc/quality_figures.h"
#include "report/position_spread.h"
#include "report/time_bins.h"

namespace skytrawl {

inline constexpr uint32_t kSidKeys = 128;       // MID/SID pairs with a census row of their own
inline constexpr uint32_t kSkySatellites = 48;  // satellites with their own plot rows
inline constexpr uint32_t kIssuesKept = 6;      // issues of data listed per satellite
inline constexpr uint32_t kFixClasses = 4;      // none, 2D, 3D, other (dead reckoning, ...)

// Frames and decode outcomes of one message key.
struct KeyCensus {
    uint64_t frames;
    uint64_t undecoded;  // the decoder gave up: too short, left over bytes, counts too large
    uint64_t no_layout;
};

// The census of one MID/SID pair.
struct SidCensus {
    uint32_t mid;
    uint32_t sid;
    KeyCensus census;
};

// Fix quality over time, shared by the MID 41 and MID 2 tracks.
struct FixBin {
    uint32_t kinds[kFixClasses];
    BinStats height;  // m over the ellipsoid
    double east_sum;  // m, of the fixes in the bin
    double north_sum;
    uint32_t positions;
};

// One source of fixes (MID 41 geodetic or MID 2 ECEF).
struct FixTrack {
    uint64_t messages;
    uint64_t fixes;  // messages with a position
    uint64_t by_class[kFixClasses];
    PositionSpread spread;
    FixBin bins[kTimeBins];
};

struct SkyBin {
    uint32_t cno_count;
    float cno_sum;      // dB-Hz
    uint16_t placed;    // azimuth and elevation hold a value
    uint16_t azimuth;   // tenths of a degree, last in the bin
    int16_t elevation;  // tenths of a degree, last in the bin
};

// Satellite systems as MID 67 SID 16 numbers them; MID 4 gives GPS and SBAS.
inline constexpr uint32_t kSkySystems = 5;  // GPS, SBAS, GLONASS, Galileo, BeiDou

struct SkySatellite {
    uint32_t system;   // 0 to 4, as kSkySystems
    uint32_t sv_id;    // number within the system
    uint64_t reports;  // channels of MID 4 naming it with a signal
    float best_cno;
    SkyBin bins[kTimeBins];
};

struct RawBin {
    BinStats satellites;   // per written epoch
    BinStats clock_bias;   // ns
    BinStats clock_drift;  // Hz
};

// Carrier phase of the measurements in matched epochs, by state.
struct PhaseCensus {
    uint64_t measurements;
    uint64_t valid;         // a phase, continuously locked, no error count
    uint64_t no_lock;       // a phase without the sync flag of continuous lock
    uint64_t phase_errors;  // a phase with phase errors counted (50: unusable)
    uint64_t no_phase;      // carrier phase 0: none measured
};

struct NavSatellite {
    uint64_t subframes;
    uint64_t parity_failed;  // preamble or parity
    uint64_t unknown_pages;  // sound words of a page the store does not know
    uint64_t complete;       // times all three subframes came to share one issue
    uint32_t issues[kIssuesKept];
    uint32_t issue_count;  // distinct issues seen (the first kIssuesKept listed)
};

// A count the page cannot give (the nmea kind's, when it could not run beside the page).
inline constexpr uint64_t kCountUnknown = UINT64_MAX;

// What each output kind would write, each counted by the rule the kind itself writes by.
struct KindCounts {
    uint64_t dump_messages;      // dump_writes_line (dump/dump.h)
    uint64_t nmea_sentences;     // the nmea kind run beside the page (RunCounts)
    uint64_t rinex_epochs;       // close_kept_epoch, epoch_has_observations (epoch room)
    uint64_t rinex_nav_records;  // ephemeris_record_due (navmsg room)
    uint64_t rtcm_1002;          // epoch_has_observations at every MID 7
    uint64_t rtcm_1019;          // ephemeris_broadcast_due (navmsg room)
    uint64_t csv_rows;           // epoch_row_count (table/csv_rows.h) of the rinex kind's epochs
    uint64_t track_points;       // gpx, kml, geojson: a sound fix second of the fix source (fix room)
};

// A UTC time as MID 41 carries it.
struct UtcStamp {
    uint16_t year;
    uint8_t month, day, hour, minute;
    uint16_t millisecond;  // of the minute
};

struct ReportContext {
    FixSource fixes;  // the track kinds' points, counted
    char input_name[256];
    uint32_t gsw230;
    RunCounts counts;   // the reader's and the counted kinds', handed over at the end
    bool counts_given;  // report_take_counts ran

    // The receiver and the time span.
    SoftwareVersionRecord version;
    uint32_t has_version;
    double first_time;  // GPS seconds (weeks x 604800 + seconds of week)
    double last_time;
    uint32_t has_time;
    uint64_t times_refused;    // more than a week away from the last time: not plotted
    double new_clock;          // the latest refused time, when the refused ones agree
    uint32_t new_clock_votes;  // refused times in a row that agree with it
    uint32_t clock_resets;     // times the plots started again on a clock set during the log
    WeekResolution weeks;      // full weeks for the 10-bit counts, as the nmea kind resolves them
    bool quiet;                // run only for a count: no advice on standard error
    UtcStamp first_utc;
    UtcStamp last_utc;
    uint32_t has_utc;

    // The message census.
    KeyCensus mids[256];
    SidCensus sids[kSidKeys];  // in the order first seen
    uint32_t sid_count;
    KeyCensus other_sids;  // pairs beyond kSidKeys
    uint64_t frames;
    uint64_t empty_frames;

    // Fixes, sky, raw measurements, navigation data.
    TimeAxis axis;
    FixTrack gnss;                       // MID 67 SID 1
    FixTrack geodetic;                   // MID 41
    FixTrack ecef;                       // MID 2
    uint8_t sky_slot[kSkySystems][256];  // slot + 1 of each satellite, 0 when it has none
    uint32_t sky_used;
    uint64_t sky_unplotted;       // reports of satellites beyond the plotted ones
    uint64_t tracker_messages;    // MID 4
    uint64_t satellite_messages;  // MID 67 SID 16
    // kSkySatellites rows: zeroed pages of their own, which only the satellites seen touch.
    SkySatellite* sky;
    ObservationEpoch rtcm_epoch;   // emptied at every MID 7, as the rtcm kind does
    ObservationEpoch rinex_epoch;  // kept until the observations start, as the rinex kind does
    uint64_t clock_messages;
    uint64_t measurements;
    uint64_t bad_channels;
    uint64_t matched_epochs;  // epochs with at least one matching measurement
    uint64_t stray_measurements;
    PhaseCensus phase;
    RawBin raw[kTimeBins];
    EphemerisStore store;
    uint64_t subframes;
    NavSatellite nav[kMaxPrn];
    uint64_t nav_bad_prn;
    uint32_t iono_utc_seen;

    KindCounts kinds;
    // The Quality section's figures, gathered from the same messages as -o qc gathers them;
    // zeroed pages of their own, which only the satellites seen touch.
    QualityFigures* quality;
};

// Whether the page's GPS weeks were inferred from 10-bit counts without --date: the log
// never gave a full week (one that comes later dates the rest of the log).
inline bool weeks_guessed(const ReportContext& c) {
    return c.weeks.inferred && !c.weeks.reference_is_date && c.weeks.full_week == kNoWeek;
}

// Brings the counts of the kinds that hold back data to the end of the input.
void settle_kind_counts(ReportContext* c);

// The census of every message key together: frames, undecoded, without a layout.
KeyCensus census_total(const ReportContext& c);

}  // namespace skytrawl
