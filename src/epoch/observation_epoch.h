// One measurement epoch assembled from MID 28 measurements and closed by a MID 7 clock
// message; shared by the rinex and rtcm kinds.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_navigation.h"
#include "epoch/report_limit.h"

namespace skytrawl {

inline constexpr uint32_t kEpochChannelCount = 12;
inline constexpr int32_t kEpochInitialWeek = 1024;

// A receiver has its GPS time from its first clock message (MID 7) with this many
// satellites or more in its solution on. Before it, it may still report the time it
// counts from power-on (a SiRFstarIV phone: week 1635, 2 s), which sends every reader of
// the observations to another week; so the observations start there.
inline constexpr uint32_t kObservingSatellites = 3;

// Whether a clock message carries the receiver's GPS time (see kObservingSatellites).
inline bool clock_has_gps_time(const ClockStatusRecord& clock) {
    return clock.sv_count >= kObservingSatellites;
}

// One channel's latest measurement.
struct ChannelSlot {
    uint32_t in_use;           // the MID 28 sync flags, 0 for a pseudorange of 0.0: 0 is an empty slot
    uint32_t sv_id;            // satellite PRN
    double gps_software_time;  // receiver software time, s of week
    double pseudorange;        // m
    double carrier_frequency;  // m/s (single-precision value widened)
    double carrier_phase;      // m
    uint32_t sync_flags;
    double min_cno;          // least of the ten C/N0 samples, dB-Hz
    uint32_t time_in_track;  // ms
    uint32_t phase_error_count;
    uint32_t low_power_count;
};

// What the epochs of a whole run saw (never reset): enough to tell a log read in the
// wrong byte order, and the counts of the repeated diagnostics.
struct EpochTally {
    uint64_t measurements = 0;       // MID 28 stored
    uint64_t implausible_times = 0;  // of them, times not finite, negative, tiny, or a week or more
    uint64_t matched = 0;            // slots that matched their epoch's time
    ReportCount wrong_channel;       // "skipped msg 28 record: wrong channel"
    ReportCount different_epoch;     // "Found mid28 from different epoch"
};

// A value-initialised epoch (ObservationEpoch{}) is in its initial state.
struct ObservationEpoch {
    int32_t gps_week = kEpochInitialWeek;        // full GPS week from the latest MID 7
    double gps_tow = 0.0;                        // s of week from the latest MID 7
    uint32_t sv_count = 0;                       // satellites used, latest MID 7
    uint32_t clock_drift = 0;                    // Hz, set by every MID 7 before use
    uint32_t clock_bias = 0;                     // ns, set by every MID 7 before use
    ChannelSlot slots[kEpochChannelCount] = {};  // indexed by receiver channel
    uint32_t match_count = 0;                    // slots that passed the consistency test
    double epoch_time = 0.0;                     // s of week of the epoch as written
    bool observing = false;                      // a MID 7 has had the GPS time: observations go out
    EpochTally tally;                            // the whole run's counts
};

// Copies the MID 7 clock state into the epoch (tow from hundredths to seconds); from
// the first clock message with the receiver's GPS time on, the epoch is `observing`.
void set_epoch_clock(ObservationEpoch* epoch, const ClockStatusRecord& clock);

// Overwrites the measurement's channel slot; one with a pseudorange of exactly 0.0
// leaves it empty. A channel of 12 or more is reported on standard error and ignored
// (result -1); otherwise the result is 1.
int32_t store_measurement(ObservationEpoch* epoch, const NavLibMeasurementRecord& measurement);

// Keeps the occupied slots whose software time lies within 0.1 s of the clock time
// (MID 7 tow plus clock bias), reports and drops the others, and sets `match_count`
// and `epoch_time` (first matching slot's software time less the bias). Returns
// `match_count`. The report of dropped slots goes to `diagnostics` (none when nullptr).
uint32_t check_epoch_consistency(ObservationEpoch* epoch, FILE* diagnostics = stderr);

// Closes the epoch at its MID 7 as the kinds that keep the slots until the observations
// start do (rinex, csv): the clock taken; before that start the slots stay for later
// measurements to overwrite and false is returned; from it on the epoch is checked
// (check_epoch_consistency, its report to `diagnostics`) and true is returned, the caller
// writing the epoch and resetting it.
inline bool close_kept_epoch(ObservationEpoch* epoch, const ClockStatusRecord& clock,
                             FILE* diagnostics = stderr) {
    set_epoch_clock(epoch, clock);
    if (!epoch->observing) return false;
    check_epoch_consistency(epoch, diagnostics);
    return true;
}

// Whether an epoch closed by check_epoch_consistency has observations to write: the
// receiver has its GPS time and a measurement matched the epoch's time. The rinex, csv
// and rtcm kinds write an epoch by it (within their windows); the report counts by it.
inline bool epoch_has_observations(const ObservationEpoch& epoch) {
    return epoch.observing && epoch.match_count > 0;
}

// Empties the epoch for the next MID 7; the clock drift and bias, `observing` and the
// tally keep their values.
void reset_epoch(ObservationEpoch* epoch);

// True when no measurement ever matched its epoch and most measurement times were
// implausible: the doubles of MID 28 were most likely read in the wrong byte order.
bool byte_order_suspect(const EpochTally& tally);

// The end-of-run lines for the diagnostics left out.
void report_epoch_diagnostics_left_out(const EpochTally& tally);

}  // namespace skytrawl
