// clang-format off: the tables keep the layout of the protocol's own tables.
// MIDs 128 to 170: commands and polls from the host to the receiver. None has a line of
// its own: the dump prints each record's byte image.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstring>

#include "codec/catalogue.h"
#include "codec/records_host.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace host_table {

// MID 132 may come without its control byte, which then reads as 0.
inline uint32_t decode_poll_software_version(const CatalogueEntry& entry, const uint8_t* payload,
                                             uint32_t length, uint8_t* record, int32_t* record_length,
                                             uint32_t options) {
    if (length > entry.length) return kStatusBytesLeftOver;
    *record_length = entry.record_length;
    if (length < entry.length) {
        std::memset(record, 0, sizeof(PollSoftwareVersionRecord));
        return kStatusOk;
    }
    read_fields(entry.fields, payload, record, options);
    return kStatusOk;
}

using R128 = InitDataSourceRecord;
inline constexpr CatalogueEntry mid128 = {
    .key = message_key(128),
    .record_name = "InitDataSourceRecord",
    .record_length = sizeof(R128),
    .length = 25,
    .fields =
        {
            FIELD(R128, ecef_x, 1, 4, I32),
            FIELD(R128, ecef_y, 5, 4, I32),
            FIELD(R128, ecef_z, 9, 4, I32),
            FIELD(R128, clock_drift, 13, 4, I32),
            FIELD(R128, gps_tow, 17, 4, U32),
            FIELD(R128, gps_week, 21, 2, U16),
            FIELD(R128, channel_count, 23, 1, U8),
            FIELD(R128, reset_config, 24, 1, U8),
        },
};

using R129 = SwitchToNmeaRecord;
inline constexpr CatalogueEntry mid129 = {
    .key = message_key(129),
    .record_name = "SwitchToNmeaRecord",
    .record_length = sizeof(R129),
    .length = 24,
    .fields =
        {
            FIELD(R129, nmea_mode, 1, 1, U8),
            ARRAY(R129, nmea_rates, 2, 1, U8, 20),
            FIELD(R129, baud_rate, 22, 2, U16),
        },
};

using R130 = SetAlmanacRecord;
inline constexpr CatalogueEntry mid130 = {
    .key = message_key(130),
    .record_name = "SetAlmanacRecord",
    .record_length = sizeof(R130),
    .length = 897,
    .fields =
        {
            ARRAY(R130, almanac_words, 1, 2, U16, 448),
        },
};

using R132 = PollSoftwareVersionRecord;
inline constexpr CatalogueEntry mid132 = {
    .key = message_key(132),
    .record_name = "PollSoftwareVersionRecord",
    .record_length = sizeof(R132),
    .length = 2,
    .fields =
        {
            FIELD(R132, control, 1, 1, U8),
        },
    .decode = decode_poll_software_version,
};

using R133 = DgpsSourceRecord;
inline constexpr CatalogueEntry mid133 = {
    .key = message_key(133),
    .record_name = "DgpsSourceRecord",
    .record_length = sizeof(R133),
    .length = 7,
    .fields =
        {
            FIELD(R133, dgps_source, 1, 1, U8),
            FIELD(R133, beacon_frequency, 2, 4, U32),
            FIELD(R133, beacon_bit_rate, 6, 1, U8),
        },
};

using R136 = ModeControlRecord;
inline constexpr CatalogueEntry mid136 = {
    .key = message_key(136),
    .record_name = "ModeControlRecord",
    .record_length = sizeof(R136),
    .length = 14,
    .fields =
        {
            FIELD(R136, reserved_1, 1, 1, U8),
            FIELD(R136, reserved_2, 2, 1, U8),
            FIELD(R136, degraded_mode, 3, 1, U8),
            FIELD(R136, position_calc_mode, 4, 1, U8),
            FIELD(R136, reserved_5, 5, 1, U8),
            FIELD(R136, altitude, 6, 2, I16),
            FIELD(R136, alt_hold_mode, 8, 1, U8),
            FIELD(R136, alt_hold_source, 9, 1, U8),
            FIELD(R136, coast_timeout, 10, 1, U8),
            FIELD(R136, degraded_timeout, 11, 1, U8),
            FIELD(R136, dr_timeout, 12, 1, U8),
            FIELD(R136, track_smooth_mode, 13, 1, U8),
        },
};

using R137 = DopMaskRecord;
inline constexpr CatalogueEntry mid137 = {
    .key = message_key(137),
    .record_name = "DopMaskRecord",
    .record_length = sizeof(R137),
    .length = 5,
    .fields =
        {
            FIELD(R137, dop_selection, 1, 1, U8),
            FIELD(R137, gdop_mask, 2, 1, U8),
            FIELD(R137, pdop_mask, 3, 1, U8),
            FIELD(R137, hdop_mask, 4, 1, U8),
        },
};

using R138 = DgpsControlRecord;
inline constexpr CatalogueEntry mid138 = {
    .key = message_key(138),
    .record_name = "DgpsControlRecord",
    .record_length = sizeof(R138),
    .length = 3,
    .fields =
        {
            FIELD(R138, dgps_selection, 1, 1, U8),
            FIELD(R138, dgps_timeout, 2, 1, U8),
        },
};

using R139 = ElevationMaskRecord;
inline constexpr CatalogueEntry mid139 = {
    .key = message_key(139),
    .record_name = "ElevationMaskRecord",
    .record_length = sizeof(R139),
    .length = 5,
    .fields =
        {
            FIELD(R139, tracking_mask, 1, 2, I16),
            FIELD(R139, navigation_mask, 3, 2, I16),
        },
};

using R140 = PowerMaskRecord;
inline constexpr CatalogueEntry mid140 = {
    .key = message_key(140),
    .record_name = "PowerMaskRecord",
    .record_length = sizeof(R140),
    .length = 3,
    .fields =
        {
            FIELD(R140, tracking_mask, 1, 1, U8),
            FIELD(R140, navigation_mask, 2, 1, U8),
        },
};

using R143 = StaticNavigationRecord;
inline constexpr CatalogueEntry mid143 = {
    .key = message_key(143),
    .record_name = "StaticNavigationRecord",
    .record_length = sizeof(R143),
    .length = 2,
    .fields =
        {
            FIELD(R143, static_flag, 1, 1, U8),
        },
};

using R144 = PollClockStatusRecord;
inline constexpr CatalogueEntry mid144 = {
    .key = message_key(144),
    .record_name = "PollClockStatusRecord",
    .record_length = sizeof(R144),
    .length = 2,
    .fields =
        {
            FIELD(R144, control, 1, 1, U8),
        },
};

using R146 = PollAlmanacRecord;
inline constexpr CatalogueEntry mid146 = {
    .key = message_key(146),
    .record_name = "PollAlmanacRecord",
    .record_length = sizeof(R146),
    .length = 2,
    .fields =
        {
            FIELD(R146, control, 1, 1, U8),
        },
};

using R147 = PollEphemerisRecord;
inline constexpr CatalogueEntry mid147 = {
    .key = message_key(147),
    .record_name = "PollEphemerisRecord",
    .record_length = sizeof(R147),
    .length = 3,
    .fields =
        {
            FIELD(R147, sv_id, 1, 1, U8),
            FIELD(R147, control, 2, 1, U8),
        },
};

// No fields: exactly the MID, an empty record.
inline constexpr CatalogueEntry mid148 = {
    .key = message_key(148),
    .record_name = "FlashUpdateRecord",
    .record_length = 0,
    .length = 1,
    .fields = {},
};

using R149 = SetEphemerisRecord;
inline constexpr CatalogueEntry mid149 = {
    .key = message_key(149),
    .record_name = "SetEphemerisRecord",
    .record_length = sizeof(R149),
    .length = 91,
    .fields =
        {
            ARRAY(R149, ephemeris_words, 1, 2, U16, 45),
        },
};

using R150 = SwitchOperatingModeRecord;
inline constexpr CatalogueEntry mid150 = {
    .key = message_key(150),
    .record_name = "SwitchOperatingModeRecord",
    .record_length = sizeof(R150),
    .length = 8,
    .fields =
        {
            FIELD(R150, operating_mode, 1, 2, U16),
            FIELD(R150, sv_id, 3, 2, U16),
            FIELD(R150, test_period, 5, 2, U16),
            FIELD(R150, test_option, 7, 1, U8),
        },
};

using R151 = TricklePowerRecord;
inline constexpr CatalogueEntry mid151 = {
    .key = message_key(151),
    .record_name = "TricklePowerRecord",
    .record_length = sizeof(R151),
    .length = 9,
    .fields =
        {
            FIELD(R151, push_to_fix, 1, 2, U16),
            FIELD(R151, duty_cycle, 3, 2, U16),
            FIELD(R151, on_time, 5, 4, U32),
        },
};

using R152 = PollNavParametersRecord;
inline constexpr CatalogueEntry mid152 = {
    .key = message_key(152),
    .record_name = "PollNavParametersRecord",
    .record_length = sizeof(R152),
    .length = 2,
    .fields =
        {
            FIELD(R152, control, 1, 1, U8),
        },
};

using R166 = SetMessageRateRecord;
inline constexpr CatalogueEntry mid166 = {
    .key = message_key(166),
    .record_name = "SetMessageRateRecord",
    .record_length = sizeof(R166),
    .length = 8,
    .fields =
        {
            FIELD(R166, rate_mode, 1, 1, U8),
            FIELD(R166, message_id, 2, 1, U8),
            FIELD(R166, update_rate, 3, 1, U8),
            ARRAY(R166, reserved, 4, 1, U8, 4),
        },
};

using R167 = LowPowerAcquisitionRecord;
inline constexpr CatalogueEntry mid167 = {
    .key = message_key(167),
    .record_name = "LowPowerAcquisitionRecord",
    .record_length = sizeof(R167),
    .length = 15,
    .fields =
        {
            FIELD(R167, max_off_time, 1, 4, U32),
            FIELD(R167, max_search_time, 5, 4, U32),
            FIELD(R167, push_to_fix_period, 9, 4, U32),
            FIELD(R167, adaptive_trickle_power, 13, 2, U16),
        },
};

using R170 = SbasParametersRecord;
inline constexpr CatalogueEntry mid170 = {
    .key = message_key(170),
    .record_name = "SbasParametersRecord",
    .record_length = sizeof(R170),
    .length = 6,
    .fields =
        {
            FIELD(R170, sbas_prn, 1, 1, U8),
            FIELD(R170, sbas_mode, 2, 1, U8),
            FIELD(R170, flag_bits, 3, 1, U8),
            ARRAY(R170, reserved, 4, 1, U8, 2),
        },
};

// The decoder of MID 132 compares the payload with entry.length and never with the end of the
// rows. This keeps the two equal, so a row added past the declared length stops the build instead
// of reading beyond the payload.
static_assert(fields_end(mid132.fields) == mid132.length);

inline constexpr auto kHostMessages =
    catalogue_group<mid128, mid129, mid130, mid132, mid133, mid136, mid137, mid138, mid139, mid140, mid143,
                    mid144, mid146, mid147, mid148, mid149, mid150, mid151, mid152, mid166, mid167, mid170>();

}  // namespace host_table

}  // namespace skytrawl
