// For tests of the files a run writes: the names in a folder, and a fixed creation
// date so that files of separate runs compare equal.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

// The names of the files in `folder`.
inline std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// SKYTRAWL_NOW for the test's lifetime: every RINEX header of its runs has one date.
struct FixedNow {
    FixedNow() { setenv("SKYTRAWL_NOW", "1362492420", 1); }
    ~FixedNow() { unsetenv("SKYTRAWL_NOW"); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;
};
