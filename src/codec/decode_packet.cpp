#include "codec/decode_packet.h"

#include <array>
#include <cstring>

#include "codec/catalogue.h"
#include "codec/decode.h"

namespace skytrawl {

namespace {

// The bytes of the record that decoding the payload can fill or a line can print: the
// largest image of the MID's layouts, or the payload for a MID copied as it is; never
// less than a small margin.
size_t record_image_bound(const uint8_t* payload, uint32_t length) {
    constexpr size_t kMargin = 256;
    static const std::array<uint16_t, 256> largest_image = [] {
        std::array<uint16_t, 256> largest{};
        for (const CatalogueEntry* entry : catalogue_all()) {
            uint16_t& l = largest[key_mid(entry->key)];
            if (entry->record_length > l) l = entry->record_length;
        }
        return largest;
    }();
    size_t bound = largest_image[payload[0]];
    if (bound < length) bound = length;
    if (bound < kMargin) bound = kMargin;
    return bound < kMessageRecordSize ? bound : kMessageRecordSize;
}

}  // namespace

uint32_t decode_packet(const uint8_t* payload, uint32_t length, uint32_t options, bool clear,
                       DecodedMessage* message) {
    message->key = 0;
    message->record_length = 0;
    if (payload == nullptr || length == 0) return kStatusTooShort;
    if (clear) std::memset(message->record.bytes, 0, record_image_bound(payload, length));
    return decode_message(payload, length, &message->key, &message->record, &message->record_length,
                          &options);
}

}  // namespace skytrawl
