/*
 * Sums up on standard error the repeats of a diagnostic beyond the first ten; silent for ten or
 * fewer.
 */
#include "epoch/report_limit.h"

#include <cstdio>

namespace skytrawl {

void report_left_out(const ReportCount& reports, const char* what) {
    if (reports.count <= kReportsShown) return;
    std::fprintf(stderr, "skytrawl: %llu more \"%s\" messages not shown\n",
                 static_cast<unsigned long long>(reports.count - kReportsShown), what);
}

}  // namespace skytrawl
