// The rinex-nav and rinex3-nav output kinds: a RINEX 2.10 or 3.04 GPS navigation file
// from the broadcast subframes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "epoch/run_clock.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// MID 8 and MID 56 SID 5 (subframes); MID 7, MID 41 and MID 67 SID 1 (the full week).
inline constexpr MessageKey kRinexNavKeyList[] = {message_key(7), message_key(8), message_key(56, 5),
                                                  message_key(41), message_key(67, 1)};
inline constexpr KeySet kRinexNavKeys{false, kRinexNavKeyList};

struct RinexNavContext;

// Returns a new context for RINEX `version` 2 (2.10, -o rinex-nav) or 3 (3.04,
// -o rinex3-nav), its header dated `now` (the run's clock), or nullptr when memory is
// exhausted.
RinexNavContext* rinex_nav_context_create(uint32_t version = 2, int64_t now = run_clock_now());
// The same from the run's setup, for -o rinex-nav and -o rinex3-nav.
void* rinex_nav_context_create(const KindSetup& setup);
void* rinex3_nav_context_create(const KindSetup& setup);
void rinex_nav_context_release(void* context);
void rinex_nav_handle_message(void* context, const DecodedMessage& message, FILE* output);
KindOutcome rinex_nav_outcome(void* context);
// --split: the fresh `next` piece takes the week and the ionosphere/UTC set of the
// `previous` one and every ephemeris still current at `piece_start` (GPS seconds), and
// writes its header and those ephemerides at once; a repeat of one in the piece is no
// new record.
void rinex_nav_carry(void* previous, void* next, double piece_start, FILE* output);

}  // namespace skytrawl
