// A record field loaded as printf's conversions take it: an integer, a real or a text,
// after the line's transform (scaled, truncated, divided).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

#include "codec/layout.h"
#include "dump/line_layout.h"

namespace skytrawl {

// `floating` tells which number to read, real or integer; the other may hold 0 or the value before
// the transform. `text` is null except for TEXT fields.
struct FieldValue {
    bool floating;
    int64_t integer;
    double real;
    const char* text;
};

// Loads through memcpy because a field may lie at an unaligned offset. The 64-bit integer keeps
// both ranges: U32 0xFFFFFFFF stays 4294967295, I32 0xFFFFFFFF becomes -1.
inline FieldValue load_field_value(WireType type, ArgTransform transform, double factor,
                                   const uint8_t* field) {
    FieldValue v{false, 0, 0, nullptr};
    switch (type) {
    case WireType::U8: v.integer = *field; break;
    case WireType::I8: v.integer = static_cast<int8_t>(*field); break;
    case WireType::U16: {
        uint16_t x;
        std::memcpy(&x, field, 2);
        v.integer = x;
        break;
    }
    case WireType::I16: {
        int16_t x;
        std::memcpy(&x, field, 2);
        v.integer = x;
        break;
    }
    case WireType::U32: {
        uint32_t x;
        std::memcpy(&x, field, 4);
        v.integer = x;
        break;
    }
    case WireType::I32: {
        int32_t x;
        std::memcpy(&x, field, 4);
        v.integer = x;
        break;
    }
    case WireType::F32: {
        float x;
        std::memcpy(&x, field, 4);
        v.floating = true;
        v.real = x;
        break;
    }
    case WireType::F64:
    // Read in native byte order just like F64; no swap happens here.
    case WireType::F64BE: {
        std::memcpy(&v.real, field, 8);
        v.floating = true;
        break;
    }
    // Returns before the transform, with a pointer into the record, so the record must outlive the
    // value.
    case WireType::TEXT: v.text = reinterpret_cast<const char*>(field); return v;
    }
    double x = v.floating ? v.real : static_cast<double>(v.integer);
    switch (transform) {
    case ArgTransform::None: break;
    case ArgTransform::Scale:
        v.floating = true;
        v.real = x * factor;
        break;
    // Both operands are rounded to float before multiplying, so the last printed digits can differ
    // from Scale's.
    case ArgTransform::ScaleFloat:
        v.floating = true;
        v.real = static_cast<float>(x) * static_cast<float>(factor);
        break;
    // Drops the fraction toward zero and yields an integer even from a real field: -7 with factor
    // 0.5 gives -3.5, then -3.
    case ArgTransform::ScaleTruncate:
        v.floating = false;
        v.integer = static_cast<int64_t>(std::trunc(x * factor));
        break;
    case ArgTransform::DivideFloat:
        v.floating = true;
        v.real = static_cast<float>(x) / static_cast<float>(factor);
        break;
    }
    return v;
}

}  // namespace skytrawl
