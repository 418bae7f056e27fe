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
#include "dump/catalogue_lines.h"
#include "dump/format_line.h"

using namespace skytrawl;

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
    o.status = decode_message(payload.data(), static_cast<uint32_t>(length), &o.key, &record,
                              &o.record_length, &options);
    return o;
}

// How a key departs from the plain rule, for the messages whose layouts have their own length rules.
struct Departure {
    std::vector<uint8_t> body = {};          // payload bytes after the header (else zeros)
    int32_t record_length = -1;              // reported record length (else the entry's)
    uint32_t shorter = kStatusTooShort;      // status one byte short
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

// Every key of the catalogue with its payload length (the shortest complete message for
// the counted and variable layouts) and the kind of its dump line, as the message
// tables give them.
struct KeyEntry {
    uint32_t mid;
    uint32_t sid;
    uint16_t length;
    LineKind line;
};
constexpr LineKind kOwn = LineKind::Own, kCustom = LineKind::Custom, kRaw = LineKind::RawBytes,
                   kRawSid = LineKind::RawBytesWithSid;
const KeyEntry kCatalogueKeys[] = {
    // Navigation and measurement messages.
    {2, 0, 41, kOwn},
    {2, 0, 47, kOwn},  // 18 satellite slots
    {4, 0, 188, kOwn},
    {4, 0, 278, kOwn},  // 18 channels
    {7, 0, 20, kOwn},
    {8, 0, 43, kOwn},
    {28, 0, 56, kOwn},
    {41, 0, 91, kOwn},
    // Receiver status messages.
    {5, 0, 51, kOwn},
    {6, 0, 3, kOwn},
    {9, 0, 9, kOwn},
    {11, 0, 3, kOwn},
    {11, 0, 2, kOwn},  // without the acknowledged SID
    {12, 0, 3, kOwn},
    {12, 0, 2, kOwn},
    {13, 0, 2, kCustom},
    {14, 0, 30, kOwn},
    {15, 0, 92, kOwn},
    {18, 0, 2, kCustom},
    {19, 0, 65, kCustom},
    {20, 0, 51, kOwn},
    // DGPS and navigation library messages.
    {27, 0, 52, kOwn},
    {29, 0, 26, kOwn},
    {30, 0, 83, kOwn},
    {31, 0, 84, kOwn},
    // Error and development text.
    {10, 0, 29, kCustom},
    {255, 0, 1, kCustom},
    // MIDs 43 to 50 (MID 45 with ten blocks; one block is 12 bytes).
    {45, 0, 111, kCustom},
    {46, 0, 51, kOwn},
    {50, 0, 13, kOwn},
    {48, 1, 20, kOwn},
    {48, 2, 75, kOwn},
    {48, 3, 36, kOwn},
    {48, 7, 7, kOwn},
    {48, 8, 86, kOwn},
    {48, 80, 42, kOwn},
    {48, 5, 10, kRaw},
    {48, 6, 4, kRaw},
    // MIDs 51 to 77.
    {66, 0, 15, kOwn},
    {67, 1, 126, kCustom},
    {67, 16, 198, kOwn},
    {68, 0, 1, kCustom},
    {51, 1, 3, kOwn},
    {51, 4, 24, kOwn},
    {51, 6, 18, kOwn},
    {51, 7, 18, kOwn},
    {51, 8, 6, kOwn},
    {54, 1, 57, kOwn},
    {56, 1, 13, kOwn},
    {56, 5, 44, kOwn},
    {56, 255, 4, kOwn},
    {64, 1, 36, kOwn},
    {64, 2, 67, kOwn},
    {64, 3, 24, kOwn},
    {65, 192, 4, kOwn},
    {56, 2, 2, kRaw},
    {56, 3, 2, kRaw},
    {56, 4, 2, kRaw},
    // MIDs 161 to 234 with lines of their own, and MID 218.
    {161, 5, 18, kOwn},
    {161, 6, 6, kOwn},
    {161, 7, 2, kOwn},
    {172, 9, 6, kOwn},
    {172, 10, 6, kOwn},
    {172, 11, 6, kOwn},
    {172, 19, 6, kCustom},
    {172, 80, 86, kOwn},
    {172, 81, 6, kOwn},
    {178, 48, 6, kOwn},
    {178, 49, 8, kOwn},
    {207, 0, 3, kOwn},
    {225, 6, 39, kOwn},
    {232, 1, 504, kOwn},
    {232, 16, 6, kOwn},
    {232, 18, 6, kCustom},
    {232, 252, 7, kOwn},
    {232, 254, 6, kOwn},
    {232, 255, 6, kOwn},
    {234, 1, 5, kCustom},
    {234, 2, 3, kOwn},
    {218, 0, 2, kRawSid},
    {218, 2, 6, kRawSid},
    {218, 3, 16, kRawSid},
    {218, 4, 14, kRawSid},
    // Host-to-receiver messages.
    {128, 0, 25, kRaw},
    {129, 0, 24, kRaw},
    {130, 0, 897, kRaw},
    {132, 0, 2, kRaw},
    {133, 0, 7, kRaw},
    {136, 0, 14, kRaw},
    {137, 0, 5, kRaw},
    {138, 0, 3, kRaw},
    {139, 0, 5, kRaw},
    {140, 0, 3, kRaw},
    {143, 0, 2, kRaw},
    {144, 0, 2, kRaw},
    {146, 0, 2, kRaw},
    {147, 0, 3, kRaw},
    {148, 0, 1, kRaw},
    {149, 0, 91, kRaw},
    {150, 0, 8, kRaw},
    {151, 0, 9, kRaw},
    {152, 0, 2, kRaw},
    {166, 0, 8, kRaw},
    {167, 0, 15, kRaw},
    {170, 0, 6, kRaw},
    // MIDs 161 to 232 without lines of their own.
    {161, 1, 3, kRaw},
    {161, 2, 24, kRaw},
    {161, 3, 2, kRaw},
    {161, 8, 196, kRaw},
    {172, 0, 44, kRaw},
    {172, 1, 28, kRaw},
    {172, 2, 3, kRaw},
    {172, 3, 4, kRaw},
    {172, 4, 7, kRaw},
    {172, 5, 2, kRaw},
    {172, 6, 2, kRaw},
    {172, 7, 2, kRaw},
    {178, 1, 5, kRaw},
    {178, 2, 57, kRaw},
    {178, 3, 12, kRaw},
    {205, 16, 2, kRaw},
    {206, 0, 19, kRaw},
    {220, 1, 3, kRaw},
    {221, 0, 10, kRaw},
    {221, 1, 18, kRaw},
    {221, 2, 150, kRaw},
    {221, 3, 6, kRaw},
    {232, 2, 8, kRaw},
    {232, 17, 2, kRaw},
};

}  // namespace

TEST(Catalogue, HoldsExactlyTheListedFormsWithTheirLengthsAndLines) {
    std::set<std::pair<MessageKey, uint16_t>> listed;
    for (const KeyEntry& e : kCatalogueKeys) {
        const MessageKey key = message_key(e.mid, e.sid);
        SCOPED_TRACE("MID " + std::to_string(e.mid) + " SID " + std::to_string(e.sid));
        EXPECT_TRUE(listed.insert({key, e.length}).second);
        const CatalogueEntry* entry = catalogue_find_form(key, e.length);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->key, key);
        if (entry->decode == nullptr) { EXPECT_EQ(entry->length, e.length); }
        EXPECT_EQ(entry->line.kind, e.line);
    }
    EXPECT_EQ(listed.size(), 129u);
    for (const CatalogueEntry* entry : catalogue_all())
        EXPECT_TRUE(listed.count({entry->key, entry->length})) << std::hex << entry->key;
}

// A key's first form is the one its lookup gives; the others are found by their payload
// length, and the dump kind finds the same entry by the record length it decodes into.
TEST(Catalogue, HoldsEveryFormOnce) {
    std::set<MessageKey> keys;
    std::set<std::pair<MessageKey, uint16_t>> forms;
    for (const CatalogueEntry* entry : catalogue_all()) {
        EXPECT_TRUE(forms.insert({entry->key, entry->length}).second) << std::hex << entry->key;
        if (keys.insert(entry->key).second) { EXPECT_EQ(catalogue_find(entry->key), entry); }
        EXPECT_EQ(catalogue_line(entry->key, entry->record_length)->entry, entry);
        if (entry->decode == nullptr) { EXPECT_EQ(catalogue_find_form(entry->key, entry->length), entry); }
    }
    EXPECT_EQ(keys.size(), 125u);
}

// An entry without a decoder of its own is read by the fixed rule: its rows end exactly
// at the message's length, which holds at least the header.
TEST(Catalogue, FixedLengthRowsEndAtTheLength) {
    for (const CatalogueEntry* entry : catalogue_all()) {
        if (entry->decode != nullptr) continue;
        const uint32_t header = mid_carries_sid(key_mid(entry->key)) ? 2 : 1;
        EXPECT_GE(entry->length, header) << entry->record_name;
        if (entry->fields.size() > 0) {
            EXPECT_EQ(fields_end(entry->fields), entry->length) << entry->record_name;
        }
    }
}

TEST(Catalogue, EveryKeysLengthRule) {
    for (const CatalogueEntry* entry : catalogue_all()) {
        const uint32_t mid = key_mid(entry->key), sid = key_sid(entry->key);
        SCOPED_TRACE("MID " + std::to_string(mid) + " SID " + std::to_string(sid) + " " + entry->record_name);
        auto found = departures().find(entry->key);
        const Departure plain{};
        const Departure& rule = found == departures().end() ? plain : found->second;

        std::vector<uint8_t> payload(entry->length + 1, 0);
        payload[0] = static_cast<uint8_t>(mid);
        size_t header = mid_carries_sid(mid) ? 2 : 1;
        if (header == 2) payload[1] = static_cast<uint8_t>(sid);
        std::copy(rule.body.begin(), rule.body.end(), payload.begin() + header);

        Outcome exact = decode_prefix(payload, entry->length);
        EXPECT_EQ(exact.status, kStatusOk);
        EXPECT_EQ(exact.key, entry->key);
        EXPECT_EQ(exact.record_length, rule.record_length >= 0 ? rule.record_length : entry->record_length);

        // A length that is no form of the key follows the first form's rule.
        const CatalogueEntry* first = catalogue_find(entry->key);
        auto status_at = [&](uint32_t n, uint32_t own) {
            if (catalogue_find_form(entry->key, n)->length == n) return kStatusOk;
            return first == entry ? own : n < first->length ? kStatusTooShort : kStatusBytesLeftOver;
        };
        EXPECT_EQ(decode_prefix(payload, entry->length - 1u).status,
                  status_at(entry->length - 1u, rule.shorter));

        Outcome longer = decode_prefix(payload, entry->length + 1u);
        const uint32_t longer_status = status_at(entry->length + 1u, rule.longer);
        EXPECT_EQ(longer.status, longer_status);
        if (longer_status == kStatusBytesLeftOver) {
            EXPECT_EQ(longer.key, 0u);
            EXPECT_EQ(longer.record_length, 0);
        } else if (longer_status == rule.longer) {
            EXPECT_EQ(longer.record_length, rule.longer_record_length);
        }
    }
}
