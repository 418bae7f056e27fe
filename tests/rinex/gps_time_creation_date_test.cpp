#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "epoch/run_clock.h"
#include "rinex/creation_time.h"

using namespace skytrawl;

namespace {

std::string creation_date(int64_t seconds) {
    char text[21];
    format_creation_date(seconds, text, sizeof text);
    return text;
}

TEST(CreationDate, FormatsDayMonthYearHourMinute) {
    EXPECT_EQ(creation_date(1362492420), "5-MAR-13 14:07");  // day not padded
    EXPECT_EQ(creation_date(1798254540), "26-DEC-26 03:09");
    EXPECT_EQ(creation_date(946684799), "31-DEC-99 23:59");  // seconds are dropped
    EXPECT_EQ(creation_date(946684800), "1-JAN-00 00:00");
    EXPECT_EQ(creation_date(0), "1-JAN-70 00:00");
    EXPECT_EQ(creation_date(-1), "31-DEC-69 23:59");
}

// SKYTRAWL_NOW accepts any 64-bit count: the extremes must format without overflow.
TEST(CreationDate, ExtremeFixedClocksFormat) {
    EXPECT_FALSE(creation_date(INT64_MIN).empty());
    EXPECT_FALSE(creation_date(INT64_MAX).empty());
}

TEST(CreationDate, FixedClockFromTheEnvironment) {
    ASSERT_EQ(setenv(kRunClockVariable, "1362492420", 1), 0);
    EXPECT_EQ(run_clock_now(), 1362492420);
    ASSERT_EQ(setenv(kRunClockVariable, "-86400", 1), 0);
    EXPECT_EQ(run_clock_now(), -86400);
    for (const char* unusable : {"", "12x", " 12", "99999999999999999999999"}) {
        ASSERT_EQ(setenv(kRunClockVariable, unusable, 1), 0);
        int64_t before = static_cast<int64_t>(std::time(nullptr));
        int64_t now = run_clock_now();
        EXPECT_GE(now, before) << "'" << unusable << "' falls back to the real clock";
        EXPECT_LE(now, before + 5);
    }
    unsetenv(kRunClockVariable);
    EXPECT_NEAR(static_cast<double>(run_clock_now()), static_cast<double>(std::time(nullptr)), 5);
}

}  // namespace
