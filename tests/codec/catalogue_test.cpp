// The length rule of every key in the catalogue: a payload of exactly the message's
// length decodes with the record's length, one byte less is too short (or what the
// message's own rule says), one byte more has bytes left over and clears key and length.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "codec/catalogue.h"
#include "codec/decode.h"
#include "codec/status.h"

namespace {

struct Outcome {
    uint32_t status;
    MessageKey key;
    int32_t record_length;
};

// Decodes the first `length` bytes of `payload` (which always has a byte to point at).
Outcome decode_prefix(const std::vector<uint8_t>& payload, size_t length) {
    Outcome o{};
    MessageRecord record;
    uint32_t options = 0;
    o.record_length = -1;
    o.status = decode_message(payload.data(), static_cast<uint32_t>(length), &o.key, &record, &o.record_length,
                              &options);
    return o;
}

// How a key departs from the plain rule, for the messages whose Parts give their own.
struct Departure {
    std::vector<uint8_t> body = {};        // payload bytes after the header (else zeros)
    int32_t record_length = -1;            // reported record length (else the spec's)
    uint32_t shorter = kStatusTooShort;    // status one byte short
    uint32_t longer = kStatusBytesLeftOver;  // status one byte long
    int32_t longer_record_length = 0;
};

const std::map<MessageKey, Departure>& departures() {
    static const std::map<MessageKey, Departure> table = {
        // MID 10: fewer than 29 bytes are read as the words announced (none here), so
        // 28 bytes are too long for an error_count of 0.
        {message_key(10), {.shorter = kStatusBytesLeftOver}},
        // MID 45 comes with one block or ten; every other length has bytes left over.
        {message_key(45), {.shorter = kStatusBytesLeftOver}},
        // The text layouts take any length; the record length is the text's.
        {message_key(68), {.record_length = 0, .longer = kStatusOk, .longer_record_length = 1}},
        {message_key(255), {.record_length = 0, .longer = kStatusOk, .longer_record_length = 1}},
        // MID 132's control byte may be left out.
        {message_key(132), {.shorter = kStatusOk}},
        // Payloads that end among passed-over bytes have bytes left over.
        {message_key(172, 0), {.shorter = kStatusBytesLeftOver}},
        {message_key(206), {.shorter = kStatusBytesLeftOver}},
        // MID 178 SID 1 is refused unless its first two values are 1 and 0.
        {message_key(178, 1), {.body = {1, 0, 0}}},
        // MID 232 SID 18 reports an empty record; its line counts the bytes.
        {message_key(232, 18), {.record_length = 0}},
    };
    return table;
}

}  // namespace

TEST(Catalogue, HoldsEveryKeyOnce) {
    std::set<MessageKey> keys;
    for (const MessageSpec* spec : catalogue_all()) {
        EXPECT_TRUE(keys.insert(spec->key).second) << std::hex << spec->key;
        EXPECT_EQ(catalogue_find(spec->key), spec);
    }
    EXPECT_EQ(keys.size(), 123u);
}

TEST(Catalogue, EveryKeysLengthRule) {
    for (const MessageSpec* spec : catalogue_all()) {
        const uint32_t mid = key_mid(spec->key), sid = key_sid(spec->key);
        SCOPED_TRACE("MID " + std::to_string(mid) + " SID " + std::to_string(sid) + " " + spec->record_name);
        auto found = departures().find(spec->key);
        const Departure plain{};
        const Departure& rule = found == departures().end() ? plain : found->second;

        std::vector<uint8_t> payload(spec->length + 1, 0);
        payload[0] = static_cast<uint8_t>(mid);
        size_t header = mid_carries_sid(mid) ? 2 : 1;
        if (header == 2) payload[1] = static_cast<uint8_t>(sid);
        std::copy(rule.body.begin(), rule.body.end(), payload.begin() + header);

        Outcome exact = decode_prefix(payload, spec->length);
        EXPECT_EQ(exact.status, kStatusOk);
        EXPECT_EQ(exact.key, spec->key);
        EXPECT_EQ(exact.record_length, rule.record_length >= 0 ? rule.record_length : spec->record_length);

        EXPECT_EQ(decode_prefix(payload, spec->length - 1u).status, rule.shorter);

        Outcome longer = decode_prefix(payload, spec->length + 1u);
        EXPECT_EQ(longer.status, rule.longer);
        if (rule.longer == kStatusBytesLeftOver) {
            EXPECT_EQ(longer.key, 0u);
        }
        EXPECT_EQ(longer.record_length, rule.longer_record_length);
    }
}
