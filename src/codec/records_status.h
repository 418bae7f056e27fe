// Records of the receiver status messages, MIDs 5 to 20. Each holds its message's fields
// in wire order as host values, with natural alignment.
#pragma once
#include <cstdint>

namespace skytrawl {

// MID 5: raw tracking data of one channel.
struct RawTrackerRecord {
    int32_t channel;
    int16_t sv_id;
    int16_t state;
    int32_t bit_number;
    int16_t millisecond_number;
    int16_t chip_number;
    int32_t code_phase;
    int32_t carrier_doppler;
    int32_t measurement_time_tag;
    int32_t delta_carrier_phase;
    int16_t search_count;
    uint8_t cno[10];
    uint8_t power_bad_count;
    uint8_t phase_bad_count;
    int16_t delta_carrier_interval;
    int16_t correlation_interval;
};

// The longest version text a MID 6 may carry.
inline constexpr uint32_t kVersionTextMax = 80;

// MID 6: the receiver's version texts, each terminated (early at a NUL it carries).
struct SoftwareVersionRecord {
    uint8_t sirf_version_length;
    uint8_t customer_version_length;
    char sirf_version[kVersionTextMax + 1];
    char customer_version[kVersionTextMax + 1];
};

// MID 9: processor load figures.
struct ThroughputRecord {
    uint16_t seg_stat_max;
    uint16_t seg_stat_latency;
    uint16_t average_track_time;
    uint16_t nav_complete;
};

// MIDs 11 (acknowledged) and 12 (rejected): the host command concerned.
struct CommandAckRecord {
    uint8_t acked_mid;
    uint8_t acked_sid;
};

// MID 13: one satellite the receiver expects to see.
struct VisibleSatellite {
    uint8_t sv_id;
    int16_t azimuth;    // degrees
    int16_t elevation;  // degrees
};

inline constexpr uint32_t kVisibleSatellitesMax = 32;

// MID 13: the visible list; the count is kept at most kVisibleSatellitesMax.
struct VisibleListRecord {
    uint8_t visible_count;
    VisibleSatellite visible[kVisibleSatellitesMax];
};

// MID 14: one satellite's stored almanac.
struct AlmanacRecord {
    uint8_t sv_id;
    uint16_t week_status;
    uint16_t almanac_words[12];
    uint16_t almanac_checksum;
};

// MID 15: one satellite's stored ephemeris, three subframes of 15 words.
struct EphemerisRecord {
    uint8_t sv_id;
    uint16_t ephemeris_words[45];
};

// MID 18: the receiver's flow control.
struct OkToSendRecord {
    uint8_t ok_to_send;
};

// MID 19: the receiver's navigation settings, in answer to a poll.
struct NavigationParametersRecord {
    uint8_t reserved_1;
    uint16_t reserved_2;
    uint8_t reserved_4;
    uint8_t alt_hold_mode;     // index into the altitude-mode names
    uint8_t alt_hold_source;   // index into the altitude-source names
    int16_t altitude;          // m
    uint8_t degraded_mode;     // index into the degraded-mode names
    uint8_t degraded_timeout;  // s
    uint8_t dr_timeout;        // s
    uint8_t track_smooth_mode;
    uint8_t static_navigation;  // index into the on/off names
    uint8_t three_sv_lsq;       // index into the on/off names
    uint32_t reserved_15;
    uint8_t dop_mask_mode;   // index into the DOP-mask names
    int16_t elevation_mask;  // degrees x 10
    uint8_t power_mask;      // dB-Hz
    uint32_t reserved_23;
    uint8_t dgps_source;   // index into the DGPS-source names
    uint8_t dgps_mode;     // index into the DGPS-mode names
    uint8_t dgps_timeout;  // s
    uint32_t reserved_30;
    uint8_t lp_push_to_fix;  // nonzero: push-to-fix
    int32_t lp_on_time;      // ms
    int32_t lp_interval;     // ms
    uint8_t lp_user_tasks;   // nonzero: user tasks enabled
    int32_t lp_user_task_interval;
    uint8_t lp_power_cycling;  // nonzero: power cycling enabled
    uint32_t lp_max_acq_time;  // ms
    uint32_t lp_max_off_time;  // ms
    uint8_t reserved_57;
    uint16_t reserved_58;
    uint16_t reserved_60;
    uint8_t reserved_62;
    uint8_t reserved_63;
    uint8_t reserved_64;
};

// MID 20: test-mode tracking statistics.
struct TestModeRecord {
    uint16_t sv_id;
    uint16_t period;
    uint16_t bit_sync_time;
    uint16_t bit_count;
    uint16_t poor_status;
    uint16_t good_status;
    uint16_t parity_error_count;
    uint16_t lost_vco_count;
    uint16_t frame_sync_time;
    int16_t cno_mean;
    int16_t cno_sigma;
    int16_t clock_drift_change;
    int32_t clock_drift;
    int16_t reserved_word;
    int32_t test_data[5];
};

}  // namespace skytrawl
