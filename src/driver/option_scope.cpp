#include "driver/option_scope.h"

#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/option_rows.h"

namespace skytrawl {

namespace {

// The chosen kind is consumers[0]'s once the run starts; side outputs are added as
// the options are read.
const OutputKind* kind_of_consumer(const RunContext* context, uint32_t i) {
    return i == 0 ? context->options.kind : context->outputs.consumers[i].kind;
}

bool applies_to_run(const RunContext* context, const OptionRow& option) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if (option_applies_to(option, kind_of_consumer(context, i))) return true;
    }
    return false;
}

// "-o rinex, rinex3 and rtcm" from the row's kinds.
void print_kinds(FILE* stream, const char* kinds) {
    size_t count = 0, word = 0;
    for (const char* p = kinds; next_kind_name(&p, &word); p += word) ++count;
    std::fputs("-o ", stream);
    size_t i = 0;
    for (const char* p = kinds; next_kind_name(&p, &word); p += word, ++i)
        std::fprintf(stream, "%s%.*s",
                     i == 0           ? ""
                     : i + 1 == count ? " and "
                                      : ", ",
                     static_cast<int>(word), p);
}

void refuse(const RunContext* context, const OptionRow& option) {
    if (option.short_name != 0)
        std::fprintf(stderr, "%s: -%c has no effect on -o %s", kProgramName, option.short_name,
                     context->options.kind->name);
    else
        std::fprintf(stderr, "%s: --%s has no effect on -o %s", kProgramName, option.name,
                     context->options.kind->name);
    const char* first =
        context->outputs.consumer_count > 2 ? " (nor on its side outputs " : " (nor on its side output ";
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i)
        std::fprintf(stderr, "%s%s", i == 1 ? first : ", ", kind_of_consumer(context, i)->name);
    std::fputs(context->outputs.consumer_count > 1 ? "): it applies to " : ": it applies to ", stderr);
    print_kinds(stderr, option.kinds);
    std::fputs("\n", stderr);
}

// Whether the outputs' names take the option of this row, whatever the kind.
bool taken_by_names(const RunContext* context, const OptionRow& option) {
    return context->options.marker_in_names && std::strcmp(option.name, "marker") == 0;
}

}  // namespace

bool options_apply_to_run(const RunContext* context) {
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        if (!context->options.given[i] || taken_by_names(context, kOptionRows[i])) continue;
        if (applies_to_run(context, kOptionRows[i])) continue;
        refuse(context, kOptionRows[i]);
        return false;
    }
    return true;
}

}  // namespace skytrawl
