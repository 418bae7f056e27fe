// Extended messages above MID 160 with lines of their own, and MID 218 (raw bytes with SID).
#include "codec/catalogue.h"
#include "codec/records_ext_lines.h"

namespace {

using R232s1 = Mid232Sid1Record;
// Wire size only: the last row of a block starts at 60 and is one byte wide, which gives 61.
// Blocks start at payload offset 8, so member offset m of block n lies at 8 + 61 * n + m; value7
// of block 2 is at 8 + 122 + 8 = 138. The step between blocks in the record is
// sizeof(Mid232Sid1Block), which padding can make different.
constexpr uint16_t kMid232Sid1Block = 61;  // wire bytes of one block
// Wire offsets count from the MID byte, so the first field after MID and SID is at 2. The blocks
// fill 8 to 495, which is 8 blocks of 61 bytes, and eight single bytes end the message at 504. A
// BLOCK_FIELD row describes one member for all blocks at once. In the line, the arguments name
// blocks[0] and the part is repeated with .stride to reach the others. Conversions and arguments
// pair by position: U32 rows print with %lu, I32 rows with %ld, so a row that changes type needs
// its conversion changed too.
constexpr MessageSpec mid232_sid1 = {
    .key = message_key(232, 1), .record_name = "Mid232Sid1Record",
    .record_length = sizeof(R232s1), .length = 504,
    .fields = {
        FIELD(R232s1, value1, 2, 2, U16),
        FIELD(R232s1, value2, 4, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value1, 8, kMid232Sid1Block, 0, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value2, 8, kMid232Sid1Block, 1, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value3, 8, kMid232Sid1Block, 2, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value4, 8, kMid232Sid1Block, 3, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value5, 8, kMid232Sid1Block, 4, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value6, 8, kMid232Sid1Block, 6, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value7, 8, kMid232Sid1Block, 8, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value8, 8, kMid232Sid1Block, 12, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value9, 8, kMid232Sid1Block, 14, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value10, 8, kMid232Sid1Block, 18, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value11, 8, kMid232Sid1Block, 20, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value12, 8, kMid232Sid1Block, 24, 2, U16),
        BLOCK_FIELD(R232s1, blocks, value13, 8, kMid232Sid1Block, 26, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value14, 8, kMid232Sid1Block, 28, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value15, 8, kMid232Sid1Block, 32, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value16, 8, kMid232Sid1Block, 34, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value17, 8, kMid232Sid1Block, 38, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value18, 8, kMid232Sid1Block, 40, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value19, 8, kMid232Sid1Block, 44, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value20, 8, kMid232Sid1Block, 48, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value21, 8, kMid232Sid1Block, 50, 2, U16),
        BLOCK_FIELD(R232s1, blocks, value22, 8, kMid232Sid1Block, 52, 1, I8),
        BLOCK_FIELD(R232s1, blocks, value23, 8, kMid232Sid1Block, 53, 1, I8),
        BLOCK_FIELD(R232s1, blocks, value24, 8, kMid232Sid1Block, 54, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value25, 8, kMid232Sid1Block, 56, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value26, 8, kMid232Sid1Block, 60, 1, U8),
        FIELD(R232s1, value3, 496, 1, I8),
        FIELD(R232s1, value4, 497, 1, I8),
        FIELD(R232s1, value5, 498, 1, I8),
        FIELD(R232s1, value6, 499, 1, I8),
        FIELD(R232s1, value7, 500, 1, I8),
        FIELD(R232s1, value8, 501, 1, I8),
        FIELD(R232s1, value9, 502, 1, I8),
        FIELD(R232s1, value10, 503, 1, I8),
    },
    .line = {
        .kind = LineKind::Own,
        .head = {"232,1,%u,%lu", {ARG(R232s1, value1), ARG(R232s1, value2)}},
        .parts = {
            {.pieces = {{",%u,%u,%u,%u,%d,%d,%ld,%d,%lu,%d,%lu,%u,%d,%ld,%d,%ld,%d,%ld,%ld,%d,%u,%d,%d,%d,%ld,%u",
                         {ARG(R232s1, blocks[0].value1), ARG(R232s1, blocks[0].value2),
                          ARG(R232s1, blocks[0].value3), ARG(R232s1, blocks[0].value4),
                          ARG(R232s1, blocks[0].value5), ARG(R232s1, blocks[0].value6),
                          ARG(R232s1, blocks[0].value7), ARG(R232s1, blocks[0].value8),
                          ARG(R232s1, blocks[0].value9), ARG(R232s1, blocks[0].value10),
                          ARG(R232s1, blocks[0].value11), ARG(R232s1, blocks[0].value12),
                          ARG(R232s1, blocks[0].value13), ARG(R232s1, blocks[0].value14),
                          ARG(R232s1, blocks[0].value15), ARG(R232s1, blocks[0].value16),
                          ARG(R232s1, blocks[0].value17), ARG(R232s1, blocks[0].value18),
                          ARG(R232s1, blocks[0].value19), ARG(R232s1, blocks[0].value20),
                          ARG(R232s1, blocks[0].value21), ARG(R232s1, blocks[0].value22),
                          ARG(R232s1, blocks[0].value23), ARG(R232s1, blocks[0].value24),
                          ARG(R232s1, blocks[0].value25), ARG(R232s1, blocks[0].value26)}}},
             .repeat = kMid232Sid1Blocks,
             .stride = sizeof(Mid232Sid1Block)},
            // The trailing bytes are signed and print as such, as PSRF108 prints them.
            {{{",%d,%d,%d,%d,%d,%d,%d,%d",
               {ARG(R232s1, value3), ARG(R232s1, value4), ARG(R232s1, value5), ARG(R232s1, value6),
                ARG(R232s1, value7), ARG(R232s1, value8), ARG(R232s1, value9), ARG(R232s1, value10)}}}},
        },
    },
};

// A table that fails this check stops the build, so a mistyped row is not left to show up at run
// time. The check can run here because the whole specification is a constant expression.
static_assert(spec_is_consistent(mid232_sid1));

// Only specifications listed here leave this file, since the tables themselves have internal
// linkage. The elements are pointers to constants of static storage duration, so they stay valid
// for the whole run.
constexpr const MessageSpec* kExtendedLineMessages[] = {
    &mid232_sid1,
};

}  // namespace

// The span takes its length from the array, so a new element needs no change here. Nothing is
// copied, and callers may keep the span because the array outlives them.
std::span<const MessageSpec* const> extended_line_messages() { return kExtendedLineMessages; }
