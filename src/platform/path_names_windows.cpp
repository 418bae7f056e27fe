#include "platform/path_names.h"

namespace skytrawl {

const char* file_name_in_path(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
    }
    return *name != '\0' ? name : path;
}

const char* last_path_separator(const char* path) {
    const char* separator = nullptr;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') separator = p;
    }
    return separator;
}

}  // namespace skytrawl
