// The rinex output kind: a RINEX 2.11 observation file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"

struct RinexObsContext;

// Returns a new context, or nullptr when memory is exhausted.
RinexObsContext* rinex_obs_context_create(int argc, char** argv, uint32_t gsw230);
void rinex_obs_context_release(RinexObsContext* context);
int32_t rinex_handle_packet(const Packet* packet, FILE* output, void* context);
