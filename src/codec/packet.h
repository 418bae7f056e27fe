// One framed payload as the reader hands it to the selected output kind.
#pragma once
#include <cstdint>
#include <cstdio>

struct Packet {
    const uint8_t* payload;  // first payload byte (the MID); valid only during the handler call
    uint32_t length;         // payload length, 0 to 1022
    uint32_t checksum;       // the frame's checksum bytes as received (big-endian)
    uint32_t skipped;        // bytes passed over by the frame search before this frame
};

// Called once per accepted frame with the output stream and the kind's context.
using PacketHandler = int32_t (*)(const Packet* packet, FILE* output, void* context);
