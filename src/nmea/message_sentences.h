// The nmea kind with a context: per GPS second one set of GGA, RMC, GLL, GSA and VTG
// from the fix source's choice (fix/fix_source.h), and the sentences of the other
// messages in their place.
#pragma once
#include <cstdio>

#include "codec/message_key.h"
#include "codec/message_record.h"
#include "nmea/nmea_context.h"

namespace skytrawl {

void nmea_take_message(NmeaContext* context, MessageKey key, const MessageRecord& record,
                       int32_t record_length, FILE* output);

// The sentences a message yields by itself (GSV of MID 4, PSRF sentences; MID 41's five),
// written through `write`.
void write_message_sentences(MessageKey key, const MessageRecord& record, int32_t record_length,
                             void (*write)(void* target, const char* sentence, uint32_t length),
                             void* target);

}  // namespace skytrawl
