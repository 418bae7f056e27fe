// The nmea output kind: NMEA 0183 sentences from the navigation messages.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

int32_t nmea_handle_packet(const Packet* packet, FILE* output, void* context);
