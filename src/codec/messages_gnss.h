// clang-format off: the tables keep the layout of the protocol's own tables.
// MID 67: navigation solution (SID 1) and satellite data (SID 16) of SiRFstarV receivers.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include "codec/catalogue.h"
#include "codec/records_gnss.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace gnss_table {

using R1 = GnssNavigationSolutionRecord;

inline constexpr CatalogueEntry mid67_sid1 = {
    .key = message_key(67, 1),
    .record_name = "GnssNavigationSolutionRecord",
    .record_length = sizeof(R1),
    .length = 126,
    .fields =
        {
            FIELD(R1, solution_validity, 2, 4, U32),
            FIELD(R1, solution_info, 6, 4, U32),
            FIELD(R1, gps_week, 10, 2, U16),
            FIELD(R1, gps_tow, 12, 4, U32),
            FIELD(R1, sub_millisecond, 16, 4, U32),
            FIELD(R1, time_bias, 20, 2, I16),
            FIELD(R1, time_accuracy, 22, 1, U8),
            FIELD(R1, time_source, 23, 1, U8),
            FIELD(R1, utc_year, 24, 2, U16),
            FIELD(R1, utc_month, 26, 1, U8),
            FIELD(R1, utc_day, 27, 1, U8),
            FIELD(R1, utc_hour, 28, 1, U8),
            FIELD(R1, utc_minute, 29, 1, U8),
            FIELD(R1, utc_second, 30, 2, U16),
            FIELD(R1, leap_seconds, 32, 1, U8),
            FIELD(R1, datum, 33, 1, U8),
            FIELD(R1, clock_bias_high, 34, 4, I32),
            FIELD(R1, clock_bias_low, 38, 4, U32),
            FIELD(R1, clock_bias_error, 42, 4, U32),
            FIELD(R1, clock_offset, 46, 4, I32),
            FIELD(R1, clock_offset_error, 50, 4, U32),
            FIELD(R1, latitude, 54, 4, I32),
            FIELD(R1, longitude, 58, 4, I32),
            FIELD(R1, altitude_ellipsoid, 62, 4, I32),
            FIELD(R1, altitude_msl, 66, 4, I32),
            FIELD(R1, speed_over_ground, 70, 2, U16),
            FIELD(R1, course_over_ground, 72, 2, U16),
            FIELD(R1, climb_rate, 74, 2, I16),
            FIELD(R1, heading_rate, 76, 2, I16),
            FIELD(R1, distance_travelled, 78, 4, U32),
            FIELD(R1, heading_error, 82, 2, U16),
            FIELD(R1, distance_error, 84, 2, U16),
            FIELD(R1, horizontal_position_error, 86, 4, U32),
            FIELD(R1, vertical_position_error, 90, 4, U32),
            FIELD(R1, horizontal_velocity_error, 94, 2, U16),
            FIELD(R1, gdop, 96, 1, U8),
            FIELD(R1, pdop, 97, 1, U8),
            FIELD(R1, hdop, 98, 1, U8),
            FIELD(R1, vdop, 99, 1, U8),
            FIELD(R1, tdop, 100, 1, U8),
            FIELD(R1, satellites_in_solution, 101, 1, U8),
            ARRAY(R1, satellite_lists, 102, 4, U32, 5),
            FIELD(R1, additional_info, 122, 4, U32),
        },
    .line = {.kind = LineKind::Custom},  // the 64-bit clock bias is printed whole
};

using R16 = GnssSatelliteDataRecord;
// The sum of the five block fields below: four of 2 bytes and a status of 4. It is the step
// between satellites on the wire, and need not equal sizeof(GnssSatellite), the step in the
// record.
constexpr uint16_t kSatelliteEntry = 12;  // wire bytes of one satellite

inline constexpr CatalogueEntry mid67_sid16 = {
    .key = message_key(67, 16),
    .record_name = "GnssSatelliteDataRecord",
    .record_length = sizeof(R16),
    .length = 18 + kSatelliteEntry * kGnssSatellitesPerMessage,
    .fields =
        {
            FIELD(R16, gps_week, 2, 2, U16),
            FIELD(R16, gps_tow, 4, 4, U32),
            FIELD(R16, sub_millisecond, 8, 4, U32),
            FIELD(R16, time_bias, 12, 2, I16),
            FIELD(R16, time_accuracy, 14, 1, U8),
            FIELD(R16, time_source, 15, 1, U8),
            FIELD(R16, message_info, 16, 1, U8),
            FIELD(R16, satellites_in_set, 17, 1, U8),
            BLOCK_FIELD(R16, satellites, info, 18, kSatelliteEntry, 0, 2, U16),
            BLOCK_FIELD(R16, satellites, azimuth, 18, kSatelliteEntry, 2, 2, U16),
            BLOCK_FIELD(R16, satellites, elevation, 18, kSatelliteEntry, 4, 2, I16),
            BLOCK_FIELD(R16, satellites, cno, 18, kSatelliteEntry, 6, 2, U16),
            BLOCK_FIELD(R16, satellites, status, 18, kSatelliteEntry, 8, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"67,16,%u,%lu,%lu,%d,%u,%u,%02x,%u",
                     {ARG(R16, gps_week), ARG(R16, gps_tow), ARG(R16, sub_millisecond), ARG(R16, time_bias),
                      ARG(R16, time_accuracy), ARG(R16, time_source), ARG(R16, message_info),
                      ARG(R16, satellites_in_set)}},
            .parts = {{
                .pieces = {{",%04x,%.1f,%.1f,%.1f,%08lx",
                            {ARG(R16, satellites[0].info), ARG_SCALED(R16, satellites[0].azimuth, 0.1),
                             ARG_SCALED(R16, satellites[0].elevation, 0.1),
                             ARG_SCALED(R16, satellites[0].cno, 0.1), ARG(R16, satellites[0].status)}}},
                .repeat = kGnssSatellitesPerMessage,
                .stride = sizeof(GnssSatellite),
            }},
        },
};

inline constexpr auto kGnssMessages = catalogue_group<mid67_sid1, mid67_sid16>();

}  // namespace gnss_table

}  // namespace skytrawl
