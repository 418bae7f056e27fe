// The rinex-nav and rinex3-nav output kinds: a RINEX 2.10 or 3.04 GPS navigation file
// from the broadcast subframes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

struct RinexNavContext;

// Returns a new context for RINEX `version` 2 (2.10, -o rinex-nav) or 3 (3.04,
// -o rinex3-nav), or nullptr when memory is exhausted.
RinexNavContext* rinex_nav_context_create(uint32_t version = 2);
void rinex_nav_context_release(RinexNavContext* context);
int32_t rinex_nav_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rinex_nav_finish(void* context);
