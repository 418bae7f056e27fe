/*
 * Compares the project's number-to-text routines with snprintf, character for character. Small
 * wrappers turn each routine's output into a string, and a shared check runs one double through
 * the fixed, scientific and width-padded forms at many precisions. The tests differ in the doubles
 * they feed to that check: special values, random bits, all binary exponents and decimal ties. The
 * last test covers 32-bit integers. The random generators have fixed seeds, so a failing value
 * comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/number_text.h"

using namespace skytrawl;

namespace {

// The value put_fixed returns bounds the text, so buf needs no terminating null.
std::string fast_fixed(double v, int precision) {
    char buf[kNumberTextMax];
    return std::string(buf, put_fixed(buf, v, precision));
}
std::string fast_scientific(double v, int precision) {
    char buf[kNumberTextMax];
    return std::string(buf, put_scientific(buf, v, precision));
}
std::string fast_fixed_width(double v, int width, int precision) {
    char buf[kNumberTextMax];
    return std::string(buf, put_fixed(buf, v, width, precision));
}
std::string printed(const char* format, int precision, double v) {
    // The longest text comes from the largest double at precision 12: 309 digits, a point and 12
    // decimals, 322 characters before any sign, so 512 is enough.
    char buf[512];
    std::snprintf(buf, sizeof buf, format, precision, v);
    return buf;
}
std::string printed_width(int width, int precision, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%*.*f", width, precision, v);
    return buf;
}

// A failed ASSERT leaves only this function, so the calling test goes on with its next value.
void expect_same_as_printf(double v) {
    for (int precision : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) {
        ASSERT_EQ(fast_fixed(v, precision), printed("%.*f", precision, v)) << v << " precision " << precision;
        ASSERT_EQ(fast_scientific(v, precision), printed("%.*e", precision, v))
            << v << " precision " << precision;
    }
    // The widths the RINEX fields use, and one no number fills.
    for (int width : {11, 14, 40})
        for (int precision : {3, 7})
            ASSERT_EQ(fast_fixed_width(v, width, precision), printed_width(width, precision, v))
                << v << " width " << width << " precision " << precision;
}

}  // namespace

TEST(NumberText, TiesAndSpecialValuesMatchPrintf) {
    // Exact ties go to the even digit: 2.5 prints as 2 with no decimals, and 0.125 as 0.12 but
    // 0.375 as 0.38 with two. 2.675 is no tie, since its double lies just below, and gives 2.67.
    // Negative zero, and -0.0005 rounded to no decimals, keep their sign as -0.
    for (double v : {0.0,
                     -0.0,
                     0.5,
                     1.5,
                     2.5,
                     -2.5,
                     0.125,
                     0.375,
                     1e-300,
                     5e-324,
                     1e300,
                     12e6,
                     99.995,
                     0.045,
                     1.0 / 3,
                     123456789.0125,
                     -0.0005,
                     9.9999999999999995e-1,
                     2.675,
                     std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(),
                     std::nan(""),
                     -std::nan("")})
        expect_same_as_printf(v);
}

TEST(NumberText, RandomDoublesMatchPrintf) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Very large and very small values are replaced by a 53-bit integer times 2^-40, which is
        // below 8192. Infinities are replaced too, but a NaN fails both comparisons and is tested
        // as it is.
        if (std::fabs(v) > 1e30 || std::fabs(v) < 1e-30) v = std::ldexp(static_cast<double>(bits >> 11), -40);
        expect_same_as_printf(v);
        // Values with few significant bits land on exact ties.
        expect_same_as_printf(static_cast<double>(static_cast<int32_t>(bits)) / 1024.0);
        // Short decimals, whose shortest strings end on the digit being rounded.
        static const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
        // Up to twelve digits with the point moved left by 0 to 12 places; for example 2675 / 1000
        // gives the double nearest to 2.675.
        expect_same_as_printf(static_cast<double>(bits % 1000000000000ull) / powers[(bits >> 40) % 13]);
        // Measurements as receivers send them: pseudoranges, times, Doppler.
        expect_same_as_printf(2e7 + std::ldexp(static_cast<double>(bits >> 20), -24));
    }
}

TEST(NumberText, EveryBinaryExponentMatchesPrintf) {
    std::mt19937_64 random(7);
    // The ends are the limits of a double: 1 * 2^-1074 is the smallest positive value, and a full
    // 53-bit mantissa times 2^971 is the largest finite one, so ldexp neither overflows nor
    // rounds.
    for (int exponent = -1074; exponent <= 971; ++exponent) {
        for (int i = 0; i < 4; ++i) {
            uint64_t bits = random();
            // Mantissas of every length: the short ones are exact ties at some precision.
            int mantissa_bits = 1 + static_cast<int>(bits % 53);
            // The shifts keep the top mantissa_bits bits, and the final 1 makes the mantissa odd,
            // so it is never zero and has no trailing zero bits.
            double v = std::ldexp(static_cast<double>((bits >> 11) >> (53 - mantissa_bits) | 1), exponent);
            // Bit 10 is the highest one that the shift by 11 drops, so the sign is not also a
            // mantissa bit.
            if (bits & (1ull << 10)) v = -v;
            expect_same_as_printf(v);
        }
    }
}

TEST(NumberText, TiesAtTheDumpPrecisions) {
    // Integers and binary fractions with a 5 just after the last printed digit.
    std::mt19937_64 random(11);
    for (int i = 0; i < 2500; ++i) {
        uint64_t bits = random();
        // For example 123456789015 in scientific form with 10 decimals lies midway between
        // 1.2345678901e+11 and 1.2345678902e+11, and the even digit 2 wins. The value stays below
        // 2^40, so the double holds it exactly.
        uint64_t digits = (bits % 100000000000ull) * 10 + 5;  // 12 significant digits
        for (int shift : {0, 1, 3, 7, 10, 20})
            expect_same_as_printf(std::ldexp(static_cast<double>(digits), -shift));
        // Adds 0 to 15 sixteenths. An odd count has four decimals ending in 5, a tie at three
        // decimals: 0.0625 becomes 0.062.
        expect_same_as_printf(static_cast<double>(bits % 100000) + 0.0625 * static_cast<double>(bits >> 60));
    }
}

TEST(NumberText, DecimalsOf32BitValuesMatchPrintf) {
    char buf[kNumberTextMax];
    // The magnitude of this value does not fit in int32_t, so negating it in that type would
    // overflow.
    EXPECT_EQ(std::string(buf, put_decimal(buf, int32_t{-2147483647 - 1})), "-2147483648");
    EXPECT_EQ(std::string(buf, put_decimal(buf, uint32_t{4294967295u})), "4294967295");
    std::mt19937_64 random(5);
    std::vector<uint32_t> values = {0, 9, 10, 99, 100, 999999999, 1000000000, 4294967295u};
    // The random shift spreads the values over short and long numbers; without it nearly all would
    // have nine or ten digits.
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<uint32_t>(random() >> (random() % 64)));
    for (uint32_t v : values) {
        // Width 0 and 1 never pad, 12 always does because a 32-bit value has at most ten digits,
        // and a number longer than the width must come out whole.
        for (unsigned width : {0u, 1u, 2u, 3u, 9u, 12u}) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%0*u", static_cast<int>(width), v);
            ASSERT_EQ(std::string(buf, put_zero_padded(buf, v, width)), expected) << v << " width " << width;
            std::snprintf(expected, sizeof expected, "%*u", static_cast<int>(width), v);
            ASSERT_EQ(std::string(buf, put_space_padded(buf, v, width)), expected) << v << " width " << width;
        }
        char expected[32];
        // Values above 2147483647 turn negative in the cast, so 4294967295 is checked as -1.
        std::snprintf(expected, sizeof expected, "%d", static_cast<int32_t>(v));
        ASSERT_EQ(std::string(buf, put_decimal(buf, static_cast<int32_t>(v))), expected);
    }
}
