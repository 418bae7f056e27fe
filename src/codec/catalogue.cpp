/*
 * Answers lookups of message layouts by key from one index, sorted and checked at compile time, so
 * nothing has to be initialised at run time. The finders share one scan over the entries of the
 * key's MID and differ only in how they choose among a key's forms: the first listed, by payload
 * length or by record length. The pointers they return lead into constant data.
 */
#include "codec/catalogue.h"

#include "codec/catalogue_index.h"
// The groups' entries, constants of this file alone so that one index can sort them.
#include "codec/messages_ext43_50.h"
#include "codec/messages_ext51_77.h"
#include "codec/messages_ext_lines.h"
#include "codec/messages_ext_raw.h"
#include "codec/messages_gnss.h"
#include "codec/messages_host.h"
#include "codec/messages_navigation.h"
#include "codec/messages_navlib.h"
#include "codec/messages_status.h"
#include "codec/messages_text.h"

namespace skytrawl {

namespace {

constexpr auto kSortedItems = sorted_items(
    navigation_table::kNavigationMessages, gnss_table::kGnssMessages, status_table::kStatusMessages,
    navlib_table::kNavLibMessages, text_table::kTextMessages, extended_43_50_table::kExtended43To50Messages,
    extended_51_77_table::kExtended51To77Messages, extended_line_table::kExtendedLineMessages,
    extended_raw_table::kExtendedRawMessages, host_table::kHostMessages);
// The check relies on the sort having made equal keys neighbours.
static_assert(keys_are_distinct(kSortedItems), "a key listed twice with the same payload length");

constexpr auto kIndex = index_of(kSortedItems);

// The first form of the key that `matches`, else its first form, else nullptr.
template <class Matches>
const CatalogueItem* find_form(MessageKey key, Matches matches) {
    uint32_t mid = key_mid(key);
    const CatalogueItem* first = nullptr;
    // A MID without entries has count 0, so the loop is skipped and the result is nullptr.
    for (uint32_t i = kIndex.first[mid], end = kIndex.first[mid] + kIndex.count[mid]; i < end; ++i) {
        const CatalogueEntry* entry = kIndex.entries[i];
        if (entry->key != key) continue;
        if (first == nullptr) first = &kIndex.items[i];
        if (matches(*entry)) return &kIndex.items[i];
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
    // An entry with its own decoder never matches by length; it is found only as the key's first
    // form.
    return entry_of(
        find_form(key, [&](const CatalogueEntry& e) { return e.decode == nullptr && e.length == length; }));
}

const CatalogueItem* catalogue_find_decoded(MessageKey key, int32_t record_length) {
    // Without a match this still gives the first form, so a non-null result does not prove that
    // the record lengths agree.
    return find_form(key, [&](const CatalogueEntry& e) { return e.record_length == record_length; });
}

std::span<const CatalogueEntry* const> catalogue_all() {
    return kIndex.entries;
}

}  // namespace skytrawl
