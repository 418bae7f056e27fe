// The decoder's index of the catalogue. The message tables, by the file that holds them:
//   messages_navigation.h  MIDs 2, 4, 7, 8, 28, 41 (solution, tracking, clock, subframes,
//                          measurements)
//   messages_status.h      MIDs 5, 6, 9, 11, 12, 13, 14, 15, 18, 19, 20
//   messages_text.h        MIDs 10, 255 (error reports, development text)
//   messages_navlib.h      MIDs 27, 29, 30, 31 (DGPS, the navigation library's data)
//   messages_ext43_50.h    MIDs 45, 46, 48, 50
//   messages_ext51_77.h    MIDs 51, 54, 56, 64, 65, 66, 68
//   messages_gnss.h        MID 67 (SiRFstarV solution and satellites)
//   messages_host.h        MIDs 128 to 170 from the host: 128, 129, 130, 132, 133, 136,
//                          137, 138, 139, 140, 143, 144, 146, 147, 148, 149, 150, 151,
//                          152, 166, 167, 170
//   messages_ext_lines.h   MIDs 161, 172, 178, 207, 218, 225, 232, 234 with lines of their own
//   messages_ext_raw.h     MIDs 161, 172, 178, 205, 206, 220, 221, 232 printed as raw bytes
// (MIDs 161, 172, 178 and 232 have SIDs in both of the last two.) catalogue_groups.h lists
// the groups; a new file of tables goes there and here.
#include "codec/catalogue.h"

#include "codec/catalogue_groups.h"
#include "codec/catalogue_index.h"

namespace skytrawl {

namespace {

constexpr auto kSortedEntries =
    with_catalogue_groups([]<const auto&... Groups>() { return sorted_items(Groups...); });
static_assert(keys_are_distinct(kSortedEntries), "a key listed twice with the same payload length");

constexpr auto kIndex = index_of(kSortedEntries);

const CatalogueEntry* entry_at(const CatalogueEntry* const* item) {
    return item ? *item : nullptr;
}

}  // namespace

const CatalogueEntry* catalogue_find(MessageKey key) {
    return entry_at(find_form(kIndex, key, [](const CatalogueEntry&) { return true; }));
}

const CatalogueEntry* catalogue_find_form(MessageKey key, uint32_t length) {
    return entry_at(find_form(
        kIndex, key, [&](const CatalogueEntry& e) { return e.decode == nullptr && e.length == length; }));
}

std::span<const CatalogueEntry* const> catalogue_all() {
    return kIndex.entries;
}

}  // namespace skytrawl
