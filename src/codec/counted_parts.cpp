#include "codec/counted_parts.h"

void read_counted_fields(std::initializer_list<FieldSpec> fields, const uint8_t* payload, uint8_t* record,
                         uint32_t options, uint32_t blocks) {
    for (FieldSpec f : fields) {
        if (f.blocks > 1 && f.blocks > blocks) f.blocks = static_cast<uint16_t>(blocks);
        if (f.blocks == 0) continue;
        read_fields({f}, payload, record, options);
    }
}

void build_counted_line(const LinePiece& head, const LinePiece& piece, uint32_t count, uint16_t stride,
                        const uint8_t* record, char* line) {
    // The line's lists live until the end of this full expression, which covers the build.
    build_table_line(
        DumpLine{.kind = LineKind::Own,
                 .head = head,
                 .parts = {LineBlock{
                     .pieces = {piece}, .repeat = static_cast<uint16_t>(count), .stride = stride}}},
        record, line);
}
