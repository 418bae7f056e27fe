// The dump text of MID 19, the navigation parameters: names for the mode fields and the
// receiver's low-power settings in words.
#pragma once
#include <cstddef>
#include <cstdint>

// A CustomLineFn: writes the whole text into `line` (size bytes) with one bounded write.
uint32_t navigation_parameters_line(const uint8_t* record, int32_t record_length, char* line, size_t size);
