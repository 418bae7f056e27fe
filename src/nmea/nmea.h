// The nmea output kind: NMEA 0183 sentences from the navigation messages.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

// The nmea kind's run state; a handler given none counts nothing.
struct NmeaContext {
    uint64_t sentences_written = 0;
};

int32_t nmea_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome nmea_finish(void* context);
