// Full GPS weeks for 10-bit counts and the leap seconds of a GPS time.
#include <gtest/gtest.h>

#include <array>

#include "epoch/week_resolution.h"

using namespace skytrawl;

namespace {

int64_t day(int32_t y, int32_t m, int32_t d) {
    int64_t days = 0;
    EXPECT_TRUE(day_of_date(y, m, d, &days));
    return days;
}

constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

TEST(WeekResolution, DaysAndWeeks) {
    EXPECT_EQ(day(1970, 1, 1), 0);
    EXPECT_EQ(day(1980, 1, 6), 3657);
    EXPECT_EQ(gps_week_of_day(day(1980, 1, 6)), 0);
    EXPECT_EQ(gps_week_of_day(day(1999, 8, 21)), 1023);
    EXPECT_EQ(gps_week_of_day(day(1999, 8, 22)), 1024);
    EXPECT_EQ(gps_week_of_day(day(2005, 6, 9)), 1326);
    EXPECT_EQ(gps_week_of_day(day(2019, 4, 7)), 2048);
    int64_t unused;
    for (auto [y, m, d] : {std::array{2023, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {2024, 0, 1}, {0, 1, 1}})
        EXPECT_FALSE(day_of_date(y, m, d, &unused)) << y << "-" << m << "-" << d;
    EXPECT_TRUE(day_of_date(2024, 2, 29, &unused));
}

// The nearest week to a full one or to --date, else the latest not after today.
TEST(WeekResolution, TenBitCounts) {
    const int64_t today = day(2026, 12, 24) * kSecondsPerDay;  // week 2450
    WeekResolution by_today = week_resolution_start(kNoDay, today);
    EXPECT_EQ(resolve_week(&by_today, 302), 2350);  // 2350 = 302 + 2048
    EXPECT_TRUE(by_today.inferred);
    EXPECT_EQ(resolve_week(&by_today, 2450 % 1024), 2450);
    EXPECT_EQ(resolve_week(&by_today, 2451 % 1024), 1427);  // one week ahead is not yet

    WeekResolution by_date = week_resolution_start(day(2005, 6, 9), today);
    EXPECT_EQ(resolve_week(&by_date, 302), 1326);
    EXPECT_EQ(resolve_week(&by_date, 302 + 400), 1726);  // within half a cycle either way
    EXPECT_EQ(resolve_week(&by_date, 302 - 400 + 1024), 926);

    WeekResolution full = week_resolution_start(kNoDay, today);
    take_full_week(&full, 2047);
    EXPECT_EQ(resolve_week(&full, 0), 2048);  // across the rollover
    EXPECT_EQ(resolve_week(&full, 2047 % 1024), 2047);
    EXPECT_FALSE(full.inferred);
}

TEST(LeapSeconds, TableSince1980) {
    const struct {
        int32_t week;
        double seconds;
        int32_t leap;
    } cases[] = {
        {0, 0, 0},
        {1326, 398102.28, 13},  // June 2005
        {1355, 604799, 13},
        {1356, 13.5, 13},  // 2005-12-31 23:59:60.5 UTC, the leap second itself
        {1356, 14.0, 14},  // 2006-01-01 00:00:00 UTC
        {1930, 17.5, 17},
        {1930, 18.0, 18},  // 2017-01-01 00:00:00 UTC
        {2050, 267451.999, 18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leap_seconds_at(c.week, c.seconds), c.leap) << c.week << " " << c.seconds;
}
