// The rinex output kind: a RINEX 2.11 observation file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "rinex/rinex_settings.h"
#include "station/station_settings.h"

struct RinexObsContext;

// Returns a new context with copies of the settings, or nullptr when memory is exhausted.
// With `align` every epoch is moved to the nearest whole second (--align).
RinexObsContext* rinex_obs_context_create(uint32_t gsw230, const StationSettings& station,
                                          const RinexSettings& header, bool align = false);
void rinex_obs_context_release(RinexObsContext* context);
int32_t rinex_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rinex_obs_finish(void* context);
