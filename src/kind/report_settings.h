// Part of the run's KindSetup: the report page.
#pragma once

namespace skytrawl {

struct ReportSettings {};

}  // namespace skytrawl
