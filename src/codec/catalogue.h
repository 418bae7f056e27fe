// The catalogue: every message key with a layout, its record and its dump line (the
// line's rows are data here; the dump kind lays them out and prints them).
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "codec/layout.h"
#include "codec/line_rows.h"
#include "codec/message_key.h"

namespace skytrawl {

struct CatalogueEntry {
    MessageKey key;
    const char* record_name;
    uint16_t record_length;  // bytes of the record's image
    uint16_t length;         // exact payload length, MID (and SID) included
    std::initializer_list<FieldRow> fields;
    DumpLine line;
    CustomDecodeFn decode = nullptr;  // for counted or variable parts; else the fixed rule
};

// The entry for a key, or nullptr when the key has no layout. A key may have several
// forms of fixed length (MID 2 and MID 4 with 12 or 18 channels, MID 11 and 12 with or
// without a SID); this is the first one listed.
const CatalogueEntry* catalogue_find(MessageKey key);

// The form of a key that a payload of `length` bytes has: the one of exactly that
// length, else the first (whose length rule then reports the fault).
const CatalogueEntry* catalogue_find_form(MessageKey key, uint32_t length);

// Every entry of the catalogue, for tests that walk all keys.
std::span<const CatalogueEntry* const> catalogue_all();

// Compile-time checks of an entry's rows: in wire order without overlap, inside the
// record. (That the rows of an entry without a decoder of its own end exactly at the
// message's length is a test: whether a function pointer is null is no constant
// expression where the function is defined in another file and the compiler may not
// assume its address is set, as under the sanitizers. That the line's formats fit its
// fields the dump kind checks where it lays the lines out.)
consteval bool entry_is_consistent(const CatalogueEntry& entry) {
    uint32_t header = mid_carries_sid_constexpr(key_mid(entry.key)) ? 2 : 1;
    uint32_t next = header;
    for (const FieldRow& f : entry.fields) {
        if (f.image_offset + (f.blocks - 1u) * f.block_image_stride + f.count * storage_size(f.type) >
            entry.record_length)
            return false;
        if (f.blocks == 1) {
            if (f.wire_offset < next) return false;
            next = f.wire_offset + f.count * f.width;
        }
    }
    return true;
}

template <const CatalogueEntry& Entry>
consteval const CatalogueEntry* checked_entry() {
    if (!entry_is_consistent(Entry)) throw "catalogue entry inconsistent: rows or length";
    return &Entry;
}

// A message group as its messages_*.h file lists it, every entry checked when the program
// is compiled. The entries are inline constants, one object each in the whole program, so
// that the decoder's index and the dump kind's plans point at the same entries.
template <const CatalogueEntry&... Entries>
consteval std::array<const CatalogueEntry*, sizeof...(Entries)> catalogue_group() {
    return {checked_entry<Entries>()...};
}

}  // namespace skytrawl
