// The six navigation and measurement records that several output kinds read.
// Each record holds its message's fields in wire order as host values; the structs use
// natural alignment, which is also their byte image (least significant byte first).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace skytrawl {

// MID 2 and MID 4 come with 12 satellite slots, or with 18 from 18-channel receivers
// (47 and 278 bytes); the records have room for 18, and the record length the decoder
// reports tells how many the message filled.
inline constexpr uint32_t kChannelsClassic = 12;
inline constexpr uint32_t kChannelsWide = 18;

// MID 2: navigation solution in Earth-centred Earth-fixed coordinates.
struct MeasuredNavigationRecord {
    int32_t x_position;  // m
    int32_t y_position;
    int32_t z_position;
    int16_t x_velocity;  // m/s x 8
    int16_t y_velocity;
    int16_t z_velocity;
    uint8_t mode1;  // low three bits: kind of fix
    uint8_t hdop;   // x 5
    uint8_t mode2;
    uint16_t gps_week;
    uint32_t gps_tow;  // s x 100
    uint8_t svs_in_fix;
    uint8_t channel_prn[kChannelsWide];
};

// The record length of the 12-slot form.
inline constexpr uint16_t kMeasuredNavigationClassicLength =
    offsetof(MeasuredNavigationRecord, channel_prn) + kChannelsClassic;

inline uint32_t measured_navigation_slots(int32_t record_length) {
    return record_length > kMeasuredNavigationClassicLength ? kChannelsWide : kChannelsClassic;
}

// Farther than this from the Earth's centre along an axis, a MID 2 position is a damaged
// record, not a receiver's (GPS orbits lie at 26 600 km).
inline constexpr int32_t kFarthestFixCoordinate = 50000000;  // m

inline bool position_within_reach(const MeasuredNavigationRecord& r) {
    for (int32_t v : {r.x_position, r.y_position, r.z_position}) {
        if (v > kFarthestFixCoordinate || v < -kFarthestFixCoordinate) return false;
    }
    return true;
}

// MID 4: one tracking channel's state.
struct TrackerChannel {
    uint8_t sv_id;
    uint8_t azimuth;    // degrees x 2/3
    uint8_t elevation;  // degrees x 2
    uint16_t state;
    uint8_t cno[10];  // dB-Hz
};

// MID 4: the tracking channels.
struct TrackerDataRecord {
    int16_t gps_week;
    uint32_t gps_tow;  // s x 100
    uint8_t channel_count;
    TrackerChannel channels[kChannelsWide];
};

// The record length of the 12-channel form.
inline constexpr uint16_t kTrackerDataClassicLength =
    offsetof(TrackerDataRecord, channels) + kChannelsClassic * sizeof(TrackerChannel);

inline uint32_t tracker_data_channels(int32_t record_length) {
    return record_length > kTrackerDataClassicLength ? kChannelsWide : kChannelsClassic;
}

// MID 7: the receiver clock.
struct ClockStatusRecord {
    uint16_t gps_week;  // extended week
    uint32_t gps_tow;   // s x 100
    uint8_t sv_count;
    uint32_t clock_drift;         // Hz
    uint32_t clock_bias;          // ns
    uint32_t estimated_gps_time;  // ms
};

// MID 8 (and MID 56 SID 5): one 300-bit navigation subframe, a word per 32-bit value.
struct SubframeDataRecord {
    uint8_t channel;
    uint8_t sv_id;
    uint32_t words[10];
};

// MID 28: one channel's measurement.
struct NavLibMeasurementRecord {
    uint8_t channel;
    uint32_t time_tag;  // ms
    uint8_t sv_id;
    double gps_software_time;  // s
    double pseudorange;        // m
    float carrier_frequency;
    double carrier_phase;
    uint16_t time_in_track;  // ms
    uint8_t sync_flags;
    uint8_t cno[10];                 // dB-Hz
    uint16_t delta_range_interval;   // ms
    uint16_t mean_delta_range_time;  // ms
    int16_t extrapolation_time;      // ms
    uint8_t phase_error_count;
    uint8_t low_power_count;
};

// MID 41: geodetic navigation solution with UTC time and error estimates.
struct GeodeticNavigationRecord {
    uint16_t nav_valid;
    uint16_t nav_type;  // low three bits: kind of fix; bit 7: differential
    uint16_t extended_week;
    uint32_t gps_tow;  // ms
    uint16_t utc_year;
    uint8_t utc_month;
    uint8_t utc_day;
    uint8_t utc_hour;
    uint8_t utc_minute;
    uint16_t utc_second;         // ms of the minute
    uint32_t satellite_id_list;  // bit n-1: PRN n used
    int32_t latitude;            // degrees x 1e7
    int32_t longitude;           // degrees x 1e7
    int32_t altitude_ellipsoid;  // m x 100
    int32_t altitude_msl;        // m x 100
    uint8_t map_datum;
    uint16_t speed_over_ground;   // m/s x 100
    uint16_t course_over_ground;  // degrees x 100
    int16_t magnetic_variation;
    int16_t climb_rate;
    int16_t heading_rate;
    uint32_t ehpe;
    uint32_t evpe;
    uint32_t ete;
    uint16_t ehve;
    int32_t clock_bias;
    uint32_t clock_bias_error;
    int32_t clock_drift;
    uint32_t clock_drift_error;
    uint32_t distance;
    uint16_t distance_error;
    uint16_t heading_error;
    uint8_t svs_in_fix;
    uint8_t hdop;  // x 5
    uint8_t additional_mode_info;
};

}  // namespace skytrawl
