/*
 * Asks the stream's descriptor for its file type and open flags; a failed query counts as not
 * rewritable.
 */
#include "rinex/header_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace skytrawl {

bool header_can_be_rewritten(FILE* output) {
    const int fd = fileno(output);
    struct stat file_status;
    if (fd < 0 || fstat(fd, &file_status) != 0 || !S_ISREG(file_status.st_mode)) return false;
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) == 0;
}

}  // namespace skytrawl
