// The rtcm kind's run state and its message builders.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_navigation.h"
#include "epoch/observation_epoch.h"
#include "navmsg/ephemeris_store.h"

struct RtcmContext {
    ObservationEpoch epoch;   // measurements collected since the last MID 7
    EphemerisStore store;     // subframes of every satellite, for message 1019
    uint32_t options;         // decoder options word (byte order of -2)
    uint64_t frames_written;  // messages 1002 and 1019 handed to the output
};

// Closes the epoch with the MID 7 clock state and sends it as message 1002. Returns 1.
int32_t rtcm_close_epoch(RtcmContext* context, const ClockStatusRecord& clock, FILE* output);

// Sends the matching slots of a checked epoch as one message 1002. Returns the frame
// writer's result, or -1 when no slot matched (nothing is written).
int32_t write_msg_1002(FILE* output, const ObservationEpoch* epoch);

// Files the subframe in the store and, when its satellite's ephemeris is complete,
// sends it as message 1019. Returns the store's negative result for a rejected
// subframe, -1 for a PRN outside 1 to 32 or a failed write, 0 while the ephemeris is
// incomplete, 1 when the message was written.
int32_t write_msg_1019(RtcmContext* context, const SubframeDataRecord* record, FILE* output);
