// clang-format off: the tables keep the layout of the protocol's own tables.
// MIDs 5 to 20: raw tracking, versions, throughput, command acks, the visible list,
// stored almanac and ephemeris, flow control, navigation parameters and test mode.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstdio>
#include <cstring>

#include "codec/catalogue.h"
#include "codec/counted_parts.h"
#include "codec/records_status.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace status_table {

using R5 = RawTrackerRecord;
inline constexpr CatalogueEntry mid5 = {
    .key = message_key(5),
    .record_name = "RawTrackerRecord",
    .record_length = sizeof(R5),
    .length = 51,
    .fields =
        {
            FIELD(R5, channel, 1, 4, I32),
            FIELD(R5, sv_id, 5, 2, I16),
            FIELD(R5, state, 7, 2, I16),
            FIELD(R5, bit_number, 9, 4, I32),
            FIELD(R5, millisecond_number, 13, 2, I16),
            FIELD(R5, chip_number, 15, 2, I16),
            FIELD(R5, code_phase, 17, 4, I32),
            FIELD(R5, carrier_doppler, 21, 4, I32),
            FIELD(R5, measurement_time_tag, 25, 4, I32),
            FIELD(R5, delta_carrier_phase, 29, 4, I32),
            FIELD(R5, search_count, 33, 2, I16),
            ARRAY(R5, cno, 35, 1, U8, 10),
            FIELD(R5, power_bad_count, 45, 1, U8),
            FIELD(R5, phase_bad_count, 46, 1, U8),
            FIELD(R5, delta_carrier_interval, 47, 2, I16),
            FIELD(R5, correlation_interval, 49, 2, I16),
        },
    .line =
        {
            .kind = LineKind::Own,
            // `state` is signed: with its top bit set it prints as eight hexadecimal digits.
            .head = {"5,%ld,%d,%02x,%ld,%d,%d,%ld,%ld,%ld,%ld,%d",
                     {ARG(R5, channel), ARG(R5, sv_id), ARG(R5, state), ARG(R5, bit_number),
                      ARG(R5, millisecond_number), ARG(R5, chip_number), ARG(R5, code_phase),
                      ARG(R5, carrier_doppler), ARG(R5, measurement_time_tag), ARG(R5, delta_carrier_phase),
                      ARG(R5, search_count)}},
            .parts =
                {
                    {{{",%u", {ARG(R5, cno[0])}, 10, 1}}},
                    {{{",%u,%u,%d,%d",
                       {ARG(R5, power_bad_count), ARG(R5, phase_bad_count), ARG(R5, delta_carrier_interval),
                        ARG(R5, correlation_interval)}}}},
                },
        },
};

// MID 6: two length bytes, then the two texts of those lengths.
using R6 = SoftwareVersionRecord;
// Also the shortest payload whose two length bytes can both be read.
constexpr uint32_t kVersionTexts = 3;  // wire offset of the first text

inline uint32_t decode_software_version(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                        uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < kVersionTexts) return kStatusTooShort;
    uint32_t sirf_length = payload[1], customer_length = payload[2];
    uint32_t end = kVersionTexts + sirf_length + customer_length;
    if (length < end) return kStatusTooShort;
    if (sirf_length > kVersionTextMax || customer_length > kVersionTextMax) return kStatusCountTooLarge;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    // Each text as sent and terminated; a NUL among its bytes ends it early when printed.
    std::memcpy(record + offsetof(R6, sirf_version), payload + kVersionTexts, sirf_length);
    record[offsetof(R6, sirf_version) + sirf_length] = 0;
    std::memcpy(record + offsetof(R6, customer_version), payload + kVersionTexts + sirf_length,
                customer_length);
    record[offsetof(R6, customer_version) + customer_length] = 0;
    return length == end ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid6 = {
    .key = message_key(6),
    .record_name = "SoftwareVersionRecord",
    .record_length = sizeof(R6),
    .length = kVersionTexts,  // the texts follow, as long as announced
    .fields =
        {
            FIELD(R6, sirf_version_length, 1, 1, U8),
            FIELD(R6, customer_version_length, 2, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"SiRF Version: %s Customer Version %s",
                     {ARG(R6, sirf_version), ARG(R6, customer_version)}},
        },
    .decode = decode_software_version,
};

using R9 = ThroughputRecord;
inline constexpr CatalogueEntry mid9 = {
    .key = message_key(9),
    .record_name = "ThroughputRecord",
    .record_length = sizeof(R9),
    .length = 9,
    .fields =
        {
            FIELD(R9, seg_stat_max, 1, 2, U16),
            FIELD(R9, seg_stat_latency, 3, 2, U16),
            FIELD(R9, average_track_time, 5, 2, U16),
            FIELD(R9, nav_complete, 7, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            // The latency comes first, although the wire sends the maximum first.
            .head = {"ThrPut(186=1ms): Latency:%03u SegStatMax:%03u AveTrkTime:%03u Nav Complete:%04u ms",
                     {ARG(R9, seg_stat_latency), ARG(R9, seg_stat_max), ARG(R9, average_track_time),
                      ARG(R9, nav_complete)}},
        },
};

using R11 = CommandAckRecord;
inline constexpr CatalogueEntry mid11 = {
    .key = message_key(11),
    .record_name = "CommandAckRecord",
    .record_length = sizeof(R11),
    .length = 3,
    .fields =
        {
            FIELD(R11, acked_mid, 1, 1, U8),
            FIELD(R11, acked_sid, 2, 1, U8),
        },
    .line = {.kind = LineKind::Own,
             .head = {"Ack: 0x%02X 0x%02X", {ARG(R11, acked_mid), ARG(R11, acked_sid)}}},
};

inline constexpr CatalogueEntry mid12 = {
    .key = message_key(12),
    .record_name = "CommandAckRecord",
    .record_length = sizeof(R11),
    .length = 3,
    .fields = mid11.fields,
    .line = {.kind = LineKind::Own,
             .head = {"Nak: 0x%02X 0x%02X", {ARG(R11, acked_mid), ARG(R11, acked_sid)}}},
};

// Acknowledgements of commands without a SID come in 2 bytes; the SID prints as 0x00.
inline constexpr CatalogueEntry mid11_short = {
    .key = message_key(11),
    .record_name = "CommandAckRecord",
    .record_length = offsetof(R11, acked_sid),
    .length = 2,
    .fields =
        {
            FIELD(R11, acked_mid, 1, 1, U8),
        },
    .line = {.kind = LineKind::Own, .head = {"Ack: 0x%02X 0x00", {ARG(R11, acked_mid)}}},
};

inline constexpr CatalogueEntry mid12_short = {
    .key = message_key(12),
    .record_name = "CommandAckRecord",
    .record_length = offsetof(R11, acked_sid),
    .length = 2,
    .fields = mid11_short.fields,
    .line = {.kind = LineKind::Own, .head = {"Nak: 0x%02X 0x00", {ARG(R11, acked_mid)}}},
};

// MID 13: a count, then that many five-byte blocks, of which the record keeps 32.
using R13 = VisibleListRecord;
// One byte of sv_id, then two each of azimuth and elevation.
constexpr uint16_t kVisibleBlock = 5;   // wire bytes of one satellite
// Skips offset 0 and the count byte at offset 1.
constexpr uint32_t kVisibleBlocks = 2;  // wire offset of the first block

inline uint32_t decode_visible_list(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                    uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < kVisibleBlocks) return kStatusTooShort;
    uint32_t count = payload[1];
    if (length < kVisibleBlocks + kVisibleBlock * count) return kStatusTooShort;
    uint32_t kept = count < kVisibleSatellitesMax ? count : kVisibleSatellitesMax;
    *record_length = entry.record_length;
    read_counted_fields(entry.fields, payload, record, options, kept);
    record[offsetof(R13, visible_count)] = static_cast<uint8_t>(kept);
    // A count above 32 leaves the blocks beyond the 32nd unread: bytes left over.
    return length == kVisibleBlocks + kVisibleBlock * kept ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid13 = {
    .key = message_key(13),
    .record_name = "VisibleListRecord",
    .record_length = sizeof(R13),
    .length = kVisibleBlocks,  // and five bytes per satellite counted
    .fields =
        {
            FIELD(R13, visible_count, 1, 1, U8),
            BLOCK_FIELD(R13, visible, sv_id, kVisibleBlocks, kVisibleBlock, 0, 1, U8),
            BLOCK_FIELD(R13, visible, azimuth, kVisibleBlocks, kVisibleBlock, 1, 2, I16),
            BLOCK_FIELD(R13, visible, elevation, kVisibleBlocks, kVisibleBlock, 3, 2, I16),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_visible_list,
};

using R14 = AlmanacRecord;
inline constexpr CatalogueEntry mid14 = {
    .key = message_key(14),
    .record_name = "AlmanacRecord",
    .record_length = sizeof(R14),
    .length = 30,
    .fields =
        {
            FIELD(R14, sv_id, 1, 1, U8),
            FIELD(R14, week_status, 2, 2, U16),
            ARRAY(R14, almanac_words, 4, 2, U16, 12),
            FIELD(R14, almanac_checksum, 28, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"ALMANAC SVID:%02u ", {ARG(R14, sv_id)}},
            .parts = {{{{"%d,", {ARG(R14, almanac_words[0])}, 12, 2}}}},
        },
};

using R15 = EphemerisRecord;
inline constexpr CatalogueEntry mid15 = {
    .key = message_key(15),
    .record_name = "EphemerisRecord",
    .record_length = sizeof(R15),
    .length = 92,
    .fields =
        {
            FIELD(R15, sv_id, 1, 1, U8),
            ARRAY(R15, ephemeris_words, 2, 2, U16, 45),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"EPHEMERIS SVID:%02u ", {ARG(R15, sv_id)}},
            .parts = {{{{"%u,", {ARG(R15, ephemeris_words[0])}, 45, 2}}}},
        },
};

using R18 = OkToSendRecord;
inline constexpr CatalogueEntry mid18 = {
    .key = message_key(18),
    .record_name = "OkToSendRecord",
    .record_length = sizeof(R18),
    .length = 2,
    .fields =
        {
            FIELD(R18, ok_to_send, 1, 1, U8),
        },
    .line = {.kind = LineKind::Custom},
};

using R19 = NavigationParametersRecord;
inline constexpr CatalogueEntry mid19 = {
    .key = message_key(19),
    .record_name = "NavigationParametersRecord",
    .record_length = sizeof(R19),
    .length = 65,
    .fields =
        {
            FIELD(R19, reserved_1, 1, 1, U8),         FIELD(R19, reserved_2, 2, 2, U16),
            FIELD(R19, reserved_4, 4, 1, U8),         FIELD(R19, alt_hold_mode, 5, 1, U8),
            FIELD(R19, alt_hold_source, 6, 1, U8),    FIELD(R19, altitude, 7, 2, I16),
            FIELD(R19, degraded_mode, 9, 1, U8),      FIELD(R19, degraded_timeout, 10, 1, U8),
            FIELD(R19, dr_timeout, 11, 1, U8),        FIELD(R19, track_smooth_mode, 12, 1, U8),
            FIELD(R19, static_navigation, 13, 1, U8), FIELD(R19, three_sv_lsq, 14, 1, U8),
            FIELD(R19, reserved_15, 15, 4, U32),      FIELD(R19, dop_mask_mode, 19, 1, U8),
            FIELD(R19, elevation_mask, 20, 2, I16),   FIELD(R19, power_mask, 22, 1, U8),
            FIELD(R19, reserved_23, 23, 4, U32),      FIELD(R19, dgps_source, 27, 1, U8),
            FIELD(R19, dgps_mode, 28, 1, U8),         FIELD(R19, dgps_timeout, 29, 1, U8),
            FIELD(R19, reserved_30, 30, 4, U32),      FIELD(R19, lp_push_to_fix, 34, 1, U8),
            FIELD(R19, lp_on_time, 35, 4, I32),       FIELD(R19, lp_interval, 39, 4, I32),
            FIELD(R19, lp_user_tasks, 43, 1, U8),     FIELD(R19, lp_user_task_interval, 44, 4, I32),
            FIELD(R19, lp_power_cycling, 48, 1, U8),  FIELD(R19, lp_max_acq_time, 49, 4, U32),
            FIELD(R19, lp_max_off_time, 53, 4, U32),  FIELD(R19, reserved_57, 57, 1, U8),
            FIELD(R19, reserved_58, 58, 2, U16),      FIELD(R19, reserved_60, 60, 2, U16),
            FIELD(R19, reserved_62, 62, 1, U8),       FIELD(R19, reserved_63, 63, 1, U8),
            FIELD(R19, reserved_64, 64, 1, U8),
        },
    .line = {.kind = LineKind::Custom},
};

using R20 = TestModeRecord;
inline constexpr CatalogueEntry mid20 = {
    .key = message_key(20),
    .record_name = "TestModeRecord",
    .record_length = sizeof(R20),
    .length = 51,
    .fields =
        {
            FIELD(R20, sv_id, 1, 2, U16),
            FIELD(R20, period, 3, 2, U16),
            FIELD(R20, bit_sync_time, 5, 2, U16),
            FIELD(R20, bit_count, 7, 2, U16),
            FIELD(R20, poor_status, 9, 2, U16),
            FIELD(R20, good_status, 11, 2, U16),
            FIELD(R20, parity_error_count, 13, 2, U16),
            FIELD(R20, lost_vco_count, 15, 2, U16),
            FIELD(R20, frame_sync_time, 17, 2, U16),
            FIELD(R20, cno_mean, 19, 2, I16),
            FIELD(R20, cno_sigma, 21, 2, I16),
            FIELD(R20, clock_drift_change, 23, 2, I16),
            FIELD(R20, clock_drift, 25, 4, I32),
            FIELD(R20, reserved_word, 29, 2, I16),
            ARRAY(R20, test_data, 31, 4, I32, 5),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"20,%u,%u,%u,%u,%u,%u,%u,%u,%u,%d,%d,%d,%ld,%d,%ld,%ld,%ld,%ld,%ld",
                     {ARG(R20, sv_id), ARG(R20, period), ARG(R20, bit_sync_time), ARG(R20, bit_count),
                      ARG(R20, poor_status), ARG(R20, good_status), ARG(R20, parity_error_count),
                      ARG(R20, lost_vco_count), ARG(R20, frame_sync_time), ARG(R20, cno_mean),
                      ARG(R20, cno_sigma), ARG(R20, clock_drift_change), ARG(R20, clock_drift),
                      ARG(R20, reserved_word), ARG(R20, test_data[0]), ARG(R20, test_data[1]),
                      ARG(R20, test_data[2]), ARG(R20, test_data[3]), ARG(R20, test_data[4])}},
        },
};

inline constexpr auto kStatusMessages =
    catalogue_group<mid5, mid6, mid9, mid11, mid11_short, mid12, mid12_short, mid13, mid14, mid15, mid18,
                    mid19, mid20>();

}  // namespace status_table

}  // namespace skytrawl
