// What the command line adds to the RINEX observation headers beyond the station:
// marker, observer, agency and comments.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kMarkerNameMax = 60;
inline constexpr uint32_t kMarkerFieldMax = 20;  // MARKER NUMBER, MARKER TYPE, OBSERVER
inline constexpr uint32_t kAgencyMax = 40;
inline constexpr uint32_t kCommentMax = 60;
inline constexpr uint32_t kCommentCountMax = 32;

struct RinexSettings {
    char marker_name[kMarkerNameMax + 1] = {};              // --marker
    char marker_number[kMarkerFieldMax + 1] = {};           // --marker-number; no record when empty
    char marker_type[kMarkerFieldMax + 1] = {};             // --marker-type (3.04); empty: NON_GEODETIC
    char observer[kMarkerFieldMax + 1] = {};                // --observer
    char agency[kAgencyMax + 1] = {};                       // --agency
    char comments[kCommentCountMax][kCommentMax + 1] = {};  // --comment, in command-line order
    uint32_t comment_count = 0;
};

}  // namespace skytrawl
