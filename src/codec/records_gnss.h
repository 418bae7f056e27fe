// MID 67: the multi-constellation navigation solution (SID 1) and satellite data
// (SID 16) of SiRFstarV receivers. Natural alignment, as every record.
#pragma once
#include <cstdint>

namespace skytrawl {

// MID 67 SID 1: navigation solution with full GPS week, UTC and dilutions of precision.
struct GnssNavigationSolutionRecord {
    uint32_t solution_validity;  // 0: valid
    uint32_t solution_info;      // bits 0-2: kind of fix (gnss_fix_kind)
    uint16_t gps_week;           // full week
    uint32_t gps_tow;            // ms
    uint32_t sub_millisecond;    // ns
    int16_t time_bias;           // ns
    uint8_t time_accuracy;
    uint8_t time_source;
    uint16_t utc_year;
    uint8_t utc_month;
    uint8_t utc_day;
    uint8_t utc_hour;
    uint8_t utc_minute;
    uint16_t utc_second;  // ms of the minute
    uint8_t leap_seconds;
    uint8_t datum;
    int32_t clock_bias_high;  // the signed 64-bit clock bias, most significant half
    uint32_t clock_bias_low;
    uint32_t clock_bias_error;
    int32_t clock_offset;
    uint32_t clock_offset_error;
    int32_t latitude;                    // degrees x 1e7
    int32_t longitude;                   // degrees x 1e7
    int32_t altitude_ellipsoid;          // m x 100
    int32_t altitude_msl;                // m x 100
    uint16_t speed_over_ground;          // m/s x 100
    uint16_t course_over_ground;         // degrees x 100
    int16_t climb_rate;                  // m/s x 100
    int16_t heading_rate;                // degrees/s x 100
    uint32_t distance_travelled;         // m x 100
    uint16_t heading_error;              // degrees x 100
    uint16_t distance_error;             // m x 100
    uint32_t horizontal_position_error;  // m x 100
    uint32_t vertical_position_error;    // m x 100
    uint16_t horizontal_velocity_error;  // m/s x 100
    uint8_t gdop;                        // x 5, as the other dilutions
    uint8_t pdop;
    uint8_t hdop;
    uint8_t vdop;
    uint8_t tdop;
    uint8_t satellites_in_solution;
    uint32_t satellite_lists[5];
    uint32_t additional_info;
};

inline int64_t gnss_clock_bias(const GnssNavigationSolutionRecord& r) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(r.clock_bias_high)) << 32 |
                                r.clock_bias_low);
}

// Kinds of fix in bits 0-2 of solution_info.
enum class GnssFixKind : uint8_t {
    None = 0,
    KalmanThree = 3,  // Kalman filter, three satellites
    KalmanFour = 4,   // Kalman filter, four or more satellites
    LeastSquares2D = 5,
    LeastSquares3D = 6,
    DeadReckoning = 7,
};

inline GnssFixKind gnss_fix_kind(const GnssNavigationSolutionRecord& r) {
    return static_cast<GnssFixKind>(r.solution_info & 7u);
}

// MID 67 SID 16: one satellite of the set.
struct GnssSatellite {
    uint16_t info;      // bits 13-15 system, bits 0-7 number within it; 0: empty entry
    uint16_t azimuth;   // degrees x 10
    int16_t elevation;  // degrees x 10
    uint16_t cno;       // dB-Hz x 10
    uint32_t status;    // bit 15: used in the solution
};

inline constexpr uint32_t kGnssSatellitesPerMessage = 15;

// MID 67 SID 16: one message of a set that lists the satellites in view.
struct GnssSatelliteDataRecord {
    uint16_t gps_week;
    uint32_t gps_tow;  // ms
    uint32_t sub_millisecond;
    int16_t time_bias;
    uint8_t time_accuracy;
    uint8_t time_source;
    uint8_t message_info;       // low 4 bits: this message's number from 1; high 4: messages in the set
    uint8_t satellites_in_set;  // tracked in the whole set
    GnssSatellite satellites[kGnssSatellitesPerMessage];
};

enum class GnssSystem : uint8_t { Gps = 0, Sbas = 1, Glonass = 2, Galileo = 3, BeiDou = 4 };

inline GnssSystem gnss_system(const GnssSatellite& s) {
    return static_cast<GnssSystem>(s.info >> 13);
}
inline uint32_t gnss_satellite_number(const GnssSatellite& s) {
    return s.info & 0xFFu;
}
inline bool gnss_used_in_solution(const GnssSatellite& s) {
    return (s.status >> 15) & 1u;
}

}  // namespace skytrawl
