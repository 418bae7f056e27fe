// For tests of the files a run writes: the names in a folder, a file's bytes, a gzip
// file inflated, and a fixed creation date so that files of separate runs compare equal.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/external_tools.h"
#include "support/frame_builder.h"

// The names of the files in `folder`.
inline std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// The file's bytes.
inline Bytes bytes_of_file(const std::string& path) {
    const std::string text = read_file(path);
    return Bytes(text.begin(), text.end());
}

// The file inflated by zcat (gzip -t first) into `dir`; the text "gzip -t failed" when
// it is no sound gzip file.
inline std::string inflated(const TempDir& dir, const std::string& path) {
    if (run("gzip -t " + quoted(path)) != 0) return "gzip -t failed";
    const std::string plain = dir / "inflated";
    if (run("zcat " + quoted(path) + " > " + quoted(plain)) != 0) return "zcat failed";
    return read_file(plain);
}

// SKYTRAWL_NOW for the test's lifetime: every RINEX header of its runs has one date.
struct FixedNow {
    FixedNow() { setenv("SKYTRAWL_NOW", "1362492420", 1); }
    ~FixedNow() { unsetenv("SKYTRAWL_NOW"); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;
};
