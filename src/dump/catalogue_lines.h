// The catalogue's dump lines laid out when the program is compiled: each entry with its
// line's plan, found by the key and the length of the record the message decoded into.
#pragma once
#include <cstdint>

#include "codec/catalogue.h"
#include "dump/line_plan.h"

namespace skytrawl {

struct CatalogueLine {
    const CatalogueEntry* entry;
    LinePlan plan;
};

// The form of a key that decoded into a record image of `record_length` bytes, with its
// line's plan; nullptr when the key has no layout.
const CatalogueLine* catalogue_line(MessageKey key, int32_t record_length);

}  // namespace skytrawl
