// The words the message tables are written in: FIELD, ARRAY and the block rows of a
// layout, ARG and its transforms for a line. Included only by the files that write tables;
// the names stay short and unprefixed because they are the tables' own vocabulary, read
// like the protocol's tables (SKYTRAWL_MEMBER_TYPE, a helper, carries the prefix).
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "codec/layout.h"
#include "codec/line_rows.h"

namespace skytrawl {

#define SKYTRAWL_MEMBER_TYPE(R, member) decltype(std::declval<R&>().member)

// FIELD(Record, field, wire offset, width, type): one value.
#define FIELD(R, f, off, w, T)                                                              \
    checked_field(FieldRow{#f, off, w, WireType::T, static_cast<uint16_t>(offsetof(R, f))}, \
                  sizeof(SKYTRAWL_MEMBER_TYPE(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>())

// ARRAY(Record, field, wire offset, width of one value, type, count): consecutive values.
#define ARRAY(R, f, off, w, T, n)                                                              \
    checked_field(FieldRow{#f, off, w, WireType::T, static_cast<uint16_t>(offsetof(R, f)), n}, \
                  sizeof(SKYTRAWL_MEMBER_TYPE(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>())

// ARRAY_N(Record, field, wire offset, width of one value, type, count): the first
// `count` values of a longer array member.
#define ARRAY_N(R, f, off, w, T, n)                                                                   \
    checked_prefix_field(FieldRow{#f, off, w, WireType::T, static_cast<uint16_t>(offsetof(R, f)), n}, \
                         sizeof(SKYTRAWL_MEMBER_TYPE(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>())

// BLOCK_FIELD_N(Record, block array, field, first block's wire offset, wire stride,
//               offset in block, width, type, blocks): one field of each of the first
//               `blocks` repeated blocks.
#define BLOCK_FIELD_N(R, arr, f, base, stride, off, w, T, nblocks)                                          \
    checked_field(FieldRow{#arr "." #f, static_cast<uint16_t>((base) + (off)), w, WireType::T,              \
                           static_cast<uint16_t>(offsetof(R, arr[0].f)), 1, static_cast<uint16_t>(nblocks), \
                           stride, static_cast<uint16_t>(sizeof(std::declval<R&>().arr[0]))},               \
                  sizeof(SKYTRAWL_MEMBER_TYPE(R, arr[0].f)),                                                \
                  wire_type_of<SKYTRAWL_MEMBER_TYPE(R, arr[0].f)>())

// BLOCK_FIELD(...): the same for every block of the record's array.
#define BLOCK_FIELD(R, arr, f, base, stride, off, w, T) \
    BLOCK_FIELD_N(R, arr, f, base, stride, off, w, T, std::extent_v<SKYTRAWL_MEMBER_TYPE(R, arr)>)

// BLOCK_ARRAY_N(...same as BLOCK_FIELD_N but count before blocks...): an array field
// inside each of the first `blocks` repeated blocks.
#define BLOCK_ARRAY_N(R, arr, f, base, stride, off, w, T, n, nblocks)                                       \
    checked_field(FieldRow{#arr "." #f, static_cast<uint16_t>((base) + (off)), w, WireType::T,              \
                           static_cast<uint16_t>(offsetof(R, arr[0].f)), n, static_cast<uint16_t>(nblocks), \
                           stride, static_cast<uint16_t>(sizeof(std::declval<R&>().arr[0]))},               \
                  sizeof(SKYTRAWL_MEMBER_TYPE(R, arr[0].f)),                                                \
                  wire_type_of<SKYTRAWL_MEMBER_TYPE(R, arr[0].f)>())

// BLOCK_ARRAY(...same..., count): an array field inside each repeated block.
#define BLOCK_ARRAY(R, arr, f, base, stride, off, w, T, n) \
    BLOCK_ARRAY_N(R, arr, f, base, stride, off, w, T, n, std::extent_v<SKYTRAWL_MEMBER_TYPE(R, arr)>)

#define ARG(R, f)                                                                         \
    LineArg {                                                                             \
        static_cast<uint16_t>(offsetof(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>() \
    }
#define ARG_SCALED(R, f, k)                                                                \
    LineArg {                                                                              \
        static_cast<uint16_t>(offsetof(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>(), \
            ArgTransform::Scale, k                                                         \
    }
#define ARG_SCALED_FLOAT(R, f, k)                                                          \
    LineArg {                                                                              \
        static_cast<uint16_t>(offsetof(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>(), \
            ArgTransform::ScaleFloat, k                                                    \
    }
#define ARG_SCALED_TRUNCATED(R, f, k)                                                      \
    LineArg {                                                                              \
        static_cast<uint16_t>(offsetof(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>(), \
            ArgTransform::ScaleTruncate, k                                                 \
    }
#define ARG_DIVIDED_FLOAT(R, f, k)                                                         \
    LineArg {                                                                              \
        static_cast<uint16_t>(offsetof(R, f)), wire_type_of<SKYTRAWL_MEMBER_TYPE(R, f)>(), \
            ArgTransform::DivideFloat, k                                                   \
    }

}  // namespace skytrawl
