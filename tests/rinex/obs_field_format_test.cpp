/*
 * Compares two formatters with snprintf, byte for byte. Paired helpers turn the same input into a
 * string, one through the library and one through format_obs_field or format_epoch_time, and the
 * tests expect equal strings. The inputs mix chosen values, rounding ties, powers of two and ten,
 * and seeded pseudo-random numbers. The fast formatters return a length from which the helpers
 * build the string, so a wrong length fails just as a wrong character does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "rinex/rinex_obs_format.h"

using namespace skytrawl;

namespace {

// The width of 14 is a minimum, not a limit: 10000000000.000 comes out with 15 characters, and the
// fast formatter has to widen the same way.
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
        0.0,
        -0.0,
        0.0005,
        -0.0005,
        0.0015,
        0.0025,
        1.0625,
        2.5e-4,
        0.0004999999999999999,
        42.0,
        -2627.518,
        9999999999.999,
        -999999999.999,
        99999999999.9995,
        1e15,
        -1e15,
        123456789.0625,
        20000000.0001,
        1e300,
        -1e300,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        5e-324,
        HUGE_VAL,
        -HUGE_VAL,
        std::nan(""),
        -std::nan(""),
    };
    for (double v : chosen) EXPECT_EQ(fast_field(v), printf_field(v)) << v;

    // Exact ties at the third decimal (k/16 and k/128), and random magnitudes and bits.
    for (int k = -4096; k <= 4096; ++k) {
        // k = 8 gives 0.0625 + 1048576 = 1048576.0625, halfway between .062 and .063. Both terms
        // are exact in a double, so the tie is a true one. k % 7 takes the sign of k, so ties fall
        // on both sides of zero.
        double tie = k / 128.0 + 1048576.0 * (k % 7);
        ASSERT_EQ(fast_field(tie), printf_field(tie)) << tie;
    }
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double v;
        if (i % 2 == 0) {
            // The exponent runs from -5 to 34 and the factor in front lies in [-0.5, 0.5), so
            // these values stay within 2^33 in magnitude.
            double scale = std::ldexp(1.0, static_cast<int>((state >> 58) % 40) - 5);
            v = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * scale;
        } else {
            // Raw bits also reach NaNs, infinities and subnormals, which the scaled branch cannot
            // give.
            uint64_t bits = state;
            std::memcpy(&v, &bits, sizeof v);
        }
        ASSERT_EQ(fast_field(v), printf_field(v)) << v;
    }
}

// Where the integer path hands over to the library, where the field overflows its width,
// tiny values that round to (negative) zero, and exact ties on both sides of each.
TEST(ObsFieldFormat, SameBytesAsPrintfAtTheEdgesOfTheExactPath) {
    std::vector<double> edges;
    // Below 2^-1074 ldexp returns 0, so the lowest exponents test both zeros and, through
    // nextafter, the smallest subnormal.
    for (int exponent = -1080; exponent <= 70; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)}) {
            edges.push_back(v);
            edges.push_back(-v);
        }
    }
    // Around a power of ten the rounding can carry into a new digit: 1e10 - 0.0005 lies by the
    // step from 14 to 15 characters. For the largest decades the small offsets vanish in the
    // double's spacing.
    for (double decade = 1.0; decade < 1e20; decade *= 10) {
        for (double v : {decade, decade - 0.0005, decade - 0.0015, decade + 0.0625}) {
            edges.push_back(v);
            edges.push_back(std::nextafter(v, 0.0));
            edges.push_back(-v);
        }
    }
    for (double v : {0.0005, 0.00049999999999999999, 0.0004, 0.0006, 0.0625, 0.1875, 0.0078125}) {
        edges.push_back(v);
        edges.push_back(-v);
    }
    for (double v : edges) ASSERT_EQ(fast_field(v), printf_field(v)) << v;

    // Every value with a short binary fraction near the ranges a receiver gives: exact
    // ties whenever the fraction ends in 1/16 steps below a thousandth.
    for (double base : {0.0, 2.0e7, -2.0e7, 1.1e8, 4294967296.0, 9999999999.0, 8.9e15}) {
        for (int k = -2048; k <= 2048; ++k) {
            // k = -1 on base 0 is -0.00048828125, which prints as -0.000: the sign must survive
            // rounding to zero.
            const double v = base + k / 2048.0;
            ASSERT_EQ(fast_field(v), printf_field(v)) << v;
        }
    }
}

std::string printf_epoch_time(const CalendarTime& time, uint32_t flag, uint32_t count) {
    char text[kEpochTimeCapacity];
    int n = std::snprintf(text, sizeof text, " %2u %2u %2u %2u %2u%11.7f  %1u%3u",
                          static_cast<unsigned>(time.year % 100), static_cast<unsigned>(time.month),
                          static_cast<unsigned>(time.day), static_cast<unsigned>(time.hour),
                          static_cast<unsigned>(time.minute), time.seconds, flag, count);
    // snprintf returns the length the full text would have had, so it is clamped to what the
    // buffer really holds.
    return std::string(text, std::min(static_cast<size_t>(n), sizeof text - 1));
}

std::string fast_epoch_time(const CalendarTime& time, uint32_t flag, uint32_t count) {
    char text[kEpochTimeCapacity];
    return std::string(text, format_epoch_time(text, time, flag, count));
}

TEST(EpochTimeFormat, SameBytesAsPrintf) {
    const CalendarTime usual{2013, 3, 5, 14, 7, 64, 12.5};
    // The one literal expectation: it pins the layout itself, which the comparisons with
    // printf_epoch_time take for granted.
    EXPECT_EQ(fast_epoch_time(usual, 0, 7), " 13  3  5 14  7 12.5000000  0  7");

    std::vector<CalendarTime> times = {
        usual,
        {2000, 12, 31, 23, 59, 366, 59.9999999},
        {1999, 1, 1, 0, 0, 1, 0.0},
        {2106, 2, 7, 6, 28, 38, 15.0000001},
        {2013, 3, 5, 14, 7, 64, -0.0},
        {2013, 3, 5, 14, 7, 64, -1.5},
        {2013, 3, 5, 14, 7, 64, 99.99999996},
        {2013, 3, 5, 14, 7, 64, 100.0},
        {2013, 3, 5, 14, 7, 64, 1e30},
        {2013, 3, 5, 14, 7, 64, HUGE_VAL},
        {2013, 3, 5, 14, 7, 64, std::nan("")},
        {-2013, 3, 5, 14, 7, 64, 1.0},
        {2013, 100, 5, 14, 7, 64, 1.0},
        {2013, 3, -5, 14, 7, 64, 1.0},
        {2013, 3, 5, 123456, 7, 64, 1.0},
        {2013, 3, 5, 14, 2147483647, 64, 1.0},
    };
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        // Whole seconds and a fraction in steps of 100 ns, as the calendar conversion
        // gives, and every so often an arbitrary double.
        double seconds = static_cast<double>(random() % 60) + static_cast<double>(random() % 10000000) / 1e7;
        // 53 random bits scaled by 2^-46 give seconds in [0, 128), across the step from two digits
        // to three.
        if (i % 8 == 0) seconds = std::ldexp(static_cast<double>(random() >> 11), -46);
        if (i % 97 == 0)
            seconds = std::ldexp(static_cast<double>(random() >> 11), -53 + static_cast<int>(random() % 20));
        times.push_back({1980 + static_cast<int32_t>(random() % 127), 1 + static_cast<int32_t>(random() % 12),
                         1 + static_cast<int32_t>(random() % 31), static_cast<int32_t>(random() % 24),
                         static_cast<int32_t>(random() % 60), 1, seconds});
    }
    const uint32_t counts[] = {0, 1, 9, 10, 12, 99, 100, 101, 110, 999};
    for (size_t i = 0; i < times.size(); ++i) {
        const uint32_t count = counts[i % (sizeof counts / sizeof counts[0])];
        ASSERT_EQ(fast_epoch_time(times[i], 0, count), printf_epoch_time(times[i], 0, count))
            << "seconds " << times[i].seconds << ", count " << count;
    }
    // Flags above 9 and counts above 999 outgrow their columns and must push the text wider, not
    // be cut.
    for (uint32_t flag : {0u, 1u, 9u, 10u, 4294967295u}) {
        for (uint32_t count : {0u, 5u, 1000u, 4294967295u}) {
            ASSERT_EQ(fast_epoch_time(usual, flag, count), printf_epoch_time(usual, flag, count))
                << "flag " << flag << ", count " << count;
        }
    }
}

}  // namespace
