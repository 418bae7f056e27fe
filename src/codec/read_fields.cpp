#include <cstring>

#include "codec/decode.h"
#include "codec/layout.h"

namespace skytrawl {

namespace {

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

// A big-endian field of its record member's full width, stored in host order.
void store16(uint8_t* image, const uint8_t* wire) {
    uint16_t v;
    std::memcpy(&v, wire, 2);
    v = __builtin_bswap16(v);
    std::memcpy(image, &v, 2);
}

void store32(uint8_t* image, const uint8_t* wire) {
    uint32_t v = load32(wire);
    std::memcpy(image, &v, 4);
}

// A big-endian integer of 1 to 8 bytes.
uint64_t read_big_endian(const uint8_t* p, uint32_t width) {
    switch (width) {
    case 1: return p[0];
    case 2: return static_cast<uint32_t>(p[0]) << 8 | p[1];
    case 4: return load32(p);
    case 8: return static_cast<uint64_t>(load32(p)) << 32 | load32(p + 4);
    default: {
        uint64_t v = 0;
        for (uint32_t i = 0; i < width; ++i) v = (v << 8) | p[i];
        return v;
    }
    }
}

// The receiver's double: by default two big-endian 32-bit words, the less significant
// half first; in the alternate order a plain big-endian double.
double read_receiver_double(const uint8_t* p, uint32_t options) {
    uint64_t first = load32(p), second = load32(p + 4);
    uint64_t bits = (options & kAlternateDoubleOrder) ? (first << 32 | second) : (second << 32 | first);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

[[gnu::always_inline]] inline void store_value(const FieldRow& f, const uint8_t* wire, uint8_t* image,
                                               uint32_t options) {
    switch (f.type) {
    case WireType::U8:
    case WireType::I8:
        *image = *wire;  // a one-byte field is one wire byte
        break;
    case WireType::U16:
    case WireType::I16:
    case WireType::U32:
    case WireType::I32: {
        uint64_t raw = read_big_endian(wire, f.width);
        uint32_t bits = static_cast<uint32_t>(raw);
        if (is_signed_type(f.type) && f.width < 4 && (raw >> (8 * f.width - 1)) & 1)
            bits |= ~0u << (8 * f.width);  // sign-extend a narrow wire field
        if (storage_size(f.type) == 2) {
            uint16_t v = static_cast<uint16_t>(bits);
            std::memcpy(image, &v, 2);
        } else
            std::memcpy(image, &bits, 4);
        break;
    }
    case WireType::F32: {
        uint32_t bits = load32(wire);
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
    case WireType::TEXT: std::memcpy(image, wire, f.width); break;
    }
}

// Copies n bytes, 8 <= n <= 16, as the first and the last eight.
inline void copy_8_to_16(uint8_t* to, const uint8_t* from, uint32_t n) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
}

// A row of an array, of blocks, or of a width other than its record member's: kept
// out of the loop over the rows so that the common rows need few registers.
[[gnu::noinline]] void read_other_row(const FieldRow& f, const uint8_t* wire, uint8_t* image,
                                      uint32_t options) {
    if (f.blocks == 1 && f.count == 1) {
        store_value(f, wire, image, options);
        return;
    }
    uint32_t step = f.type == WireType::TEXT ? f.width : storage_size(f.type);
    if (f.width == 1 && step == 1) {  // arrays of bytes are copied as they are
        if (f.count >= 8 && f.count <= 16) {
            // two overlapping words per block, in place of a call per block
            for (uint32_t b = 0; b < f.blocks; ++b)
                copy_8_to_16(image + b * f.block_image_stride, wire + b * f.block_wire_stride, f.count);
            return;
        }
        for (uint32_t b = 0; b < f.blocks; ++b)
            std::memcpy(image + b * f.block_image_stride, wire + b * f.block_wire_stride, f.count);
        return;
    }
    for (uint32_t b = 0; b < f.blocks; ++b) {
        const uint8_t* block_wire = wire + b * f.block_wire_stride;
        uint8_t* block_image = image + b * f.block_image_stride;
        for (uint32_t k = 0; k < f.count; ++k)
            store_value(f, block_wire + k * f.width, block_image + k * step, options);
    }
}

}  // namespace

void read_fields(std::initializer_list<FieldRow> fields, const uint8_t* payload, uint8_t* record,
                 uint32_t options, uint32_t base) {
    const uint8_t* const wire_base = payload + base;
    for (const FieldRow& f : fields) {
        const uint8_t* wire = wire_base + f.wire_offset;
        uint8_t* image = record + f.image_offset;
        if (f.blocks == 1 && f.count == 1) {  // most rows: one value, mostly of its full width
            switch (f.type) {
            case WireType::U8:
            case WireType::I8: *image = *wire; continue;
            case WireType::U16:
            case WireType::I16:
                if (f.width != 2) break;
                store16(image, wire);
                continue;
            case WireType::U32:
            case WireType::I32:
            case WireType::F32:
                if (f.width != 4) break;
                store32(image, wire);
                continue;
            case WireType::F64: {
                double d = read_receiver_double(wire, options);
                std::memcpy(image, &d, 8);
                continue;
            }
            default: break;
            }
        }
        read_other_row(f, wire, image, options);
    }
}

}  // namespace skytrawl
