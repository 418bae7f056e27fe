// The rtcm output kind: RTCM 3 frames of messages 1002 and 1019.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

struct RtcmContext;

// Returns a new context, or nullptr when memory is exhausted.
RtcmContext* rtcm_context_create(int argc, char** argv, uint32_t gsw230);
void rtcm_context_release(RtcmContext* context);
int32_t rtcm_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rtcm_finish(void* context);
