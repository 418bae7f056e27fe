// Diagnostics that a damaged or misread log can repeat thousands of times: the first
// few of each are printed, the rest counted and summed up in one line at the end.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint64_t kReportsShown = 10;

struct ReportCount {
    uint64_t count = 0;  // every report, shown or not
};

// Counts the report; true while it is among the first kReportsShown.
inline bool report_shown(ReportCount* reports) {
    return ++reports->count <= kReportsShown;
}

// When reports were left out: "skytrawl: N more "WHAT" messages not shown" on
// standard error.
void report_left_out(const ReportCount& reports, const char* what);

}  // namespace skytrawl
