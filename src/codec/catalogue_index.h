// The catalogue's index, built when the program is compiled: the items of every group in
// one array sorted by key, and for each MID where its items begin.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "codec/catalogue.h"

namespace skytrawl {

template <size_t N>
struct CatalogueIndex {
    std::array<CatalogueItem, N> items{};            // by key, a key's forms in their listed order
    std::array<const CatalogueEntry*, N> entries{};  // the same order, for the lookups' scan
    std::array<uint16_t, 256> first{};               // for each MID, its first item
    std::array<uint16_t, 256> count{};               // and the number of its items
};

constexpr bool key_before(MessageKey a, MessageKey b) {
    return key_mid(a) != key_mid(b) ? key_mid(a) < key_mid(b) : key_sid(a) < key_sid(b);
}

// The items of every group in one array, sorted by key. The sort is stable (insertion),
// so that the first form listed of a key stays its first.
template <size_t... Sizes>
consteval std::array<CatalogueItem, (Sizes + ... + 0)> sorted_items(
    const std::array<CatalogueItem, Sizes>&... groups) {
    std::array<CatalogueItem, (Sizes + ... + 0)> all{};
    size_t n = 0;
    (
        [&] {
            for (const CatalogueItem& item : groups) all[n++] = item;
        }(),
        ...);
    for (size_t i = 1; i < all.size(); ++i)
        for (size_t j = i; j > 0 && key_before(all[j].entry->key, all[j - 1].entry->key); --j)
            std::swap(all[j], all[j - 1]);
    return all;
}

// A key listed twice must be a second form of it, told apart by its payload length.
consteval bool keys_are_distinct(std::span<const CatalogueItem> sorted) {
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size() && sorted[j].entry->key == sorted[i].entry->key; ++j)
            if (sorted[j].entry->length == sorted[i].entry->length) return false;
    return true;
}

template <size_t N>
consteval CatalogueIndex<N> index_of(const std::array<CatalogueItem, N>& sorted) {
    static_assert(N <= UINT16_MAX);
    CatalogueIndex<N> index{.items = sorted};
    for (size_t i = N; i-- > 0;) {
        index.entries[i] = sorted[i].entry;
        uint32_t mid = key_mid(sorted[i].entry->key);
        index.first[mid] = static_cast<uint16_t>(i);
        ++index.count[mid];
    }
    return index;
}

}  // namespace skytrawl
