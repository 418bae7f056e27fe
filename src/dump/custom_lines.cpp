/*
 * Finds the function that writes a message's line by a linear search of a constant table keyed by
 * message.
 */
#include "dump/custom_lines.h"

namespace skytrawl {

namespace {

struct CustomLine {
    MessageKey key;
    CustomLineFn line;
};

// A catalogue line of kind Custom needs a row here; without one format_dump_line returns
// kStatusCountTooLarge and the message gives no line.
constexpr CustomLine kCustomLines[] = {
    {message_key(10), error_line},
    {message_key(13), visible_list_line},
    {message_key(18), ok_to_send_line},
    {message_key(19), navigation_parameters_line},
    {message_key(45), mid45_line},
    {message_key(67, 1), gnss_solution_line},
    {message_key(68), mid68_line},
    {message_key(172, 19), mid172_sid19_line},
    {message_key(232, 18), mid232_sid18_line},
    {message_key(234, 1), sensor_blocks_line},
    {message_key(255), development_text_line},
};

}  // namespace

CustomLineFn custom_line_for(MessageKey key) {
    for (const CustomLine& c : kCustomLines)
        if (c.key == key) return c.line;
    return nullptr;
}

}  // namespace skytrawl
