// The rinex and rinex3 output kinds: a RINEX 2.11 or 3.04 observation file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/packet.h"
#include "epoch/time_window.h"
#include "rinex/rinex_settings.h"
#include "station/station_settings.h"

struct RinexObsContext;

// What a run of the observation kind is set up with.
struct RinexObsSetup {
    uint32_t gsw230 = 0;   // -2
    uint32_t version = 2;  // 2: RINEX 2.11 (-o rinex), 3: RINEX 3.04 (-o rinex3)
    StationSettings station;
    RinexSettings header;
    TimeWindow window;
    bool align = false;  // --align: every epoch moved to the nearest whole second
};

// Returns a new context with copies of the settings, or nullptr when memory is exhausted.
RinexObsContext* rinex_obs_context_create(const RinexObsSetup& setup);
void rinex_obs_context_release(RinexObsContext* context);
// At the end of the input: fills the header lines reserved for INTERVAL and TIME OF
// LAST OBS when the output is a file.
void rinex_obs_fill_header(RinexObsContext* context, FILE* output);
int32_t rinex_handle_packet(const Packet* packet, FILE* output, void* context);
KindOutcome rinex_obs_finish(void* context);
