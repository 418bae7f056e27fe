// The rinex-nav output kind: a RINEX navigation file from the broadcast subframes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

struct RinexNavContext;

// Returns a new context, or nullptr when memory is exhausted.
RinexNavContext* rinex_nav_context_create(int argc, char** argv);
void rinex_nav_context_release(RinexNavContext* context);
int32_t rinex_nav_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rinex_nav_finish(void* context);
