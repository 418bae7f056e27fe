// decode_packet: one framed payload decoded once for every output of a run, and the
// sets of message keys the outputs use, which decide before any field is read whether
// a payload is decoded at all.
#pragma once
#include <cstdint>
#include <span>

#include "codec/message_key.h"
#include "codec/message_record.h"

namespace skytrawl {

struct DecodedMessage {
    MessageKey key;
    int32_t record_length;  // bytes of the record the decoder filled
    MessageRecord record;   // with `clear`, bytes that no field fills read 0
};

// The message keys an output uses: every key, or the listed ones.
struct KeySet {
    bool every;
    std::span<const MessageKey> keys;
};
inline constexpr KeySet kEveryKey{true, {}};

constexpr bool key_set_has(const KeySet& set, MessageKey key) {
    if (set.every) return true;
    for (MessageKey k : set.keys)
        if (k == key) return true;
    return false;
}

// The key of a payload from its MID (and SID) alone. False when the payload is too short
// to carry them (such a payload never decodes).
inline bool payload_key(const uint8_t* payload, uint32_t length, MessageKey* key) {
    if (length == 0) return false;
    const uint32_t mid = payload[0];
    if (!mid_carries_sid(mid)) {
        *key = message_key(mid);
        return true;
    }
    if (length < 2) return false;
    *key = message_key(mid, payload[1]);
    return true;
}

// Decodes the payload with the options word (0 or kAlternateDoubleOrder), with `clear`
// first clearing the part of the record that decoding can fill or a dump line can print
// (for readers of the whole record image; the others read only the fields). Returns the
// decoder's status; `message` is meaningful only for kStatusOk.
uint32_t decode_packet(const uint8_t* payload, uint32_t length, uint32_t options, bool clear,
                       DecodedMessage* message);

}  // namespace skytrawl
