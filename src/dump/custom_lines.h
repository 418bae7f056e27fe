// The dump lines that need more than formats and fields (counted blocks, name tables,
// texts, error texts), each written by its own function. One header for the files that
// hold them by kind (counted_lines, text_lines, sensor_blocks_line, navigation_parameters_text,
// gnss_lines) and for their table (custom_lines.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

#include "codec/message_key.h"
#include "dump/line_layout.h"

namespace skytrawl {

// Writes a message's whole line into `line` (size bytes, NUL-terminated). Returns 0, or
// 0x4102 when the record holds more than its line can print.
using CustomLineFn = uint32_t (*)(const uint8_t* record, int32_t record_length, char* line, size_t size);

// The function of a catalogue line of kind LineKind::Custom; nullptr for any other key.
CustomLineFn custom_line_for(MessageKey key);

// CR and LF among the first `n` characters of `text` become spaces: a text a message
// carries stays on its dump line.
void keep_on_one_line(char* text, size_t n);

// The lines, by message.
uint32_t error_line(const uint8_t* record, int32_t record_length, char* line, size_t size);         // 10
uint32_t visible_list_line(const uint8_t* record, int32_t record_length, char* line, size_t size);  // 13
uint32_t ok_to_send_line(const uint8_t* record, int32_t record_length, char* line, size_t size);    // 18
uint32_t navigation_parameters_line(const uint8_t* record, int32_t record_length, char* line,
                                    size_t size);                                                    // 19
uint32_t mid45_line(const uint8_t* record, int32_t record_length, char* line, size_t size);          // 45
uint32_t mid68_line(const uint8_t* record, int32_t record_length, char* line, size_t size);          // 68
uint32_t gnss_solution_line(const uint8_t* record, int32_t record_length, char* line, size_t size);  // 67/1
uint32_t mid172_sid19_line(const uint8_t* record, int32_t record_length, char* line, size_t size);
uint32_t mid232_sid18_line(const uint8_t* record, int32_t record_length, char* line, size_t size);
uint32_t sensor_blocks_line(const uint8_t* record, int32_t record_length, char* line, size_t size);  // 234/1
uint32_t development_text_line(const uint8_t* record, int32_t record_length, char* line, size_t size);  // 255

}  // namespace skytrawl
