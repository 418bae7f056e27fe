#include "codec/catalogue.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kMaxEntries = 256;

struct CatalogueIndex {
    std::array<const CatalogueItem*, kMaxEntries> sorted{};    // by key
    std::array<const CatalogueEntry*, kMaxEntries> entries{};  // the same order
    size_t size = 0;
    // For each MID, the first sorted entry with that MID and the number of entries.
    std::array<uint16_t, 256> first{};
    std::array<uint16_t, 256> count{};
};

const CatalogueIndex& catalogue_index() {
    static const CatalogueIndex index = [] {
        CatalogueIndex ix;
        for (auto group : {navigation_messages(), gnss_messages(), status_messages(), navlib_messages(),
                           text_messages(), extended_43_50_messages(), extended_51_77_messages(),
                           extended_line_messages(), extended_raw_messages(), host_messages()})
            for (const CatalogueItem& item : group)
                if (ix.size < kMaxEntries) ix.sorted[ix.size++] = &item;
        // Stable, so that a key's forms keep their listed order, the first form first.
        std::stable_sort(ix.sorted.begin(), ix.sorted.begin() + ix.size,
                         [](const CatalogueItem* a, const CatalogueItem* b) {
                             MessageKey x = a->entry->key, y = b->entry->key;
                             return key_mid(x) != key_mid(y) ? key_mid(x) < key_mid(y)
                                                             : key_sid(x) < key_sid(y);
                         });
        for (size_t i = ix.size; i-- > 0;) {
            ix.entries[i] = ix.sorted[i]->entry;
            uint32_t mid = key_mid(ix.entries[i]->key);
            ix.first[mid] = static_cast<uint16_t>(i);
            ++ix.count[mid];
        }
        return ix;
    }();
    return index;
}

}  // namespace

namespace {

// The first form of the key that `matches`, else its first form, else nullptr.
template <class Matches>
const CatalogueItem* find_form(MessageKey key, Matches matches) {
    const CatalogueIndex& ix = catalogue_index();
    uint32_t mid = key_mid(key);
    const CatalogueItem* first = nullptr;
    for (uint32_t i = ix.first[mid], end = ix.first[mid] + ix.count[mid]; i < end; ++i) {
        const CatalogueEntry* entry = ix.entries[i];
        if (entry->key != key) continue;
        if (first == nullptr) first = ix.sorted[i];
        if (matches(*entry)) return ix.sorted[i];
    }
    return first;
}

const CatalogueEntry* entry_of(const CatalogueItem* item) {
    return item ? item->entry : nullptr;
}

}  // namespace

const CatalogueEntry* catalogue_find(MessageKey key) {
    return entry_of(find_form(key, [](const CatalogueEntry&) { return true; }));
}

const CatalogueEntry* catalogue_find_form(MessageKey key, uint32_t length) {
    return entry_of(
        find_form(key, [&](const CatalogueEntry& e) { return e.decode == nullptr && e.length == length; }));
}

const CatalogueItem* catalogue_find_decoded(MessageKey key, int32_t record_length) {
    return find_form(key, [&](const CatalogueEntry& e) { return e.record_length == record_length; });
}

std::span<const CatalogueEntry* const> catalogue_all() {
    const CatalogueIndex& ix = catalogue_index();
    return {ix.entries.data(), ix.size};
}
