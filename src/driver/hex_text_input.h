// Reading a hex-text capture (see hex_text_line.h) as the bytes its lines spell: the
// text comes from the input as any log does (a file, a pipe, a device, inflated when
// compressed), line by line; lines that spell nothing are counted and passed over.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

struct RunContext;
struct HexTextInput;

// The longest line read; a longer one is passed over as text of another kind.
constexpr size_t kHexTextLineCapacity = 64 * 1024;

// Starts with the input's first `count` bytes of text (already read; at most
// kHexTextLineCapacity). nullptr when memory is exhausted.
HexTextInput* hex_text_input_create(const uint8_t* head, size_t count);

// Up to `room` spelled bytes into `into`, reading more text with `read_text` as needed.
// Returns the count, 0 at the end of the text (or when the reading must stop), -1 when
// a read failed. Each line that is neither blank nor hex adds one to
// context->reader.frame_counts.text_lines_skipped.
using TextSource = int64_t (*)(RunContext* context, uint8_t* into, size_t room);
int64_t hex_text_input_read(RunContext* context, HexTextInput* hex, TextSource read_text, uint8_t* into,
                            size_t room);

void hex_text_input_release(HexTextInput* hex);

}  // namespace skytrawl
