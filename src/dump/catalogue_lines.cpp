// Every catalogue entry's line checked and laid out when the program is compiled, in an
// index sorted as the decoder's (codec/catalogue_index.h).
#include "dump/catalogue_lines.h"

#include <array>
#include <utility>

#include "codec/catalogue_groups.h"
#include "codec/catalogue_index.h"
#include "dump/dump.h"

namespace skytrawl {

namespace {

// The steps of an entry's line, in read-only data of their own.
template <const CatalogueEntry* Entry>
inline constexpr auto kEntryLineSteps =
    line_plan_build::steps_of<line_plan_build::step_count(Entry->line)>(Entry->line);

template <const CatalogueEntry* Entry>
consteval CatalogueLine laid_out() {
    if (!line_matches(Entry->line)) throw "catalogue line inconsistent: a format does not fit its fields";
    // Laid out once here: each evaluation of a plan counts against the compiler's steps.
    const line_plan_build::Plan plan = line_plan_build::plan_of(Entry->line);
    // The dump writes no line under two characters; a planned line is known to have more.
    if (plan.plannable && plan.min_length < 2)
        throw "catalogue line too short: a planned line prints at least two characters";
    return {Entry, {kEntryLineSteps<Entry>, plan.plannable ? static_cast<uint32_t>(plan.max_length) : 0}};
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

constexpr std::array<bool, 256> kDumpMidLinesFit = [] {
    std::array<bool, 256> fit{};
    for (uint32_t mid = 0; mid < fit.size(); ++mid) {
        fit[mid] = kLines.count[mid] > 0;
        for (uint32_t i = kLines.first[mid]; i < kLines.first[mid] + kLines.count[mid]; ++i) {
            const CatalogueLine& line = kLines.items[i];
            if (line.entry->line.kind != LineKind::Own || line.plan.steps.empty() ||
                line.plan.max_length > kLongestWrittenLine)
                fit[mid] = false;
        }
    }
    return fit;
}();

const CatalogueLine* catalogue_line(MessageKey key, int32_t record_length) {
    return find_form(kLines, key, [&](const CatalogueEntry& e) { return e.record_length == record_length; });
}

}  // namespace skytrawl
