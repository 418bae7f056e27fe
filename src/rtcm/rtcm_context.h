// The rtcm kind's run state and its message builders.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_navigation.h"
#include "codec/records_status.h"
#include "epoch/epoch_alignment.h"
#include "epoch/observation_epoch.h"
#include "epoch/time_window.h"
#include "kind/rtcm_settings.h"
#include "navmsg/ephemeris_store.h"
#include "rtcm/descriptors.h"
#include "station/station_settings.h"

namespace skytrawl {

inline constexpr uint32_t kMsg1019Bytes = 62;
inline constexpr uint32_t kFixesForPosition = 60;  // 3-D fixes averaged when no --position is given

// What was last sent of one satellite's ephemeris (only with a 1019 interval).
struct SentEphemeris {
    bool sent;
    double time;  // stream time when it was sent
    uint8_t payload[kMsg1019Bytes];
};

struct RtcmContext {
    ObservationEpoch epoch;   // measurements collected since the last MID 7
    EphemerisStore store;     // subframes of every satellite, for message 1019
    uint64_t frames_written;  // frames handed to the output
    RtcmSettings settings;
    bool align;         // --align: epochs moved to the nearest whole second
    TimeWindow window;  // the observation messages' epochs (--start, --end, --interval)
    EpochsKept epochs;  // what the window and --align left of the observation epochs
    StationSettings station;
    bool station_messages;  // 1005, 1006, 1008 or 1033 selected
    bool averaging_fixes;   // a station position is to come from the MID 2 fixes
    bool plain_1002;        // observations are 1002 on every epoch, station 0, not aligned
    // The antenna reference point: from --position, else the frozen mean of the first
    // 3-D fixes of MID 2.
    bool arp_known;
    double arp[3];
    uint32_t fix_count;
    int64_t fix_sum[3];
    char antenna_descriptor[kDescriptorMax + 1];
    char firmware[kDescriptorMax + 1];  // the MID 6 text, when no --receiver version is given
    // Stream time: GPS seconds (week × 604800 + tow) of the latest MID 7; negative before.
    double now;
    double last_sent[static_cast<uint32_t>(RtcmMessage::Count)];  // negative: never sent
    SentEphemeris sent_1019[kMaxPrn];
    EpochAlignment alignment;  // measurements of the previous epoch, for --align
};

// Closes the epoch with the MID 7 clock state and sends the messages due. Returns 1.
int32_t rtcm_close_epoch(RtcmContext* context, const ClockStatusRecord& clock, FILE* output);

// Sends the matching slots of a checked epoch as one message 1002. Returns the frame
// writer's result, or -1 when no slot matched (nothing is written).
int32_t write_msg_1002(FILE* output, const ObservationEpoch* epoch, uint32_t station_id = 0);

// Sends the matching slots of a checked epoch as message 1074 or 1077, moved to the
// epoch's time tag. Returns the frame writer's result, or -1 when nothing qualified.
int32_t write_msm(FILE* output, const ObservationEpoch& epoch, RtcmMessage message, uint32_t station_id);

// Files the subframe in the store and, when its satellite's ephemeris is complete,
// sends it as message 1019 (with an interval, only when it is new or changed or the
// interval has passed). Returns the store's negative result for a rejected subframe,
// -1 for a PRN outside 1 to 32 or a failed write, 0 while the ephemeris is incomplete
// or not due, 1 when the message was written.
int32_t write_msg_1019(RtcmContext* context, const SubframeDataRecord* record, FILE* output);
// Sends the complete `entry` of satellite `prn` as message 1019, when due as above.
// Returns 1 when written, 0 when not due, -1 for a failed write.
int32_t send_msg_1019(RtcmContext* context, uint32_t prn, const SatelliteEphemeris* entry, FILE* output);

// The station messages: MID 2 fixes toward the mean position, MID 6 firmware text,
// and at each MID 7 the station messages due.
void take_station_fix(RtcmContext* context, const MeasuredNavigationRecord& fix);
void take_firmware_text(RtcmContext* context, const SoftwareVersionRecord& version);
void send_station_messages(RtcmContext* context, FILE* output);
void prepare_station(RtcmContext* context);

// Whether a message with an interval is due at the stream time; marks it sent if so.
bool take_if_due(RtcmContext* context, RtcmMessage message);

}  // namespace skytrawl
