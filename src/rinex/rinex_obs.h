// The rinex and rinex3 output kinds: a RINEX 2.11 or 3.04 observation file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "epoch/run_clock.h"
#include "epoch/time_window.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"
#include "kind/rinex_settings.h"
#include "station/station_settings.h"

namespace skytrawl {

// MID 2 (the approximate position), MID 6 (the receiver's version), MID 7 (closes an
// epoch), MID 28 (measurements).
inline constexpr MessageKey kRinexObsKeyList[] = {message_key(2), message_key(6), message_key(7),
                                                  message_key(28)};
inline constexpr KeySet kRinexObsKeys{false, kRinexObsKeyList};

struct RinexObsContext;

// What a run of the observation kind is set up with.
struct RinexObsSetup {
    uint32_t version = 2;  // 2: RINEX 2.11 (-o rinex), 3: RINEX 3.04 (-o rinex3)
    StationSettings station;
    RinexSettings header;
    TimeWindow window;
    bool align = false;  // --align: every epoch moved to the nearest whole second
};

// Returns a new context with copies of the settings, or nullptr when memory is exhausted.
// `now` (the run's clock) dates the header.
RinexObsContext* rinex_obs_context_create(const RinexObsSetup& setup, int64_t now = run_clock_now());
// The same from the run's setup, for -o rinex (version 2) and -o rinex3 (version 3).
void* rinex_obs_context_create(const KindSetup& setup);
void* rinex3_obs_context_create(const KindSetup& setup);
void rinex_obs_context_release(void* context);
void rinex_handle_message(void* context, const DecodedMessage& message, FILE* output);
// At the end of the input: fills the header lines reserved for INTERVAL and TIME OF
// LAST OBS when the output is a file.
void rinex_obs_fill_header(void* context, FILE* output);
KindOutcome rinex_obs_outcome(void* context);
// --split: the fresh `next` piece's header describes the station as the `previous` one
// knew it (the approximate position, the receiver's version text), --align goes on
// with the previous epochs' measurements, and the run's diagnostic counts move over.
void rinex_obs_carry(void* previous, void* next, double piece_start, FILE* output);

}  // namespace skytrawl
