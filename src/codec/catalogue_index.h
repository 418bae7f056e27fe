// The catalogue's index, built when the program is compiled: the entries of every group in
// one array sorted by key, and for each MID where its entries begin. The decoder indexes
// the entries themselves; the dump kind indexes its laid-out lines the same way (an item
// is an entry, or a record whose `entry` names one).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "codec/catalogue.h"

namespace skytrawl {

constexpr const CatalogueEntry* entry_of(const CatalogueEntry* entry) {
    return entry;
}
template <class Item>
constexpr const CatalogueEntry* entry_of(const Item& item) {
    return item.entry;
}

template <class Item, size_t N>
struct CatalogueIndex {
    std::array<Item, N> items{};                     // by key, a key's forms in their listed order
    std::array<const CatalogueEntry*, N> entries{};  // the same order, for the lookups' scan
    std::array<uint16_t, 256> first{};               // for each MID, its first item
    std::array<uint16_t, 256> count{};               // and the number of its items
};

constexpr bool key_before(MessageKey a, MessageKey b) {
    return key_mid(a) != key_mid(b) ? key_mid(a) < key_mid(b) : key_sid(a) < key_sid(b);
}

// The items of every group in one array, sorted by key. The sort is stable (insertion),
// so that the first form listed of a key stays its first.
template <class Item, size_t... Sizes>
consteval std::array<Item, (Sizes + ... + 0)> sorted_items(const std::array<Item, Sizes>&... groups) {
    std::array<Item, (Sizes + ... + 0)> all{};
    size_t n = 0;
    (
        [&] {
            for (const Item& item : groups) all[n++] = item;
        }(),
        ...);
    for (size_t i = 1; i < all.size(); ++i)
        for (size_t j = i; j > 0 && key_before(entry_of(all[j])->key, entry_of(all[j - 1])->key); --j)
            std::swap(all[j], all[j - 1]);
    return all;
}

// A key listed twice must be a second form of it, told apart by its payload length.
template <class Item>
consteval bool keys_are_distinct(std::span<const Item> sorted) {
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size() && entry_of(sorted[j])->key == entry_of(sorted[i])->key; ++j)
            if (entry_of(sorted[j])->length == entry_of(sorted[i])->length) return false;
    return true;
}
template <class Item, size_t N>
consteval bool keys_are_distinct(const std::array<Item, N>& sorted) {
    return keys_are_distinct(std::span<const Item>(sorted));
}

template <class Item, size_t N>
consteval CatalogueIndex<Item, N> index_of(const std::array<Item, N>& sorted) {
    static_assert(N <= UINT16_MAX);
    CatalogueIndex<Item, N> index{.items = sorted};
    for (size_t i = N; i-- > 0;) {
        index.entries[i] = entry_of(sorted[i]);
        uint32_t mid = key_mid(index.entries[i]->key);
        index.first[mid] = static_cast<uint16_t>(i);
        ++index.count[mid];
    }
    return index;
}

// The first form of the key that `matches`, else its first form, else nullptr.
template <class Item, size_t N, class Matches>
const Item* find_form(const CatalogueIndex<Item, N>& index, MessageKey key, Matches matches) {
    uint32_t mid = key_mid(key);
    const Item* first = nullptr;
    for (uint32_t i = index.first[mid], end = index.first[mid] + index.count[mid]; i < end; ++i) {
        const CatalogueEntry* entry = index.entries[i];
        if (entry->key != key) continue;
        if (first == nullptr) first = &index.items[i];
        if (matches(*entry)) return &index.items[i];
    }
    return first;
}

}  // namespace skytrawl
