#include "codec/catalogue.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kMaxEntries = 256;

struct CatalogueIndex {
    std::array<const CatalogueEntry*, kMaxEntries> sorted{};  // by key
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
            for (const CatalogueEntry* entry : group)
                if (ix.size < kMaxEntries) ix.sorted[ix.size++] = entry;
        // Stable, so that a key's forms keep their listed order, the first form first.
        std::stable_sort(ix.sorted.begin(), ix.sorted.begin() + ix.size,
                         [](const CatalogueEntry* a, const CatalogueEntry* b) {
                             return key_mid(a->key) != key_mid(b->key) ? key_mid(a->key) < key_mid(b->key)
                                                                       : key_sid(a->key) < key_sid(b->key);
                         });
        for (size_t i = ix.size; i-- > 0;) {
            uint32_t mid = key_mid(ix.sorted[i]->key);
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
const CatalogueEntry* find_form(MessageKey key, Matches matches) {
    const CatalogueIndex& ix = catalogue_index();
    uint32_t mid = key_mid(key);
    const CatalogueEntry* first = nullptr;
    for (uint32_t i = ix.first[mid], end = ix.first[mid] + ix.count[mid]; i < end; ++i) {
        const CatalogueEntry* entry = ix.sorted[i];
        if (entry->key != key) continue;
        if (first == nullptr) first = entry;
        if (matches(*entry)) return entry;
    }
    return first;
}

}  // namespace

const CatalogueEntry* catalogue_find(MessageKey key) {
    return find_form(key, [](const CatalogueEntry&) { return true; });
}

const CatalogueEntry* catalogue_find_form(MessageKey key, uint32_t length) {
    return find_form(key, [&](const CatalogueEntry& e) { return e.decode == nullptr && e.length == length; });
}

const CatalogueEntry* catalogue_find_decoded(MessageKey key, int32_t record_length) {
    return find_form(key, [&](const CatalogueEntry& e) { return e.record_length == record_length; });
}

std::span<const CatalogueEntry* const> catalogue_all() {
    const CatalogueIndex& ix = catalogue_index();
    return {ix.sorted.data(), ix.size};
}
