// Records of the commands and polls a host sends to the receiver (MIDs 128 to 170).
// The dump prints them byte by byte, so each struct's natural layout is the message's
// byte image: multi-byte fields least significant byte first, alignment gaps where the
// image has gaps (the dump prints those as 00).
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// MID 128: initial position, clock drift and time for a restart, and the restart kind.
struct InitDataSourceRecord {
    int32_t ecef_x;  // m, Earth-centred Earth-fixed
    int32_t ecef_y;
    int32_t ecef_z;
    int32_t clock_drift;  // Hz
    uint32_t gps_tow;     // s x 100
    uint16_t gps_week;
    uint8_t channel_count;
    uint8_t reset_config;  // restart bits
};
static_assert(sizeof(InitDataSourceRecord) == 24);

// MID 129: switch to NMEA output.
struct SwitchToNmeaRecord {
    uint8_t nmea_mode;
    uint8_t nmea_rates[20];  // (rate, checksum flag) for each of ten sentences
    uint16_t baud_rate;      // image byte 21 is a gap
};
static_assert(sizeof(SwitchToNmeaRecord) == 24 && offsetof(SwitchToNmeaRecord, baud_rate) == 22);

// MID 130: almanac upload, 14 words for each of 32 satellites.
struct SetAlmanacRecord {
    uint16_t almanac_words[448];
};
static_assert(sizeof(SetAlmanacRecord) == 896);

// MID 132: request for the software version.
struct PollSoftwareVersionRecord {
    uint8_t control;  // 0 when the message carries none
};
static_assert(sizeof(PollSoftwareVersionRecord) == 1);

// MID 133: differential correction source.
struct DgpsSourceRecord {
    uint8_t dgps_source;        // image bytes 1 to 3 are gaps
    uint32_t beacon_frequency;  // Hz
    uint8_t beacon_bit_rate;    // image bytes 9 to 11 are gaps
};
static_assert(sizeof(DgpsSourceRecord) == 12 && offsetof(DgpsSourceRecord, beacon_bit_rate) == 8);

// MID 136: navigation mode settings.
struct ModeControlRecord {
    uint8_t reserved_1;
    uint8_t reserved_2;
    uint8_t degraded_mode;
    uint8_t position_calc_mode;
    uint8_t reserved_5;  // image byte 5 is a gap
    int16_t altitude;    // m
    uint8_t alt_hold_mode;
    uint8_t alt_hold_source;
    uint8_t coast_timeout;     // s
    uint8_t degraded_timeout;  // s
    uint8_t dr_timeout;        // s
    uint8_t track_smooth_mode;
};
static_assert(sizeof(ModeControlRecord) == 14 && offsetof(ModeControlRecord, altitude) == 6);

// MID 137: dilution-of-precision masks.
struct DopMaskRecord {
    uint8_t dop_selection;
    uint8_t gdop_mask;
    uint8_t pdop_mask;
    uint8_t hdop_mask;
};
static_assert(sizeof(DopMaskRecord) == 4);

// MIDs 138, 140 and 147 (and MIDs 48 SID 6, 172 SID 3, 207) share a layout of two bytes.
// MID 138: differential correction control.
struct DgpsControlRecord {
    uint8_t dgps_selection;
    uint8_t dgps_timeout;  // s
};
static_assert(sizeof(DgpsControlRecord) == 2);

// MID 140: signal strength masks.
struct PowerMaskRecord {
    uint8_t tracking_mask;    // dB-Hz
    uint8_t navigation_mask;  // dB-Hz
};
static_assert(sizeof(PowerMaskRecord) == 2);

// MID 147: request for ephemerides.
struct PollEphemerisRecord {
    uint8_t sv_id;  // 0: all satellites
    uint8_t control;
};
static_assert(sizeof(PollEphemerisRecord) == 2);

// MID 139 (and MID 178 SID 48): elevation masks.
struct ElevationMaskRecord {
    int16_t tracking_mask;    // degrees x 10
    int16_t navigation_mask;  // degrees x 10
};
static_assert(sizeof(ElevationMaskRecord) == 4);

// MIDs 143, 144, 146 and 152 share a layout of one byte.
// MID 143: static navigation on or off.
struct StaticNavigationRecord {
    uint8_t static_flag;
};
// MID 144: request for the clock status.
struct PollClockStatusRecord {
    uint8_t control;
};
// MID 146: request for the almanac.
struct PollAlmanacRecord {
    uint8_t control;
};
// MID 152: request for the navigation parameters.
struct PollNavParametersRecord {
    uint8_t control;
};
static_assert(sizeof(StaticNavigationRecord) == 1 && sizeof(PollClockStatusRecord) == 1 &&
              sizeof(PollAlmanacRecord) == 1 && sizeof(PollNavParametersRecord) == 1);

// MID 148 (flash update) has no fields: its record is empty.

// MID 149: ephemeris upload, three subframes of 15 words.
struct SetEphemerisRecord {
    uint16_t ephemeris_words[45];
};
static_assert(sizeof(SetEphemerisRecord) == 90);

// MID 150: switch between normal and test operation.
struct SwitchOperatingModeRecord {
    uint16_t operating_mode;
    uint16_t sv_id;        // satellite for the test
    uint16_t test_period;  // s
    uint8_t test_option;   // image byte 7 is a gap
};
static_assert(sizeof(SwitchOperatingModeRecord) == 8);

// MID 151: power cycling parameters.
struct TricklePowerRecord {
    uint16_t push_to_fix;
    uint16_t duty_cycle;  // percent x 10
    uint32_t on_time;     // ms
};
static_assert(sizeof(TricklePowerRecord) == 8);

// MID 166: output rate of one message (the nmea kind answers it with PSRF112).
struct SetMessageRateRecord {
    uint8_t rate_mode;
    uint8_t message_id;
    uint8_t update_rate;  // s
    uint8_t reserved[4];
};
static_assert(sizeof(SetMessageRateRecord) == 7);

// MID 167: low-power acquisition parameters.
struct LowPowerAcquisitionRecord {
    uint32_t max_off_time;            // ms
    uint32_t max_search_time;         // ms
    uint32_t push_to_fix_period;      // s
    uint16_t adaptive_trickle_power;  // image bytes 14 and 15 are gaps
};
static_assert(sizeof(LowPowerAcquisitionRecord) == 16);

// MID 170: SBAS parameters.
struct SbasParametersRecord {
    uint8_t sbas_prn;
    uint8_t sbas_mode;
    uint8_t flag_bits;
    uint8_t reserved[2];
};
static_assert(sizeof(SbasParametersRecord) == 5);

}  // namespace skytrawl
