/*
 * Checks the conversion of GPS week and seconds to a calendar date, and the breakdown of Unix
 * seconds into date and time. The first is held to a table of instants chosen at rounding, sign,
 * rollover and range limits, and then to non-finite or huge input. The second is compared with the
 * C library over 200000 values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>

#include "epoch/gps_time.h"

using namespace skytrawl;

namespace {

struct Case {
    const char* what;
    int32_t week;
    double seconds_of_week;
    CalendarTime expected;
};

TEST(GpsTimeToCalendar, KnownInstants) {
    // Week 1721 starts on 2012-12-30, so 345600 s, four days, gives 2013-01-03. Seconds are
    // rounded at seven decimals: 59.99999996 becomes 60 and carries, 59.99999994 stays 59.9999999.
    // Week 6580 is Unix second 4295548800, which less 2^32 leaves 581504, or 1970-01-07 17:31:44.
    const Case cases[] = {
        {"GPS epoch", 0, 0.0, {1980, 1, 6, 0, 0, 6, 0.0}},
        {"week 1721 Thursday, no leap seconds", 1721, 345600.0, {2013, 1, 3, 0, 0, 3, 0.0}},
        {"rounds up to the next day", 1721, 86399.99999996, {2012, 12, 31, 0, 0, 366, 0.0}},
        {"just below the rounding step stays", 1721, 86399.99999994, {2012, 12, 30, 23, 59, 365, 59.9999999}},
        {"negative fraction keeps its sign", 1721, -0.25, {2012, 12, 30, 0, 0, 365, -0.25}},
        {"negative whole seconds step back", 1721, -1.5, {2012, 12, 29, 23, 59, 364, 59.0 - 0.5}},
        {"rolls the minute", 1721, 59.99999996, {2012, 12, 30, 0, 1, 365, 0.0}},
        {"a week's end rolls into the next week", 1721, 604800.0, {2013, 1, 6, 0, 0, 6, 0.0}},
        {"fraction of a second", 1721, 3723.5, {2012, 12, 30, 1, 2, 365, 3.5}},
        {"leap day", 1677, 259200.0, {2012, 2, 29, 0, 0, 60, 0.0}},
        {"2038 passes the signed 32-bit limit", 3000, 0.0, {2037, 7, 5, 0, 0, 186, 0.0}},
        {"the unsigned count ends in 2106", 6579, 0.0, {2106, 2, 7, 0, 0, 38, 0.0}},
        {"beyond 2106 wraps to 1970", 6580, 0.0, {1970, 1, 7, 17, 31, 7, 44.0}},
    };
    for (const Case& c : cases) {
        CalendarTime t{};
        EXPECT_EQ(gps_time_to_calendar(c.week, c.seconds_of_week, &t), 1) << c.what;
        EXPECT_EQ(t.year, c.expected.year) << c.what;
        EXPECT_EQ(t.month, c.expected.month) << c.what;
        EXPECT_EQ(t.day, c.expected.day) << c.what;
        EXPECT_EQ(t.hour, c.expected.hour) << c.what;
        EXPECT_EQ(t.minute, c.expected.minute) << c.what;
        EXPECT_EQ(t.day_of_year, c.expected.day_of_year) << c.what;
        EXPECT_NEAR(t.seconds, c.expected.seconds, 1e-9) << c.what;
        // The tolerance would let 59.9999999999 pass for 59.9999999999 plus a hair, yet such a
        // value prints as 60.0000000; comparing the text catches a missed carry or a negative
        // zero.
        char printed[32];
        char expected[32];
        std::snprintf(printed, sizeof printed, "%11.7f", t.seconds);
        std::snprintf(expected, sizeof expected, "%11.7f", c.expected.seconds);
        EXPECT_STREQ(printed, expected) << c.what;
    }
}

TEST(GpsTimeToCalendar, NonFiniteSecondsDoNotTrap) {
    CalendarTime t{};
    // Converting a NaN, an infinity or an out-of-range double to an integer is undefined in C++,
    // so these inputs need handling before any cast. The call still returns 1, and a NaN shows up
    // in the seconds.
    EXPECT_EQ(gps_time_to_calendar(1721, std::nan(""), &t), 1);
    EXPECT_TRUE(std::isnan(t.seconds));
    EXPECT_EQ(gps_time_to_calendar(1721, HUGE_VAL, &t), 1);
    EXPECT_EQ(gps_time_to_calendar(1721, 1e300, &t), 1);
    // This week times 604800 is about 1.3e15, far beyond 32 bits.
    EXPECT_EQ(gps_time_to_calendar(INT32_MAX, 0.0, &t), 1);
}

// The breakdown must agree with the C library's gmtime over the whole unsigned range.
TEST(CalendarFromUnixSeconds, AgreesWithGmtime) {
    // A fixed seed repeats the same sequence on each run; the upper 32 bits of the state cover the
    // unsigned range.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        int64_t seconds = static_cast<int64_t>(state >> 32);
        // Starts 500 days before 1970 and steps one second short of a day, so negative counts and
        // shifting times of day are covered too.
        if (i < 1000) seconds = static_cast<int64_t>(i) * 86399 - 43200000;  // around 1970
        std::time_t value = static_cast<std::time_t>(seconds);
        std::tm expected{};
        ASSERT_NE(gmtime_r(&value, &expected), nullptr);
        CalendarTime t{};
        calendar_from_unix_seconds(seconds, &t);
        // tm_year counts from 1900, and tm_mon and tm_yday from 0, while CalendarTime counts
        // months and days of the year from 1.
        ASSERT_EQ(t.year, expected.tm_year + 1900) << seconds;
        ASSERT_EQ(t.month, expected.tm_mon + 1) << seconds;
        ASSERT_EQ(t.day, expected.tm_mday) << seconds;
        ASSERT_EQ(t.hour, expected.tm_hour) << seconds;
        ASSERT_EQ(t.minute, expected.tm_min) << seconds;
        ASSERT_EQ(t.day_of_year, expected.tm_yday + 1) << seconds;
        ASSERT_EQ(t.seconds, expected.tm_sec) << seconds;
    }
}

}  // namespace
