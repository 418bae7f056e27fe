/*
 * Passes each row to read_fields as a copy with its block count capped, leaving the constant table
 * unchanged.
 */
#include "codec/counted_parts.h"

namespace skytrawl {

void read_counted_fields(std::initializer_list<FieldRow> fields, const uint8_t* payload, uint8_t* record,
                         uint32_t options, uint32_t blocks) {
    for (FieldRow f : fields) {
        // Single-block rows are read even when `blocks` is 0.
        if (f.blocks > 1 && f.blocks > blocks) f.blocks = static_cast<uint16_t>(blocks);
        if (f.blocks == 0) continue;
        read_fields({f}, payload, record, options);
    }
}

}  // namespace skytrawl
