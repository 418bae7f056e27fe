#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "rinex/rinex_obs_format.h"

namespace {

std::string printf_field(double value) {
    char text[kObsFieldCapacity];
    std::snprintf(text, sizeof text, "%14.3f", value);
    return text;
}

std::string fast_field(double value) {
    char text[kObsFieldCapacity];
    return std::string(text, format_obs_field(text, value));
}

TEST(ObsFieldFormat, SameBytesAsPrintf) {
    const double chosen[] = {
        0.0, -0.0, 0.0005, -0.0005, 0.0015, 0.0025, 1.0625, 2.5e-4, 0.0004999999999999999,
        42.0, -2627.518, 9999999999.999, -999999999.999, 99999999999.9995, 1e15, -1e15,
        123456789.0625, 20000000.0001, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324,
        HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan(""),
    };
    for (double v : chosen) EXPECT_EQ(fast_field(v), printf_field(v)) << v;

    // Exact ties at the third decimal (k/16 and k/128), and random magnitudes and bits.
    for (int k = -4096; k <= 4096; ++k) {
        double tie = k / 128.0 + 1048576.0 * (k % 7);
        ASSERT_EQ(fast_field(tie), printf_field(tie)) << tie;
    }
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double v;
        if (i % 2 == 0) {
            double scale = std::ldexp(1.0, static_cast<int>((state >> 58) % 40) - 5);
            v = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * scale;
        } else {
            uint64_t bits = state;
            std::memcpy(&v, &bits, sizeof v);
        }
        ASSERT_EQ(fast_field(v), printf_field(v)) << v;
    }
}

}  // namespace
