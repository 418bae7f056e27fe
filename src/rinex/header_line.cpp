#include "rinex/header_line.h"

#include <cstdarg>

namespace skytrawl {

bool write_fitting_line(FILE* output, bool in_place, const char* format, ...) {
    char line[2 * kHeaderLineWidth];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length == kHeaderLineWidth + 1 && line[kHeaderLineWidth] == '\n') {
        std::fputs(line, output);
        return true;
    }
    if (in_place) std::fprintf(output, "%-60s%-20s\n", "", "COMMENT");
    return false;
}

}  // namespace skytrawl
