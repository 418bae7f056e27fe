// How many sentences the nmea kind writes for one decoded message, without writing them.
#pragma once
#include <cstdint>

#include "codec/message_key.h"
#include "codec/message_record.h"

uint32_t nmea_sentence_count(MessageKey key, const MessageRecord* record, int32_t record_length);
