// Records of the DGPS and navigation library messages, MIDs 27 to 31. Each holds its
// message's fields in wire order as host values, with natural alignment.
#pragma once
#include <cstdint>

namespace skytrawl {

// MID 27: one satellite's differential correction.
struct DgpsCorrection {
    uint8_t sv_id;
    int16_t correction;
};

// MID 27: the state of differential corrections.
struct DgpsStatusRecord {
    uint8_t dgps_source;
    uint8_t correction_age[12];
    uint8_t reserved_14;
    uint8_t reserved_15;
    DgpsCorrection corrections[12];
};

// MID 29: the differential correction applied to one satellite.
struct NavLibDgpsRecord {
    int16_t sv_id;
    int16_t iod;
    uint8_t source;
    float pseudorange_correction;
    float pseudorange_rate_correction;
    float correction_age;
    float ionospheric_delay;
    float tropospheric_delay;
};

// MID 30: one satellite's computed state.
struct NavLibSvStateRecord {
    uint8_t sv_id;
    double gps_time;
    double position_x;
    double position_y;
    double position_z;
    double velocity_x;
    double velocity_y;
    double velocity_z;
    double clock_bias;
    float clock_drift;
    uint8_t ephemeris_flag;
    float reserved_71;
    float reserved_75;
    float ionospheric_delay;
};

// MID 31: the navigation library's initialisation data.
struct NavLibInitRecord {
    uint8_t reserved_1;
    uint8_t altitude_mode;
    uint8_t altitude_source;
    float altitude;
    uint8_t degraded_mode;
    int16_t degraded_timeout;
    int16_t dr_timeout;
    int16_t reserved_13;
    uint8_t track_smooth_mode;
    uint8_t reserved_16;
    int16_t reserved_17;
    int16_t reserved_19;
    int16_t reserved_21;
    uint8_t dgps_selection;
    int16_t dgps_timeout;
    int16_t elevation_mask;
    int16_t reserved_28;
    uint8_t reserved_30;
    int16_t reserved_31;
    uint8_t reserved_33;
    int16_t reserved_34;
    uint8_t static_nav_mode;
    int16_t reserved_37;
    double position_x;
    double position_y;
    double position_z;
    uint8_t position_init_source;
    double gps_time;
    int16_t gps_week;
    uint8_t time_init_source;
    double drift;
    uint8_t drift_init_source;
};

}  // namespace skytrawl
