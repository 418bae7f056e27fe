#include <cstring>

#include "codec/decode.h"
#include "codec/layout.h"

namespace {

uint64_t read_big_endian(const uint8_t* p, uint32_t width) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

// The receiver's double: by default two big-endian 32-bit words, the less significant
// half first; in the alternate order a plain big-endian double.
double read_receiver_double(const uint8_t* p, uint32_t options) {
    uint64_t first = read_big_endian(p, 4), second = read_big_endian(p + 4, 4);
    uint64_t bits = (options & kAlternateDoubleOrder) ? (first << 32 | second) : (second << 32 | first);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

void store_value(const FieldSpec& f, const uint8_t* wire, uint8_t* image, uint32_t options) {
    switch (f.type) {
        case WireType::U8: case WireType::I8: case WireType::U16: case WireType::I16:
        case WireType::U32: case WireType::I32: {
            uint64_t raw = read_big_endian(wire, f.width);
            uint32_t bits = static_cast<uint32_t>(raw);
            if (is_signed_type(f.type) && f.width < 4 && (raw >> (8 * f.width - 1)) & 1)
                bits |= ~0u << (8 * f.width);  // sign-extend a narrow wire field
            uint32_t size = storage_size(f.type);
            if (size == 1) { uint8_t v = static_cast<uint8_t>(bits); std::memcpy(image, &v, 1); }
            else if (size == 2) { uint16_t v = static_cast<uint16_t>(bits); std::memcpy(image, &v, 2); }
            else std::memcpy(image, &bits, 4);
            break;
        }
        case WireType::F32: {
            uint32_t bits = static_cast<uint32_t>(read_big_endian(wire, 4));
            std::memcpy(image, &bits, 4);
            break;
        }
        case WireType::F64: {
            double d = read_receiver_double(wire, options);
            std::memcpy(image, &d, 8);
            break;
        }
        case WireType::F64BE: {
            uint64_t bits = read_big_endian(wire, 8);
            std::memcpy(image, &bits, 8);
            break;
        }
        case WireType::TEXT:
            std::memcpy(image, wire, f.width);
            break;
    }
}

}  // namespace

void read_fields(std::initializer_list<FieldSpec> fields, const uint8_t* payload, uint8_t* record,
                 uint32_t options, uint32_t base) {
    for (const FieldSpec& f : fields) {
        uint32_t step = f.type == WireType::TEXT ? f.width : storage_size(f.type);
        for (uint32_t b = 0; b < f.blocks; ++b) {
            const uint8_t* wire = payload + base + f.wire_offset + b * f.block_wire_stride;
            uint8_t* image = record + f.image_offset + b * f.block_image_stride;
            for (uint32_t k = 0; k < f.count; ++k) store_value(f, wire + k * f.width, image + k * step, options);
        }
    }
}
