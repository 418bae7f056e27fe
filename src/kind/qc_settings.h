// Part of the run's KindSetup: the quality figures (-o qc and the report's Quality section).
#pragma once

namespace skytrawl {

struct QcSettings {
    double mask_degrees = 10.0;  // --mask: satellites below it are not expected
};

}  // namespace skytrawl
