// The csv kind's settings.
#pragma once

namespace skytrawl {

struct TableSettings {
    bool fixes = false;  // --fixes: a row per fix second instead of the measurements
};

}  // namespace skytrawl
