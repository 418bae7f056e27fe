// The index sorted when compiling: by key, a key's forms in their listed order, and a key
// listed twice with one payload length refused.
#include "codec/catalogue_index.h"

#include <gtest/gtest.h>

using namespace skytrawl;

namespace {

constexpr CatalogueEntry entry_of_length(MessageKey key, uint16_t length) {
    return {.key = key, .record_name = "R", .record_length = 0, .length = length, .fields = {}, .line = {}};
}

// Entries live at namespace scope so that their addresses are constants: the assertions below
// identify an entry by address, not by contents.
constexpr CatalogueEntry kMid9 = entry_of_length(message_key(9), 1);
constexpr CatalogueEntry kMid2Short = entry_of_length(message_key(2), 41);
constexpr CatalogueEntry kMid2Wide = entry_of_length(message_key(2), 47);
constexpr CatalogueEntry kMid2Again = entry_of_length(message_key(2), 41);
constexpr CatalogueEntry kMid64Sid2 = entry_of_length(message_key(64, 2), 2);
constexpr CatalogueEntry kMid64Sid1 = entry_of_length(message_key(64, 1), 2);

constexpr auto kSorted =
    sorted_items(catalogue_group<kMid9, kMid2Wide, kMid64Sid2>(), catalogue_group<kMid64Sid1, kMid2Short>());
static_assert(kSorted[0] == &kMid2Wide && kSorted[1] == &kMid2Short && kSorted[2] == &kMid9 &&
              kSorted[3] == &kMid64Sid1 && kSorted[4] == &kMid64Sid2);
static_assert(keys_are_distinct(kSorted));
static_assert(!keys_are_distinct(sorted_items(catalogue_group<kMid2Short, kMid9>(),
                                              catalogue_group<kMid2Again>())));

constexpr auto kIndex = index_of(kSorted);
// Indexed by MID alone: MID 64 starts at position 3 and its count of 2 spans both SIDs.
static_assert(kIndex.first[2] == 0 && kIndex.count[2] == 2 && kIndex.first[9] == 2 && kIndex.count[9] == 1 &&
              kIndex.first[64] == 3 && kIndex.count[64] == 2 && kIndex.count[3] == 0);

}  // namespace

TEST(CatalogueIndex, TheCatalogueIsSortedByKey) {
    auto all = catalogue_all();
    // Neighbours may have equal keys, since a key can have several forms, so only a step backwards
    // fails.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_FALSE(key_before(all[i]->key, all[i - 1]->key)) << i;
}
