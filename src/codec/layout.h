// Message layouts as data: each field of a payload with its wire offset, width, type and
// the place it fills in the record's byte image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace skytrawl {

// How a wire field is read and how it is stored in the record.
enum class WireType : uint8_t {
    U8,
    I8,
    U16,
    I16,
    U32,
    I32,
    F32,    // IEEE single, big-endian
    F64,    // IEEE double in the receiver's order, which the options word selects
    F64BE,  // IEEE double, plain big-endian in every order
    TEXT,   // bytes copied as sent (width bytes)
};

constexpr uint32_t storage_size(WireType t) {
    switch (t) {
    case WireType::U8:
    case WireType::I8: return 1;
    case WireType::U16:
    case WireType::I16: return 2;
    case WireType::U32:
    case WireType::I32:
    case WireType::F32: return 4;
    case WireType::F64:
    case WireType::F64BE: return 8;
    case WireType::TEXT: return 1;
    }
    return 0;
}

constexpr bool is_signed_type(WireType t) {
    return t == WireType::I8 || t == WireType::I16 || t == WireType::I32;
}
constexpr bool is_float_type(WireType t) {
    return t == WireType::F32 || t == WireType::F64 || t == WireType::F64BE;
}

// The record type that stores a wire type, deduced from a record member.
template <class T>
constexpr WireType wire_type_of() {
    using U = std::remove_cv_t<std::remove_all_extents_t<std::remove_reference_t<T>>>;
    if constexpr (std::is_same_v<U, uint8_t>)
        return WireType::U8;
    else if constexpr (std::is_same_v<U, int8_t>)
        return WireType::I8;
    else if constexpr (std::is_same_v<U, char>)
        return WireType::TEXT;
    else if constexpr (std::is_same_v<U, uint16_t>)
        return WireType::U16;
    else if constexpr (std::is_same_v<U, int16_t>)
        return WireType::I16;
    else if constexpr (std::is_same_v<U, uint32_t>)
        return WireType::U32;
    else if constexpr (std::is_same_v<U, int32_t>)
        return WireType::I32;
    else if constexpr (std::is_same_v<U, float>)
        return WireType::F32;
    else if constexpr (std::is_same_v<U, double>)
        return WireType::F64;
    else
        static_assert(sizeof(T) == 0, "record member of a type no wire field fills");
}

// One row of a layout table. A row may stand for a contiguous array (`count` values, each
// `width` bytes on the wire) and for the same field in `blocks` repeated blocks.
struct FieldRow {
    const char* name;
    uint16_t wire_offset;  // from the MID byte
    uint8_t width;         // bytes on the wire of one value
    WireType type;
    uint16_t image_offset;  // offset in the record's byte image
    uint16_t count = 1;
    uint16_t blocks = 1;
    uint16_t block_wire_stride = 0;
    uint16_t block_image_stride = 0;
};

// Checks at compile time that a row agrees with the record member it fills.
consteval FieldRow checked_field(FieldRow entry, size_t member_size, WireType member_type) {
    if (entry.type != member_type && !(entry.type == WireType::F64BE && member_type == WireType::F64) &&
        !(entry.type == WireType::TEXT && member_type == WireType::U8))
        throw "wire type does not match the record member";
    if (entry.type != WireType::TEXT && entry.width > storage_size(entry.type))
        throw "wire width larger than the record member";
    if (member_size != entry.count * storage_size(entry.type))
        throw "record member size does not match the row";
    return entry;
}

// The same for a row that fills only the first values of an array member.
consteval FieldRow checked_prefix_field(FieldRow entry, size_t member_size, WireType member_type) {
    if (entry.count * storage_size(entry.type) > member_size) throw "row longer than the record member";
    return checked_field(entry, entry.count * storage_size(entry.type), member_type);
}

struct CatalogueEntry;

// Decoder of a message with counted or variable parts; returns a status and sets the
// record length. Messages of fixed length need none.
using CustomDecodeFn = uint32_t (*)(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                    uint8_t* record, int32_t* record_length, uint32_t options);

// Reads the rows into the record. The caller has checked that the payload holds them.
// `base` shifts every wire offset (for messages that repeat a layout after a prefix).
void read_fields(std::initializer_list<FieldRow> fields, const uint8_t* payload, uint8_t* record,
                 uint32_t options, uint32_t base = 0);

// One past the last wire byte that the rows read.
constexpr uint32_t fields_end(std::initializer_list<FieldRow> fields) {
    uint32_t end = 0;
    for (const FieldRow& f : fields) {
        uint32_t last = f.wire_offset + (f.blocks - 1u) * f.block_wire_stride + f.count * f.width;
        if (last > end) end = last;
    }
    return end;
}

}  // namespace skytrawl
