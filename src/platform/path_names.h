// How the system writes paths.
#pragma once

namespace skytrawl {

// The file's own name at the end of `path` (after the last '/'; on Windows after the
// last '/', '\' or the drive's ':'); the whole path when it ends in a separator.
const char* file_name_in_path(const char* path);

// The last separator of folders in `path` ('/'; on Windows also '\'), or nullptr.
const char* last_path_separator(const char* path);

}  // namespace skytrawl
