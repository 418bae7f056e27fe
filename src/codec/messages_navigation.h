// clang-format off: the tables keep the layout of the protocol's own tables.
// MIDs 2, 4, 7, 8, 28 and 41: navigation solution, tracking, clock, subframes, measurements.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include "codec/catalogue.h"
#include "codec/records_navigation.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace navigation_table {

using R2 = MeasuredNavigationRecord;
// The rows and the line of MID 2 with `slots` satellite slots (12, or 18 in 47 bytes).
#define MID2_FORM(slots)                                                                              \
    .fields =                                                                                         \
        {                                                                                             \
            FIELD(R2, x_position, 1, 4, I32),                                                         \
            FIELD(R2, y_position, 5, 4, I32),                                                         \
            FIELD(R2, z_position, 9, 4, I32),                                                         \
            FIELD(R2, x_velocity, 13, 2, I16),                                                        \
            FIELD(R2, y_velocity, 15, 2, I16),                                                        \
            FIELD(R2, z_velocity, 17, 2, I16),                                                        \
            FIELD(R2, mode1, 19, 1, U8),                                                              \
            FIELD(R2, hdop, 20, 1, U8),                                                               \
            FIELD(R2, mode2, 21, 1, U8),                                                              \
            FIELD(R2, gps_week, 22, 2, U16),                                                          \
            FIELD(R2, gps_tow, 24, 4, U32),                                                           \
            FIELD(R2, svs_in_fix, 28, 1, U8),                                                         \
            ARRAY_N(R2, channel_prn, 29, 1, U8, slots),                                               \
    },                                                                                                \
    .line = {                                                                                         \
        .kind = LineKind::Own,                                                                        \
        .head = {"2,%ld,%ld,%ld,%.3f,%.3f,%.3f,%u,%.1f,%u,%u,%lu,%u",                                 \
                 {ARG(R2, x_position), ARG(R2, y_position), ARG(R2, z_position),                      \
                  ARG_SCALED(R2, x_velocity, 0.125), ARG_SCALED(R2, y_velocity, 0.125),               \
                  ARG_SCALED(R2, z_velocity, 0.125), ARG(R2, mode1), ARG_SCALED_FLOAT(R2, hdop, 0.2), \
                  ARG(R2, mode2), ARG(R2, gps_week), ARG(R2, gps_tow), ARG(R2, svs_in_fix)}},         \
        .parts = {{{{",%u", {ARG(R2, channel_prn[0])}, slots, 1}}}},                                  \
    }

inline constexpr CatalogueEntry mid2 = {
    .key = message_key(2),
    .record_name = "MeasuredNavigationRecord",
    .record_length = kMeasuredNavigationClassicLength,
    .length = 41,
    MID2_FORM(kChannelsClassic),
};

inline constexpr CatalogueEntry mid2_wide = {
    .key = message_key(2),
    .record_name = "MeasuredNavigationRecord",
    .record_length = sizeof(R2),
    .length = 29 + kChannelsWide,
    MID2_FORM(kChannelsWide),
};
#undef MID2_FORM

using R4 = TrackerDataRecord;
// The sum of the widths in the block rows: 1 for sv_id, 1 for azimuth, 1 for elevation, 2 for
// state and 10 for cno. Block i starts at wire offset 8 + 15 * i, so the state of the second
// channel is at 8 + 15 + 3 = 26. This is the step on the wire only; the printed line steps through
// the record by sizeof(TrackerChannel), which need not be the same number.
constexpr uint16_t kChannelBlock = 15;  // wire bytes of one channel
// The rows and the line of MID 4 with `n` channel blocks (12, or 18 in 278 bytes).
#define MID4_FORM(n)                                                                                         \
    .fields =                                                                                                \
        {                                                                                                    \
            FIELD(R4, gps_week, 1, 2, I16),                                                                  \
            FIELD(R4, gps_tow, 3, 4, U32),                                                                   \
            FIELD(R4, channel_count, 7, 1, U8),                                                              \
            BLOCK_FIELD_N(R4, channels, sv_id, 8, kChannelBlock, 0, 1, U8, n),                               \
            BLOCK_FIELD_N(R4, channels, azimuth, 8, kChannelBlock, 1, 1, U8, n),                             \
            BLOCK_FIELD_N(R4, channels, elevation, 8, kChannelBlock, 2, 1, U8, n),                           \
            BLOCK_FIELD_N(R4, channels, state, 8, kChannelBlock, 3, 2, U16, n),                              \
            BLOCK_ARRAY_N(R4, channels, cno, 8, kChannelBlock, 5, 1, U8, 10, n),                             \
    },                                                                                                       \
    .line = {                                                                                                \
        .kind = LineKind::Own,                                                                               \
        .head = {"4,%d,%lu,%u", {ARG(R4, gps_week), ARG(R4, gps_tow), ARG(R4, channel_count)}},              \
        .parts = {{                                                                                          \
            .pieces = {{",%u,%u,%u,%u",                                                                      \
                        {ARG(R4, channels[0].sv_id), ARG_SCALED_TRUNCATED(R4, channels[0].azimuth, 1.5),     \
                         ARG_SCALED_TRUNCATED(R4, channels[0].elevation, 0.5), ARG(R4, channels[0].state)}}, \
                       {",%u", {ARG(R4, channels[0].cno[0])}, 10, 1}},                                       \
            .repeat = n,                                                                                     \
            .stride = sizeof(TrackerChannel),                                                                \
        }},                                                                                                  \
    }

inline constexpr CatalogueEntry mid4 = {
    .key = message_key(4),
    .record_name = "TrackerDataRecord",
    .record_length = kTrackerDataClassicLength,
    .length = 8 + kChannelBlock * kChannelsClassic,
    MID4_FORM(kChannelsClassic),
};

inline constexpr CatalogueEntry mid4_wide = {
    .key = message_key(4),
    .record_name = "TrackerDataRecord",
    .record_length = sizeof(R4),
    .length = 8 + kChannelBlock * kChannelsWide,
    MID4_FORM(kChannelsWide),
};
#undef MID4_FORM

using R7 = ClockStatusRecord;
inline constexpr CatalogueEntry mid7 = {
    .key = message_key(7),
    .record_name = "ClockStatusRecord",
    .record_length = sizeof(R7),
    .length = 20,
    .fields =
        {
            FIELD(R7, gps_week, 1, 2, U16),
            FIELD(R7, gps_tow, 3, 4, U32),
            FIELD(R7, sv_count, 7, 1, U8),
            FIELD(R7, clock_drift, 8, 4, U32),
            FIELD(R7, clock_bias, 12, 4, U32),
            FIELD(R7, estimated_gps_time, 16, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"Week:%u  TOW:%lu  EstGPSTime:%lu ms  SVCnt:%u  Clock Drift:%lu Hz  Clock Bias:%lu ns",
                     {ARG(R7, gps_week), ARG(R7, gps_tow), ARG(R7, estimated_gps_time), ARG(R7, sv_count),
                      ARG(R7, clock_drift), ARG(R7, clock_bias)}},
        },
};

using R8 = SubframeDataRecord;
inline constexpr CatalogueEntry mid8 = {
    .key = message_key(8),
    .record_name = "SubframeDataRecord",
    .record_length = sizeof(R8),
    .length = 43,
    .fields =
        {
            FIELD(R8, channel, 1, 1, U8),
            FIELD(R8, sv_id, 2, 1, U8),
            ARRAY(R8, words, 3, 4, U32, 10),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {": %02u %02u ", {ARG(R8, channel), ARG(R8, sv_id)}},
            .parts = {{{{"%08lx ", {ARG(R8, words[0])}, 10, 4}}}},
        },
};

using R28 = NavLibMeasurementRecord;
inline constexpr CatalogueEntry mid28 = {
    .key = message_key(28),
    .record_name = "NavLibMeasurementRecord",
    .record_length = sizeof(R28),
    .length = 56,
    .fields =
        {
            FIELD(R28, channel, 1, 1, U8),
            FIELD(R28, time_tag, 2, 4, U32),
            FIELD(R28, sv_id, 6, 1, U8),
            FIELD(R28, gps_software_time, 7, 8, F64),
            FIELD(R28, pseudorange, 15, 8, F64),
            FIELD(R28, carrier_frequency, 23, 4, F32),
            FIELD(R28, carrier_phase, 27, 8, F64),
            FIELD(R28, time_in_track, 35, 2, U16),
            FIELD(R28, sync_flags, 37, 1, U8),
            ARRAY(R28, cno, 38, 1, U8, 10),
            FIELD(R28, delta_range_interval, 48, 2, U16),
            FIELD(R28, mean_delta_range_time, 50, 2, U16),
            FIELD(R28, extrapolation_time, 52, 2, I16),
            FIELD(R28, phase_error_count, 54, 1, U8),
            FIELD(R28, low_power_count, 55, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"28,%u,%lu,%u,%.10e,%.10e,%.10e,%.10e,%u,%u",
                     {ARG(R28, channel), ARG(R28, time_tag), ARG(R28, sv_id), ARG(R28, gps_software_time),
                      ARG(R28, pseudorange), ARG(R28, carrier_frequency), ARG(R28, carrier_phase),
                      ARG(R28, time_in_track), ARG(R28, sync_flags)}},
            .parts =
                {
                    {{{",%u", {ARG(R28, cno[0])}, 10, 1}}},
                    {{{",%u,%u,%d,%u,%u",
                       {ARG(R28, delta_range_interval), ARG(R28, mean_delta_range_time),
                        ARG(R28, extrapolation_time), ARG(R28, phase_error_count),
                        ARG(R28, low_power_count)}}}},
                },
        },
};

using R41 = GeodeticNavigationRecord;
inline constexpr CatalogueEntry mid41 = {
    .key = message_key(41),
    .record_name = "GeodeticNavigationRecord",
    .record_length = sizeof(R41),
    .length = 91,
    .fields =
        {
            FIELD(R41, nav_valid, 1, 2, U16),
            FIELD(R41, nav_type, 3, 2, U16),
            FIELD(R41, extended_week, 5, 2, U16),
            FIELD(R41, gps_tow, 7, 4, U32),
            FIELD(R41, utc_year, 11, 2, U16),
            FIELD(R41, utc_month, 13, 1, U8),
            FIELD(R41, utc_day, 14, 1, U8),
            FIELD(R41, utc_hour, 15, 1, U8),
            FIELD(R41, utc_minute, 16, 1, U8),
            FIELD(R41, utc_second, 17, 2, U16),
            FIELD(R41, satellite_id_list, 19, 4, U32),
            FIELD(R41, latitude, 23, 4, I32),
            FIELD(R41, longitude, 27, 4, I32),
            FIELD(R41, altitude_ellipsoid, 31, 4, I32),
            FIELD(R41, altitude_msl, 35, 4, I32),
            FIELD(R41, map_datum, 39, 1, U8),
            FIELD(R41, speed_over_ground, 40, 2, U16),
            FIELD(R41, course_over_ground, 42, 2, U16),
            FIELD(R41, magnetic_variation, 44, 2, I16),
            FIELD(R41, climb_rate, 46, 2, I16),
            FIELD(R41, heading_rate, 48, 2, I16),
            FIELD(R41, ehpe, 50, 4, U32),
            FIELD(R41, evpe, 54, 4, U32),
            FIELD(R41, ete, 58, 4, U32),
            FIELD(R41, ehve, 62, 2, U16),
            FIELD(R41, clock_bias, 64, 4, I32),
            FIELD(R41, clock_bias_error, 68, 4, U32),
            FIELD(R41, clock_drift, 72, 4, I32),
            FIELD(R41, clock_drift_error, 76, 4, U32),
            FIELD(R41, distance, 80, 4, U32),
            FIELD(R41, distance_error, 84, 2, U16),
            FIELD(R41, heading_error, 86, 2, U16),
            FIELD(R41, svs_in_fix, 88, 1, U8),
            FIELD(R41, hdop, 89, 1, U8),
            FIELD(R41, additional_mode_info, 90, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"41,%u,%u,%u,%lu,%u,%u,%u,%u,%u,%u,%lu,%ld,%ld,%ld,%ld,%u,%u,%u,%d,%d,%d,%lu,%lu,%lu,%u,"
                     "%ld,%lu,"
                     "%ld,%lu,%lu,%u,%u,%u,%u,%u",
                     {ARG(R41, nav_valid),
                      ARG(R41, nav_type),
                      ARG(R41, extended_week),
                      ARG(R41, gps_tow),
                      ARG(R41, utc_year),
                      ARG(R41, utc_month),
                      ARG(R41, utc_day),
                      ARG(R41, utc_hour),
                      ARG(R41, utc_minute),
                      ARG(R41, utc_second),
                      ARG(R41, satellite_id_list),
                      ARG(R41, latitude),
                      ARG(R41, longitude),
                      ARG(R41, altitude_ellipsoid),
                      ARG(R41, altitude_msl),
                      ARG(R41, map_datum),
                      ARG(R41, speed_over_ground),
                      ARG(R41, course_over_ground),
                      ARG(R41, magnetic_variation),
                      ARG(R41, climb_rate),
                      ARG(R41, heading_rate),
                      ARG(R41, ehpe),
                      ARG(R41, evpe),
                      ARG(R41, ete),
                      ARG(R41, ehve),
                      ARG(R41, clock_bias),
                      ARG(R41, clock_bias_error),
                      ARG(R41, clock_drift),
                      ARG(R41, clock_drift_error),
                      ARG(R41, distance),
                      ARG(R41, distance_error),
                      ARG(R41, heading_error),
                      ARG(R41, svs_in_fix),
                      ARG(R41, hdop),
                      ARG(R41, additional_mode_info)}},
        },
};

inline constexpr auto kNavigationMessages =
    catalogue_group<mid2, mid2_wide, mid4, mid4_wide, mid7, mid8, mid28, mid41>();

}  // namespace navigation_table

}  // namespace skytrawl
