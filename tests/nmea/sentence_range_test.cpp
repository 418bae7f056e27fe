// Sentences whose MID 41 fields a damaged message pushed out of range or width are left
// out, the others of the set written; no standard sentence is longer than 82 characters.
#include <gtest/gtest.h>

#include <string>

#include "nmea/gnss_sentences.h"
#include "nmea/nmea_fixtures.h"
#include "nmea/sentence_range.h"

namespace {

// The types of the sentences written for one MID 41, in order ("GGA RMC GLL GSA VTG").
std::string types_written(const Geodetic& g) {
    CapturedOutput out;
    feed(nmea_handle_message, nullptr, out.stream(), mid41_payload(g));
    std::string types;
    const std::string text = out.text();
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
        if (!types.empty()) types += ' ';
        types.append(text, at + 3, 3);
    }
    return types;
}

TEST(SentenceRange, EachSentenceLeavesOutTheFieldsItCarries) {
    const std::string all = "GGA RMC GLL GSA VTG";
    const std::string without_time = "GSA VTG";
    const struct {
        const char* name;
        void (*damage)(Geodetic*);
        std::string written;
    } cases[] = {
        {"hour 23", [](Geodetic* g) { g->utc_hour = 23; }, all},
        {"hour 24", [](Geodetic* g) { g->utc_hour = 24; }, without_time},
        {"minute 59", [](Geodetic* g) { g->utc_minute = 59; }, all},
        {"minute 60", [](Geodetic* g) { g->utc_minute = 60; }, without_time},
        {"leap second", [](Geodetic* g) { g->utc_second = 60999; }, all},
        {"second 61", [](Geodetic* g) { g->utc_second = 61000; }, without_time},
        {"the north pole", [](Geodetic* g) { g->latitude = 900000000; }, all},
        {"beyond the south pole", [](Geodetic* g) { g->latitude = -900000001; }, without_time},
        {"the date line", [](Geodetic* g) { g->longitude = -1800000000; }, all},
        {"beyond the date line", [](Geodetic* g) { g->longitude = 1800000001; }, without_time},
        {"99 satellites", [](Geodetic* g) { g->svs_in_fix = 99; }, all},
        {"100 satellites", [](Geodetic* g) { g->svs_in_fix = 100; }, "RMC GLL GSA VTG"},
        {"day 100", [](Geodetic* g) { g->utc_day = 100; }, "GGA GLL GSA VTG"},
        // Without a fix GGA and RMC carry no position, GLL still does.
        {"no fix beyond the pole",
         [](Geodetic* g) {
             g->nav_type = 0;
             g->latitude = 2147483647;
             g->svs_in_fix = 255;
         },
         "GGA RMC GSA VTG"},
        // Ellipsoid and sea-level heights at their extremes: GGA would be 88 characters.
        {"GGA too long",
         [](Geodetic* g) {
             g->altitude_ellipsoid = 2147483647;
             g->altitude_msl = -2147483647;
         },
         "RMC GLL GSA VTG"},
    };
    for (const auto& c : cases) {
        Geodetic g;
        c.damage(&g);
        EXPECT_EQ(types_written(g), c.written) << c.name;
    }
}

// A damaged MID 67 set of more satellites of one system than GSV's two digits hold
// gives no GSV for that system; the others keep theirs.
TEST(SentenceRange, MoreThan99SatellitesInViewGiveNoGsv) {
    for (uint32_t count : {99u, 100u}) {
        std::vector<GnssSatellite> set(count + 1, GnssSatellite{});
        for (uint32_t i = 0; i < count; ++i) set[i].info = static_cast<uint16_t>(1 + i % 32);  // GPS
        set[count].info = 0x6000 | 11;                                                         // Galileo 11
        std::string text;
        const SentenceSink sink{[](void* target, const char* sentence, uint32_t length) {
                                    static_cast<std::string*>(target)->append(sentence, length);
                                },
                                &text};
        emit_set_gsv(set.data(), static_cast<uint32_t>(set.size()), false, sink);
        EXPECT_EQ(text.find("$GPGSV") != std::string::npos, count == 99) << text;
        EXPECT_NE(text.find("$GAGSV,1,1,01,11,"), std::string::npos) << text;
    }
}

TEST(SentenceRange, OnlyProprietarySentencesMayBeLong) {
    const std::string standard = framed("GPGGA," + std::string(70, '1'));  // 82 characters
    const std::string longer = framed("GPGGA," + std::string(71, '1'));
    const std::string proprietary = framed("PSRF107," + std::string(200, '1'));
    EXPECT_TRUE(sentence_length_allowed(standard.data(), static_cast<uint32_t>(standard.size())));
    EXPECT_FALSE(sentence_length_allowed(longer.data(), static_cast<uint32_t>(longer.size())));
    EXPECT_TRUE(sentence_length_allowed(proprietary.data(), static_cast<uint32_t>(proprietary.size())));
}

}  // namespace
