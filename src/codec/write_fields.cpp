/*
 * Builds a command payload by walking the rows of a catalogue entry over a record image. Refusals
 * come first, then the payload is zeroed and given its MID and SID, and last each row is written
 * block by block. Integers pass through image_value and put_big_endian, while text is copied byte
 * for byte.
 */
#include "codec/write_fields.h"

#include <cstring>

namespace skytrawl {

namespace {

// One value of a row from the record image, as the unsigned bits of its wire width.
uint32_t image_value(const FieldRow& f, const uint8_t* image) {
    switch (storage_size(f.type)) {
    case 1: return *image;
    case 2: {
        uint16_t v;
        std::memcpy(&v, image, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, image, 4);
        return v;
    }
    }
}

void put_big_endian(uint32_t value, uint32_t width, uint8_t* wire) {
    // Width 2 and value 0x1234: i = 0 shifts by 8 and stores 0x12, i = 1 stores 0x34.
    for (uint32_t i = 0; i < width; ++i) wire[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

}  // namespace

uint32_t write_fields(const CatalogueEntry& entry, const void* record, uint8_t* payload, uint32_t capacity) {
    if (entry.length > capacity || entry.length == 0) return 0;
    // Tested for the whole table before the first write, so a refusal here leaves payload
    // untouched.
    for (const FieldRow& f : entry.fields)
        if (is_float_type(f.type) || f.width > 4) return 0;
    std::memset(payload, 0, entry.length);
    payload[0] = static_cast<uint8_t>(key_mid(entry.key));
    if (mid_carries_sid(key_mid(entry.key))) payload[1] = static_cast<uint8_t>(key_sid(entry.key));
    const auto* image = static_cast<const uint8_t*>(record);
    for (const FieldRow& f : entry.fields) {
        for (uint32_t block = 0; block < f.blocks; ++block) {
            for (uint32_t i = 0; i < f.count; ++i) {
                // The image advances by storage size but the wire by row width, which may differ.
                const uint32_t step = f.type == WireType::TEXT ? f.width : storage_size(f.type);
                const uint8_t* from = image + f.image_offset + block * f.block_image_stride + i * step;
                const uint32_t at = f.wire_offset + block * f.block_wire_stride + i * f.width;
                // Earlier rows are already written by now, so payload is meaningful only when the
                // result is nonzero.
                if (at + f.width > entry.length) return 0;
                uint8_t* to = payload + at;
                if (f.type == WireType::TEXT)
                    std::memcpy(to, from, f.width);
                else
                    put_big_endian(image_value(f, from), f.width, to);
            }
        }
    }
    return entry.length;
}

}  // namespace skytrawl
