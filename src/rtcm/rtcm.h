// The rtcm output kind: RTCM 3 frames of messages 1002 and 1019, and on request the
// station messages 1005/1006, 1008 and 1033 and the MSM observations 1074 and 1077.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "rtcm/rtcm_settings.h"
#include "station/station_settings.h"

struct RtcmContext;

// Returns a new context, or nullptr when memory is exhausted. Null settings or station
// stand for the defaults (today's stream: 1002 and 1019).
RtcmContext* rtcm_context_create(const RtcmSettings* settings, const StationSettings* station,
                                 uint32_t gsw230);
void rtcm_context_release(RtcmContext* context);
int32_t rtcm_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rtcm_finish(void* context);
