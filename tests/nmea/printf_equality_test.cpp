// The builders assemble their bodies without printf; here every body is held against what
// the sentence's printf format prints for the same values, over each field's whole range
// where it is small and over many random records where it is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "nmea/geodetic_values.h"
#include "nmea/standard_sentences.h"

using namespace skytrawl;

namespace {

using Builder = uint32_t (*)(const GeodeticNavigationRecord*, char*, uint32_t*);

// Takes the body by the length the builder reports, not up to the terminator, so a wrong length
// makes the comparison fail too.
std::string built(Builder build, const GeodeticNavigationRecord& r) {
    char text[1017];
    uint32_t capacity = sizeof text;
    EXPECT_EQ(build(&r, text, &capacity), 0u);
    return std::string(text, capacity);
}

// The arguments go to snprintf as C varargs, so each must match its conversion in the format; a
// mismatch is undefined behaviour.
template <class... Args>
std::string printed(const char* format, Args... args) {
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The GGA, RMC, GLL and GSA bodies as their printf formats give them.
void expect_printf_bodies(const GeodeticNavigationRecord& r) {
    // Indicators, coordinates and unit conversions come from the library's own helpers, so what is
    // compared here is how they are laid out and printed. Their values are held against literal
    // texts in geodetic_sentences_test.cpp.
    const FixIndicators fix = fix_indicators(r.nav_type);
    const int hour = r.utc_hour, minute = r.utc_minute;
    const double seconds = r.utc_second * 0.001;
    const Coordinate lat6 = latitude_of(r.latitude, 6), lon6 = longitude_of(r.longitude, 6);
    const Coordinate lat4 = latitude_of(r.latitude, 4), lon4 = longitude_of(r.longitude, 4);
    // Subtracts as unsigned because the random altitudes can differ by more than an int32_t holds,
    // and signed overflow would be undefined.
    const int32_t separation = static_cast<int32_t>(static_cast<uint32_t>(r.altitude_ellipsoid) -
                                                    static_cast<uint32_t>(r.altitude_msl));
    std::string list;
    int fields = 0;
    // Bit n - 1 stands for satellite n, and the scan stops at twelve. A list of 0x5 gives "01,03,"
    // here, and the loop below adds ten commas.
    for (int n = 1; n <= 32 && fields < 12; ++n) {
        if ((r.satellite_id_list >> (n - 1)) & 1u) {
            list += printed("%02d,", n);
            ++fields;
        }
    }
    for (; fields < 12; ++fields) list += ",";
    // %02d is a minimum width: a day of 255 prints all three digits, and the builders must do the
    // same. The year is reduced first, so 65535 prints as 35.
    const int day = r.utc_day, month = r.utc_month, year = r.utc_year % 100;
    if (fix.has_fix) {
        EXPECT_EQ(built(build_gga, r),
                  printed("GPGGA,%02d%02d%06.3f,%02d%s,%c,%03d%s,%c,%u,%02d,%.1f,%.1f,M,%.1f,M,,", hour,
                          minute, seconds, lat6.whole_degrees, lat6.minutes, lat6.hemisphere,
                          lon6.whole_degrees, lon6.minutes, lon6.hemisphere, fix.gga_quality,
                          int{r.svs_in_fix}, hdop_value(r.hdop), r.altitude_msl * 0.01, separation * 0.01));
        EXPECT_EQ(
            built(build_rmc, r),
            printed("GPRMC,%02d%02d%06.3f,%c,%02d%s,%c,%03d%s,%c,%.1f,%.1f,%02d%02d%02d,,,%c", hour, minute,
                    seconds, fix.status_letter, lat6.whole_degrees, lat6.minutes, lat6.hemisphere,
                    lon6.whole_degrees, lon6.minutes, lon6.hemisphere, speed_knots(r.speed_over_ground),
                    course_degrees(r.course_over_ground), day, month, year, fix.mode_letter));
        EXPECT_EQ(built(build_gsa, r), printed("GPGSA,A,%1u,%s%.1f,%.1f,%.1f", fix.gsa_mode, list.c_str(),
                                               0.0, hdop_value(r.hdop), 0.0));
    } else {
        EXPECT_EQ(built(build_gga, r), printed("GPGGA,%02d%02d%06.3f,,,,,0,,,,,,,,", hour, minute, seconds));
        EXPECT_EQ(built(build_rmc, r), printed("GPRMC,%02d%02d%06.3f,V,,,,,,,%02d%02d%02d,,,N", hour, minute,
                                               seconds, day, month, year));
        EXPECT_EQ(built(build_gsa, r), printed("GPGSA,A,%1u,%s,,", fix.gsa_mode, list.c_str()));
    }
    // GLL stands outside the branches because it prints the position with or without a fix; only
    // its two letters change.
    EXPECT_EQ(built(build_gll, r),
              printed("GPGLL,%02d%s,%c,%03d%s,%c,%02d%02d%06.3f,%c,%c", lat4.whole_degrees, lat4.minutes,
                      lat4.hemisphere, lon4.whole_degrees, lon4.minutes, lon4.hemisphere, hour, minute,
                      seconds, fix.status_letter, fix.mode_letter));
}

}  // namespace

TEST(PrintfEquality, TimeOfDayOverEveryMillisecondCount) {
    GeodeticNavigationRecord r{};
    // Hour 7 needs a leading zero and 255 overfills its two digits; the minutes become 248 and 0,
    // which test the same two cases.
    for (uint8_t hour : {7, 255}) {
        r.utc_hour = hour;
        r.utc_minute = static_cast<uint8_t>(255 - hour);
        // The counter is wider than the field: a uint16_t would wrap at 0xFFFF and the loop would
        // never end.
        for (uint32_t ms = 0; ms <= 0xFFFF; ++ms) {
            r.utc_second = static_cast<uint16_t>(ms);
            // GLL's sixth field is the time of day.
            const std::string gll = built(build_gll, r);
            size_t start = 0;
            // Each step moves just past the next comma, so five steps reach the start of the time.
            for (int comma = 0; comma < 5; ++comma) start = gll.find(',', start) + 1;
            ASSERT_EQ(gll.substr(start, gll.find(',', start) - start),
                      printed("%02d%02d%06.3f", int{r.utc_hour}, int{r.utc_minute}, ms * 0.001))
                << ms;
        }
    }
}

TEST(PrintfEquality, VtgOverEverySpeedAndCourse) {
    GeodeticNavigationRecord r{};
    r.nav_type = 4;
    // Speed and course share one counter, which covers both ranges in 65536 records instead of
    // every pair.
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        r.speed_over_ground = static_cast<uint16_t>(v);
        r.course_over_ground = static_cast<uint16_t>(v);
        ASSERT_EQ(built(build_vtg, r), printed("GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,%c", course_degrees(v),
                                               speed_knots(v), speed_kilometres_per_hour(v), 'A'))
            << v;
    }
}

TEST(PrintfEquality, EveryHdopAndRandomRecords) {
    GeodeticNavigationRecord r{};
    r.nav_type = 4;
    for (uint32_t hdop = 0; hdop <= 255; ++hdop) {
        r.hdop = static_cast<uint8_t>(hdop);
        r.svs_in_fix = static_cast<uint8_t>(hdop);
        expect_printf_bodies(r);
    }
    // The fixed seed and the plain modulo below give the same records on each run and with any
    // standard library, which the standard distributions do not promise.
    std::mt19937 random(20261222);
    // Adds 1 in 64 bits, as a limit of 0xFFFFFFFF would otherwise wrap to a modulus of 0.
    auto any = [&random](uint32_t most) { return static_cast<uint32_t>(random() % (uint64_t{most} + 1)); };
    // The helper's checks are not fatal, so the loop itself stops after the first record that
    // fails.
    for (int i = 0; i < 10000 && !::testing::Test::HasFailure(); ++i) {
        r.nav_type = static_cast<uint16_t>(any(0xFFFF));
        r.utc_year = static_cast<uint16_t>(any(0xFFFF));
        r.utc_month = static_cast<uint8_t>(any(255));
        r.utc_day = static_cast<uint8_t>(any(255));
        r.utc_hour = static_cast<uint8_t>(any(255));
        r.utc_minute = static_cast<uint8_t>(any(255));
        r.utc_second = static_cast<uint16_t>(any(0xFFFF));
        r.satellite_id_list = static_cast<uint32_t>(random());
        // Any 32-bit value is allowed, so degrees can reach 214, beyond the two digits of a
        // latitude.
        r.latitude = static_cast<int32_t>(random());
        r.longitude = static_cast<int32_t>(random());
        // Small altitudes as well as the whole range, for the signs and the ties of %.1f.
        const bool small = i % 2 == 0;
        // The small range is -10.00 to 10.00 m. It reaches values such as -4, which prints as
        // -0.0.
        r.altitude_ellipsoid =
            small ? static_cast<int32_t>(any(2000)) - 1000 : static_cast<int32_t>(random());
        r.altitude_msl = small ? static_cast<int32_t>(any(2000)) - 1000 : static_cast<int32_t>(random());
        r.speed_over_ground = static_cast<uint16_t>(any(0xFFFF));
        r.course_over_ground = static_cast<uint16_t>(any(0xFFFF));
        r.svs_in_fix = static_cast<uint8_t>(any(255));
        r.hdop = static_cast<uint8_t>(any(255));
        expect_printf_bodies(r);
    }
}

TEST(PrintfEquality, GsvOverEveryByteOfTheSatelliteFields) {
    for (uint32_t v = 1; v <= 255; ++v) {
        TrackerDataRecord record{};
        record.channel_count = 1;
        const uint8_t byte = static_cast<uint8_t>(v);
        // The samples v, 0, v and 1 test that zeros are left out of the mean: the sum 2v + 1 is
        // divided by 3, not by 4 or by the whole array.
        record.channels[0] = TrackerChannel{byte, byte, byte, 0, {byte, 0, byte, 1}};
        char body[128];
        uint32_t capacity = sizeof body;
        SentenceSequence sequence = 1;
        ASSERT_EQ(build_gsv(&record, body, &capacity, &sequence), 0u);
        // The casts drop the fraction. For v = 41 the elevation is 20.5 and prints 20, the azimuth
        // 61.5 prints 61, and the strength 83 / 3 prints 27.
        const short elevation = static_cast<short>(byte * 0.5f);
        const short azimuth = static_cast<short>(byte * 1.5f);
        const short strength = static_cast<short>(static_cast<float>(2 * v + 1) / 3.0f);
        // From 120 up the numbers move down by 87, so 120 prints as 33.
        const int number = v >= 120 ? static_cast<int>(v) - 87 : static_cast<int>(v);
        EXPECT_EQ(std::string(body, capacity),
                  printed("GPGSV,%u,%u,%02u", 1u, 1u, 1u) +
                      printed(",%02d,%02hd,%03hd,%02hd", number, elevation, azimuth, strength))
            << v;
    }
}
