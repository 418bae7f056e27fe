// Every catalogue entry's line checked and laid out when the program is compiled, in an
// index sorted as the decoder's (codec/catalogue_index.h).
#include "dump/catalogue_lines.h"

#include <array>
#include <utility>

#include "codec/catalogue_groups.h"
#include "codec/catalogue_index.h"

namespace skytrawl {

namespace {

// The steps of an entry's line, in read-only data of their own.
template <const CatalogueEntry* Entry>
inline constexpr auto kEntryLineSteps =
    line_plan_build::steps_of<line_plan_build::step_count(Entry->line)>(Entry->line);

template <const CatalogueEntry* Entry>
consteval CatalogueLine laid_out() {
    if (!line_matches(Entry->line)) throw "catalogue line inconsistent: a format does not fit its fields";
    return {Entry, {kEntryLineSteps<Entry>, line_plan_build::max_length(Entry->line)}};
}

template <const auto& Group, size_t... I>
consteval std::array<CatalogueLine, sizeof...(I)> laid_out_group(std::index_sequence<I...>) {
    return {laid_out<Group[I]>()...};
}

// Every group's lines, sorted as the decoder's index sorts the entries.
struct LayOutGroups {
    template <const auto&... Groups>
    consteval auto operator()() const {
        return sorted_items(laid_out_group<Groups>(std::make_index_sequence<Groups.size()>())...);
    }
};

constexpr auto kLines = index_of(with_catalogue_groups(LayOutGroups{}));

}  // namespace

const CatalogueLine* catalogue_line(MessageKey key, int32_t record_length) {
    return find_form(kLines, key, [&](const CatalogueEntry& e) { return e.record_length == record_length; });
}

}  // namespace skytrawl
