// clang-format off: the tables keep the layout of the protocol's own tables.
// MIDs 27 to 31: DGPS status and corrections, and the navigation library's satellite
// state and initialisation data. The doubles of MIDs 30 and 31 come in the receiver's
// order, which the options word selects (F64).
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include "codec/catalogue.h"
#include "codec/records_navlib.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace navlib_table {

using R27 = DgpsStatusRecord;
constexpr uint16_t kCorrectionBlock = 3;  // wire bytes of one correction
inline constexpr CatalogueEntry mid27 = {
    .key = message_key(27),
    .record_name = "DgpsStatusRecord",
    .record_length = sizeof(R27),
    .length = 52,
    .fields =
        {
            FIELD(R27, dgps_source, 1, 1, U8),
            ARRAY(R27, correction_age, 2, 1, U8, 12),
            FIELD(R27, reserved_14, 14, 1, U8),
            FIELD(R27, reserved_15, 15, 1, U8),
            BLOCK_FIELD(R27, corrections, sv_id, 16, kCorrectionBlock, 0, 1, U8),
            BLOCK_FIELD(R27, corrections, correction, 16, kCorrectionBlock, 1, 2, I16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"27,%u", {ARG(R27, dgps_source)}},
            .parts =
                {
                    {{{",%u", {ARG(R27, correction_age[0])}, 12, 1}}},
                    {{{",%u,%u", {ARG(R27, reserved_14), ARG(R27, reserved_15)}}}},
                    {{{",%u,%d",
                       {ARG(R27, corrections[0].sv_id), ARG(R27, corrections[0].correction)},
                       12,
                       sizeof(DgpsCorrection)}}},
                },
        },
};

using R29 = NavLibDgpsRecord;
inline constexpr CatalogueEntry mid29 = {
    .key = message_key(29),
    .record_name = "NavLibDgpsRecord",
    .record_length = sizeof(R29),
    .length = 26,
    .fields =
        {
            FIELD(R29, sv_id, 1, 2, I16),
            FIELD(R29, iod, 3, 2, I16),
            FIELD(R29, source, 5, 1, U8),
            FIELD(R29, pseudorange_correction, 6, 4, F32),
            FIELD(R29, pseudorange_rate_correction, 10, 4, F32),
            FIELD(R29, correction_age, 14, 4, F32),
            FIELD(R29, ionospheric_delay, 18, 4, F32),
            FIELD(R29, tropospheric_delay, 22, 4, F32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"29,%d,%d,%u,%.10e,%.10e,%.10e,%.10e,%.10e",
                     {ARG(R29, sv_id), ARG(R29, iod), ARG(R29, source), ARG(R29, pseudorange_correction),
                      ARG(R29, pseudorange_rate_correction), ARG(R29, correction_age),
                      ARG(R29, ionospheric_delay), ARG(R29, tropospheric_delay)}},
        },
};

using R30 = NavLibSvStateRecord;
inline constexpr CatalogueEntry mid30 = {
    .key = message_key(30),
    .record_name = "NavLibSvStateRecord",
    .record_length = sizeof(R30),
    .length = 83,
    .fields =
        {
            FIELD(R30, sv_id, 1, 1, U8),
            FIELD(R30, gps_time, 2, 8, F64),
            FIELD(R30, position_x, 10, 8, F64),
            FIELD(R30, position_y, 18, 8, F64),
            FIELD(R30, position_z, 26, 8, F64),
            FIELD(R30, velocity_x, 34, 8, F64),
            FIELD(R30, velocity_y, 42, 8, F64),
            FIELD(R30, velocity_z, 50, 8, F64),
            FIELD(R30, clock_bias, 58, 8, F64),
            FIELD(R30, clock_drift, 66, 4, F32),
            FIELD(R30, ephemeris_flag, 70, 1, U8),
            FIELD(R30, reserved_71, 71, 4, F32),
            FIELD(R30, reserved_75, 75, 4, F32),
            FIELD(R30, ionospheric_delay, 79, 4, F32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"30,%u,%.11e", {ARG(R30, sv_id), ARG(R30, gps_time)}},
            .parts =
                {
                    {{{",%.10e", {ARG(R30, position_x)}, 3, sizeof(double)}}},
                    {{{",%.10e", {ARG(R30, velocity_x)}, 3, sizeof(double)}}},
                    {{{",%.10e,%.10e,%u,%.10e,%.10e,%.10e",
                       {ARG(R30, clock_bias), ARG(R30, clock_drift), ARG(R30, ephemeris_flag),
                        ARG(R30, reserved_71), ARG(R30, reserved_75), ARG(R30, ionospheric_delay)}}}},
                },
        },
};
// The repeated pieces step from position_x and velocity_x through their neighbours.
static_assert(offsetof(R30, position_z) == offsetof(R30, position_x) + 2 * sizeof(double) &&
              offsetof(R30, velocity_z) == offsetof(R30, velocity_x) + 2 * sizeof(double));

using R31 = NavLibInitRecord;
inline constexpr CatalogueEntry mid31 = {
    .key = message_key(31),
    .record_name = "NavLibInitRecord",
    .record_length = sizeof(R31),
    .length = 84,
    .fields =
        {
            FIELD(R31, reserved_1, 1, 1, U8),
            FIELD(R31, altitude_mode, 2, 1, U8),
            FIELD(R31, altitude_source, 3, 1, U8),
            FIELD(R31, altitude, 4, 4, F32),
            FIELD(R31, degraded_mode, 8, 1, U8),
            FIELD(R31, degraded_timeout, 9, 2, I16),
            FIELD(R31, dr_timeout, 11, 2, I16),
            FIELD(R31, reserved_13, 13, 2, I16),
            FIELD(R31, track_smooth_mode, 15, 1, U8),
            FIELD(R31, reserved_16, 16, 1, U8),
            FIELD(R31, reserved_17, 17, 2, I16),
            FIELD(R31, reserved_19, 19, 2, I16),
            FIELD(R31, reserved_21, 21, 2, I16),
            FIELD(R31, dgps_selection, 23, 1, U8),
            FIELD(R31, dgps_timeout, 24, 2, I16),
            FIELD(R31, elevation_mask, 26, 2, I16),
            FIELD(R31, reserved_28, 28, 2, I16),
            FIELD(R31, reserved_30, 30, 1, U8),
            FIELD(R31, reserved_31, 31, 2, I16),
            FIELD(R31, reserved_33, 33, 1, U8),
            FIELD(R31, reserved_34, 34, 2, I16),
            FIELD(R31, static_nav_mode, 36, 1, U8),
            FIELD(R31, reserved_37, 37, 2, I16),
            FIELD(R31, position_x, 39, 8, F64),
            FIELD(R31, position_y, 47, 8, F64),
            FIELD(R31, position_z, 55, 8, F64),
            FIELD(R31, position_init_source, 63, 1, U8),
            FIELD(R31, gps_time, 64, 8, F64),
            FIELD(R31, gps_week, 72, 2, I16),
            FIELD(R31, time_init_source, 74, 1, U8),
            FIELD(R31, drift, 75, 8, F64),
            FIELD(R31, drift_init_source, 83, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"31,%u,%u,%u,%.10e,%u,%d,%d,%d,%u,%u,%d,%d,%d,%u,%d,%d,%d,%u,%d,%u,%d,%u,%d",
                     {ARG(R31, reserved_1),      ARG(R31, altitude_mode),  ARG(R31, altitude_source),
                      ARG(R31, altitude),        ARG(R31, degraded_mode),  ARG(R31, degraded_timeout),
                      ARG(R31, dr_timeout),      ARG(R31, reserved_13),    ARG(R31, track_smooth_mode),
                      ARG(R31, reserved_16),     ARG(R31, reserved_17),    ARG(R31, reserved_19),
                      ARG(R31, reserved_21),     ARG(R31, dgps_selection), ARG(R31, dgps_timeout),
                      ARG(R31, elevation_mask),  ARG(R31, reserved_28),    ARG(R31, reserved_30),
                      ARG(R31, reserved_31),     ARG(R31, reserved_33),    ARG(R31, reserved_34),
                      ARG(R31, static_nav_mode), ARG(R31, reserved_37)}},
            .parts =
                {
                    {{{",%.10e,%.10e,%.10e,%u",
                       {ARG(R31, position_x), ARG(R31, position_y), ARG(R31, position_z),
                        ARG(R31, position_init_source)}}}},
                    {{{",%.10e,%d,%u",
                       {ARG(R31, gps_time), ARG(R31, gps_week), ARG(R31, time_init_source)}}}},
                    {{{",%.10e,%u", {ARG(R31, drift), ARG(R31, drift_init_source)}}}},
                },
        },
};

inline constexpr auto kNavLibMessages = catalogue_group<mid27, mid29, mid30, mid31>();

}  // namespace navlib_table

}  // namespace skytrawl
