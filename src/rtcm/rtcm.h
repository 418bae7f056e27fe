// The rtcm output kind: RTCM 3 frames of messages 1002 and 1019, and on request the
// station messages 1005/1006, 1008 and 1033 and the MSM observations 1074 and 1077.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// MID 2 and 6 (the station's fixes and firmware), MID 7 (closes an epoch), MID 8 and
// MID 56 SID 5 (subframes for 1019), MID 28 (measurements).
inline constexpr MessageKey kRtcmKeyList[] = {message_key(2), message_key(6),     message_key(7),
                                              message_key(8), message_key(56, 5), message_key(28)};
inline constexpr KeySet kRtcmKeys{false, kRtcmKeyList};

// Returns a new RtcmContext with copies of the rtcm and station settings, or nullptr
// when memory is exhausted. The default settings send today's stream: 1002 and 1019.
void* rtcm_context_create(const KindSetup& setup);
void rtcm_context_release(void* context);
void rtcm_handle_message(void* context, const DecodedMessage& message, FILE* output);
KindOutcome rtcm_outcome(void* context);
// --split: the fresh `next` piece goes on with the station of the `previous` one (its
// position or the fixes averaged toward it, the firmware text), its stream time, its
// alignment and every ephemeris still current at `piece_start` (GPS seconds); it sends
// those ephemerides (1019, when selected) at once, and its station messages before its
// first observations, as a stream's start does. The run's diagnostic counts move over.
void rtcm_carry(void* previous, void* next, double piece_start, FILE* output);

}  // namespace skytrawl
