#include <cstring>

#include "platform/path_names.h"

namespace skytrawl {

const char* file_name_in_path(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr && slash[1] != '\0' ? slash + 1 : path;
}

const char* last_path_separator(const char* path) {
    return std::strrchr(path, '/');
}

}  // namespace skytrawl
