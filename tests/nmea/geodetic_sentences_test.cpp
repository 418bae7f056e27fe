/*
 * Checks the GGA, RMC, GLL, GSA and VTG texts made from one set of geodetic values, by two routes.
 * Some tests encode the values as a MID 41 payload and run it through the message handler, which
 * shows the sentence order, the framing and the checksums. The others copy the values into a
 * record and call a single builder, then split the unframed body at its commas and look at fields
 * by index. Field 0 is the sentence name, so index 1 is the first value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/records_navigation.h"
#include "nmea/standard_sentences.h"
#include "nmea_fixtures.h"

using namespace skytrawl;

namespace {

using Builder = uint32_t (*)(const GeodeticNavigationRecord*, char*, uint32_t*);

// Fills the record directly, without encoding or decoding a payload. Members not copied here stay
// zero because of the {} initialiser.
GeodeticNavigationRecord record_of(const Geodetic& g) {
    GeodeticNavigationRecord r{};
    r.nav_type = g.nav_type;
    r.utc_year = g.utc_year;
    r.utc_month = g.utc_month;
    r.utc_day = g.utc_day;
    r.utc_hour = g.utc_hour;
    r.utc_minute = g.utc_minute;
    r.utc_second = g.utc_second;
    r.satellite_id_list = g.satellite_id_list;
    r.latitude = g.latitude;
    r.longitude = g.longitude;
    r.altitude_ellipsoid = g.altitude_ellipsoid;
    r.altitude_msl = g.altitude_msl;
    r.speed_over_ground = g.speed_over_ground;
    r.course_over_ground = g.course_over_ground;
    r.svs_in_fix = g.svs_in_fix;
    r.hdop = g.hdop;
    return r;
}

// Capacity goes in as the buffer size and comes back as the body length without the terminator,
// which the strlen check confirms. The body has no "$", checksum or line end.
std::string body(Builder build, const Geodetic& g) {
    const GeodeticNavigationRecord r = record_of(g);
    char text[1017];
    uint32_t capacity = sizeof text;
    EXPECT_EQ(build(&r, text, &capacity), 0u);
    EXPECT_EQ(capacity, std::strlen(text));
    return text;
}

// Starts with one empty field, so n commas give n + 1 fields and a trailing comma yields a last
// empty one. The field counts below rely on empty fields being kept.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string commas(size_t n) {
    return std::string(n, ',');
}

}  // namespace

TEST(GeodeticSentences, FiveSentencesInOrderWithAFix) {
    // The defaults traced: latitude 481173000 is 48.1173 degrees, and 0.1173 * 60 gives 7.038
    // minutes, hence 4807.038000. The separation is (59230 - 54530) * 0.01 = 47.0, and HDOP 7 *
    // 0.2 prints 1.4. In GSA each of the three satellites brings its own comma, so nine more
    // commas complete the twelve fields.
    EXPECT_EQ(nmea_output({mid41_payload(Geodetic{})}),
              framed("GPGGA,140509.250,4807.038000,N,11306.000000,W,1,03,1.4,545.3,M,47.0,M,,") +
                  framed("GPRMC,140509.250,A,4807.038000,N,11306.000000,W,9.4,0.4,221226,,,A") +
                  framed("GPGLL,4807.0380,N,11306.0000,W,140509.250,A,A") +
                  framed("GPGSA,A,3,03,07,19," + commas(9) + "0.0,1.4,0.0") +
                  framed("GPVTG,0.4,T,,M,9.4,N,17.3,K,A"));
}

TEST(GeodeticSentences, FiveSentencesInOrderWithoutAFix) {
    Geodetic g;
    g.nav_type = 0x80;  // differential bit without a fix changes nothing
    const std::string out = nmea_output({mid41_payload(g)});
    // Without a fix GGA and RMC blank their position fields, while GLL and VTG still print the
    // values and only their indicator letters change to V and N.
    EXPECT_EQ(out, framed("GPGGA,140509.250,,,,,0,,,,,,,,") + framed("GPRMC,140509.250,V,,,,,,,221226,,,N") +
                       framed("GPGLL,4807.0380,N,11306.0000,W,140509.250,V,N") +
                       framed("GPGSA,A,1,03,07,19," + commas(9) + ",,") +
                       framed("GPVTG,0.4,T,,M,9.4,N,17.3,K,N"));
    // The no-fix forms keep the field counts of the fix forms.
    EXPECT_EQ(fields(body(build_gga, g)).size(), 15u);
    EXPECT_EQ(fields(body(build_rmc, g)).size(), 13u);
}

// A no-fix message of a real log: svs_in_fix 12 and no bits. Readers that take fields by
// position need the twelve empty satellite fields (once "$GPGSA,A,1,,,*1E").
TEST(GeodeticSentences, GsaOfANoFixMessageWithoutSatellitesKeepsTwelveFields) {
    Geodetic g;
    g.nav_type = 0;
    g.svs_in_fix = 12;
    g.satellite_id_list = 0;
    const std::string out = nmea_output({mid41_payload(g)});
    // The checksum is the same 1E as in the short form, since XOR over twelve more commas cancels
    // out. Only the number of commas tells the two apart.
    EXPECT_NE(out.find("$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r\n"), std::string::npos) << out;
    EXPECT_EQ(fields(body(build_gsa, g)).size(), 18u);
}

TEST(GeodeticSentences, IndicatorsByKindOfFix) {
    struct Case {
        uint16_t nav_type;
        const char* gga_quality;
        const char* status;
        const char* mode;
        const char* gsa_mode;
    };
    // The low three bits choose the kind of fix: 0 is none, 4 and 6 give GSA mode 3, the others
    // mode 2. Bit 0x80 turns quality 1 into 2 and mode A into D, but has no effect on 7. For
    // example 0x0F82 has low bits 2 and bit 0x80 set, so it reads as a differential fix of GSA
    // mode 2.
    const Case cases[] = {
        {0, "0", "V", "N", "1"},    {7, "6", "A", "E", "2"},      {0x87, "6", "A", "E", "2"},
        {4, "1", "A", "A", "3"},    {0x84, "2", "A", "D", "3"},   {6, "1", "A", "A", "3"},
        {0x86, "2", "A", "D", "3"}, {1, "1", "A", "A", "2"},      {0x83, "2", "A", "D", "2"},
        {5, "1", "A", "A", "2"},    {0x0F82, "2", "A", "D", "2"},  // bits above 7 are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nav_type);
        Geodetic g;
        g.nav_type = c.nav_type;
        EXPECT_EQ(fields(body(build_gga, g))[6], c.gga_quality);
        const std::vector<std::string> rmc = fields(body(build_rmc, g));
        EXPECT_EQ(rmc[2], c.status);
        EXPECT_EQ(rmc[12], c.mode);
        const std::vector<std::string> gll = fields(body(build_gll, g));
        EXPECT_EQ(gll[6], c.status);
        EXPECT_EQ(gll[7], c.mode);
        EXPECT_EQ(fields(body(build_gsa, g))[2], c.gsa_mode);
        EXPECT_EQ(fields(body(build_vtg, g))[9], c.mode);
    }
}

TEST(GeodeticSentences, LatitudeAndLongitudeFields) {
    struct Case {
        int32_t latitude, longitude;
        const char* gga;  // latitude, N/S, longitude, E/W as GGA and RMC print them
        const char* gll;
    };
    // The hemisphere follows the sign of the raw value, not of the printed digits: -1 still gives
    // S and W where GLL prints only zeros, and 0 counts as E. GLL cuts the minutes to four
    // decimals instead of rounding, so 59.999993 becomes 59.9999 and never 60.0000.
    const Case cases[] = {
        {-5000000, 0, "0030.000000,S,00000.000000,E", "0030.0000,S,00000.0000,E"},
        {481173000, 115166667, "4807.038000,N,01131.000003,E", "4807.0380,N,01131.0000,E"},
        // The single-precision steps give 59.999993 where exact arithmetic gives 59.999994.
        {109999999, -1799999999, "1059.999993,N,17959.999993,W", "1059.9999,N,17959.9999,W"},
        {-900000000, 1800000000, "9000.000000,S,18000.000000,E", "9000.0000,S,18000.0000,E"},
        {-1, -1, "0000.000006,S,00000.000006,W", "0000.0000,S,00000.0000,W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gga);
        Geodetic g;
        g.latitude = c.latitude;
        g.longitude = c.longitude;
        const std::vector<std::string> gga = fields(body(build_gga, g));
        EXPECT_EQ(gga[2] + "," + gga[3] + "," + gga[4] + "," + gga[5], c.gga);
        const std::vector<std::string> rmc = fields(body(build_rmc, g));
        // RMC has its status letter at index 2, so the position starts one field later than in
        // GGA; in GLL it starts at index 1.
        EXPECT_EQ(rmc[3] + "," + rmc[4] + "," + rmc[5] + "," + rmc[6], c.gga);
        const std::vector<std::string> gll = fields(body(build_gll, g));
        EXPECT_EQ(gll[1] + "," + gll[2] + "," + gll[3] + "," + gll[4], c.gll);
    }
}

TEST(GeodeticSentences, SpeedCourseAltitudeAndHdop) {
    struct Case {
        uint16_t speed, course;
        int32_t ellipsoid, msl;
        uint8_t hdop;
        const char* knots;
        const char* kmh;
        const char* course_text;
        const char* altitude;
        const char* separation;
        const char* hdop_text;
    };
    // Speeds are in cm/s: 100 is 1 m/s, or 3.6 km/h. Course 35999 is 359.99 degrees and rounds to
    // 360.0 without wrapping to 0.0. In the last row INT32_MIN - 1 wraps to 2147483647, which
    // prints as 21474836.5.
    const Case cases[] = {
        {100, 0, 0, 0, 5, "1.9", "3.6", "0.0", "0.0", "0.0", "1.0"},
        // 1851.9648 m to the knot: 4.81 m/s is 9.350 knots (9.349 with 1852 m).
        {481, 35, 35, 0, 0, "9.4", "17.3", "0.4", "0.0", "0.4", "0.0"},
        // Multiplied by 0.01, 35 gives 0.35000000000000003 and prints 0.4 (35 / 100 gives 0.3).
        {65535, 35999, -35, 35, 255, "1273.9", "2359.3", "360.0", "0.4", "-0.7", "51.0"},
        // The separation is a 32-bit difference: it wraps rather than overflowing.
        {0, 0, INT32_MIN, 1, 1, "0.0", "0.0", "0.0", "0.0", "21474836.5", "0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knots);
        Geodetic g;
        g.speed_over_ground = c.speed;
        g.course_over_ground = c.course;
        g.altitude_ellipsoid = c.ellipsoid;
        g.altitude_msl = c.msl;
        g.hdop = c.hdop;
        const std::vector<std::string> vtg = fields(body(build_vtg, g));
        EXPECT_EQ(vtg[1], c.course_text);
        EXPECT_EQ(vtg[5], c.knots);
        EXPECT_EQ(vtg[7], c.kmh);
        const std::vector<std::string> rmc = fields(body(build_rmc, g));
        EXPECT_EQ(rmc[7], c.knots);
        EXPECT_EQ(rmc[8], c.course_text);
        const std::vector<std::string> gga = fields(body(build_gga, g));
        EXPECT_EQ(gga[8], c.hdop_text);
        EXPECT_EQ(gga[9], c.altitude);
        EXPECT_EQ(gga[11], c.separation);
        const std::vector<std::string> gsa = fields(body(build_gsa, g));
        // Of the three closing GSA values only the middle one follows the record; its neighbours
        // are a constant 0.0 when there is a fix.
        EXPECT_EQ(gsa[gsa.size() - 3], "0.0");
        EXPECT_EQ(gsa[gsa.size() - 2], c.hdop_text);
        EXPECT_EQ(gsa[gsa.size() - 1], "0.0");
    }
}

TEST(GeodeticSentences, TimeAndDate) {
    Geodetic g;
    g.utc_year = 2000;
    g.utc_month = 1;
    g.utc_day = 2;
    g.utc_hour = 0;
    g.utc_minute = 0;
    g.utc_second = 5;
    EXPECT_EQ(fields(body(build_gga, g))[1], "000000.005");
    EXPECT_EQ(fields(body(build_rmc, g))[9], "020100");
    g.utc_year = 1999;
    g.utc_second = 59999;
    g.utc_hour = 23;
    g.utc_minute = 59;
    // 59999 ms must stay 59.999 and not round up to 60.
    EXPECT_EQ(fields(body(build_gll, g))[5], "235959.999");
    EXPECT_EQ(fields(body(build_rmc, g))[9], "020199");
}

TEST(GeodeticSentences, GsaSatelliteList) {
    struct Case {
        uint32_t list;
        uint8_t svs_in_fix;
        std::string satellites;
    };
    // Always twelve fields, the listed satellites first, whatever svs_in_fix says.
    const Case cases[] = {
        {0x80000001u, 2, "01,32," + commas(10)},
        {0, 0, commas(12)},
        {0x00000FFFu, 12, "01,02,03,04,05,06,07,08,09,10,11,12,"},
        // A SiRFstarV log: 6 in the fix, 5 GPS bits set.
        {0x0000401Du, 6, "01,03,04,05,15," + commas(7)},
        // No fix, svs_in_fix 12 or more and no bits: once "$GPGSA,A,1,,,*1E".
        {0, 12, commas(12)},
        {0, 14, commas(12)},
        // More bits than fields: the twelve lowest PRNs.
        {0x00003FFFu, 12, "01,02,03,04,05,06,07,08,09,10,11,12,"},
        {0xFFFFFFFFu, 40, "01,02,03,04,05,06,07,08,09,10,11,12,"},
        {0xFFFFFFFFu, 0, "01,02,03,04,05,06,07,08,09,10,11,12,"},
        {0x80000000u, 0, "32," + commas(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satellites);
        Geodetic g;
        g.satellite_id_list = c.list;
        g.svs_in_fix = c.svs_in_fix;
        g.hdop = 5;
        EXPECT_EQ(body(build_gsa, g), "GPGSA,A,3," + c.satellites + "0.0,1.0,0.0");
        // Losing the fix empties the three closing values but keeps the satellite list.
        g.nav_type = 0;
        EXPECT_EQ(body(build_gsa, g), "GPGSA,A,1," + c.satellites + ",,");
    }
}

TEST(GeodeticSentences, BodiesStayWithinTheCapacity) {
    const Builder builders[] = {build_gga, build_rmc, build_gll, build_gsa, build_vtg};
    const GeodeticNavigationRecord r = record_of(Geodetic{});
    for (Builder build : builders) {
        char text[32];
        // The filler shows any write past the capacity. With capacity 10 a builder may store nine
        // characters and the terminator, and the six bytes after them must still be '#'. A cut
        // body still returns 0, so the return value does not reveal the loss.
        std::memset(text, '#', sizeof text);
        uint32_t capacity = 10;
        EXPECT_EQ(build(&r, text, &capacity), 0u);
        EXPECT_EQ(capacity, 9u);
        EXPECT_EQ(std::string(text, 16), std::string(text, 9) + '\0' + "######");
    }
    uint32_t capacity = 64;
    char text[64];
    // A null record or a null buffer is refused with 1.
    EXPECT_EQ(build_gga(nullptr, text, &capacity), 1u);
    EXPECT_EQ(build_gga(&r, nullptr, &capacity), 1u);
}
