#include "epoch/report_limit.h"

#include <cstdio>

#include "epoch/message_log.h"

namespace skytrawl {

void report_left_out(const ReportCount& reports, const char* what) {
    if (reports.count <= kReportsShown) return;
    std::fprintf(stderr, "skytrawl: %s%llu more \"%s\" messages not shown\n", message_log_prefix(),
                 static_cast<unsigned long long>(reports.count - kReportsShown), what);
}

}  // namespace skytrawl
