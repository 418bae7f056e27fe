#include "rinex/header_rewrite.h"

#include "platform/file_access.h"

namespace skytrawl {

bool header_can_be_rewritten(FILE* output) {
    return can_rewrite_in_place(fileno(output));
}

}  // namespace skytrawl
