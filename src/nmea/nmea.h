// The nmea output kind: NMEA 0183 sentences from the navigation messages.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/decode_packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// The messages the kind uses: MID 41, MID 2 and MID 67 SID 1 (the fix), MID 7 (the full
// week), MID 4 and MID 67 SID 16 (satellites in view), MID 166 (PSRF112) and MID 232
// SID 1 (the proprietary ephemeris sentences).
inline constexpr MessageKey kNmeaKeyList[] = {message_key(41),  message_key(2),     message_key(67, 1),
                                              message_key(7),   message_key(4),     message_key(67, 16),
                                              message_key(166), message_key(232, 1)};
inline constexpr KeySet kNmeaKeys{false, kNmeaKeyList};

// Returns a new NmeaContext (nmea_context.h) for the run's --date and clock, or nullptr
// when memory is exhausted.
void* nmea_context_create(const KindSetup& setup);
void nmea_context_release(void* context);
// `context`: an NmeaContext; without one each message gives its own sentences alone and
// nothing is counted.
void nmea_handle_message(void* context, const DecodedMessage& message, FILE* output);
// At the end of input: writes what is still held for the last second.
void nmea_write_held(void* context, FILE* output);
// The sentences written in the run.
KindOutcome nmea_outcome(void* context);

}  // namespace skytrawl
