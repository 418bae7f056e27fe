// The nmea output kind: NMEA 0183 sentences from the navigation messages.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

// `context`: an NmeaContext (nmea_context.h); without one each message gives its own
// sentences alone and nothing is counted.
int32_t nmea_handle_packet(const Packet* packet, FILE* output, void* context);
// The sentences written in the run.
KindOutcome nmea_finish(void* context);
