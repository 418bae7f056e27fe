/*
 * Each test feeds satellite channels to the GSV writer and compares the sentences it produces,
 * character for character, with text worked out by hand. Most go the long way: gsv_output wraps
 * the channels in a MID 4 payload and collects the NMEA text, with framed supplying the expected
 * framing. The last test calls build_gsv directly, because the in-out capacity and sequence
 * arguments and the return value cannot be seen from the text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/standard_sentences.h"
#include "nmea_fixtures.h"

using namespace skytrawl;

namespace {

// The count is passed apart from the channels, so a test can announce more or fewer than it
// supplies.
std::string gsv_output(uint8_t channel_count, const std::vector<Channel>& channels) {
    return nmea_output({mid4_payload(channel_count, channels)});
}

}  // namespace

TEST(SatellitesInView, FiveSatellitesMakeTwoPages) {
    // azimuth x 2/3 and elevation x 2 as the receiver sends them
    const std::vector<Channel> channels = {
        tracked(3, 60, 90, 45), tracked(7, 120, 20, 38),   tracked(19, 200, 170, 40),
        tracked(22, 10, 2, 30), tracked(31, 255, 180, 51),
    };
    // Satellite 3 is sent with 60 and 90: 60 x 3/2 is azimuth 90, 90 / 2 is elevation 45.
    // Satellite 31 gives 382.5, cut to 382. The fifth satellite stands alone on page 2 with no
    // empty fields after it.
    EXPECT_EQ(gsv_output(12, channels),
              framed("GPGSV,2,1,05,03,45,090,45,07,10,180,38,19,85,300,40,22,01,015,30") +
                  framed("GPGSV,2,2,05,31,90,382,51"));
}

TEST(SatellitesInView, PagesOfFourUpToThree) {
    std::vector<Channel> channels;
    for (uint8_t prn = 1; prn <= 12; ++prn) channels.push_back(tracked(prn, 0, 0, 40));
    const std::string satellites = ",%02d,00,000,40";
    std::string expected;
    for (int page = 1; page <= 3; ++page) {
        std::string body = "GPGSV,3," + std::to_string(page) + ",12";
        // Page 2 takes satellites 5 to 8.
        for (int prn = 4 * page - 3; prn <= 4 * page; ++prn) {
            char piece[32];
            std::snprintf(piece, sizeof piece, satellites.c_str(), prn);
            body += piece;
        }
        expected += framed(body);
    }
    EXPECT_EQ(gsv_output(12, channels), expected);
    // Four satellites fill one page exactly.
    channels.resize(4);
    EXPECT_EQ(gsv_output(12, channels),
              framed("GPGSV,1,1,04,01,00,000,40,02,00,000,40,03,00,000,40,04,00,000,40"));
}

TEST(SatellitesInView, NoSatelliteGivesOneEmptySentence) {
    // The satellite count is among the thirteen empty fields, so it is left blank and not written
    // as 00.
    const std::string empty = framed("GPGSV,1,1" + std::string(13, ','));
    EXPECT_EQ(gsv_output(12, {}), empty);
    EXPECT_EQ(gsv_output(0, {tracked(5, 1, 1, 40)}), empty);  // only the first channel_count are examined
    Channel silent_first = tracked(9, 10, 10, 0);
    silent_first.cno[1] = 44;  // a later sample does not make the channel count
    EXPECT_EQ(gsv_output(12, {silent_first, tracked(0, 10, 10, 40)}), empty);
}

TEST(SatellitesInView, ChannelCountAboveTwelveWritesNothing) {
    EXPECT_EQ(gsv_output(13, {tracked(5, 1, 1, 40)}), "");
    EXPECT_EQ(gsv_output(255, {}), "");
}

TEST(SatellitesInView, SatelliteFields) {
    struct Case {
        Channel channel;
        const char* printed;  // number, elevation, azimuth, signal strength
    };
    // Zero samples stay out of the mean: over all ten it would be 8, not 40.
    Channel mixed = tracked(119, 0, 0, 0);
    mixed.cno = {40, 41, 0, 0, 0, 0, 0, 0, 0, 0};
    Channel low = tracked(138, 1, 1, 0);
    low.cno = {1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    // Numbers from 120 up are printed less 87, so 120 becomes 33 and 255 becomes 168, while 119
    // stays as it is.
    const Case cases[] = {
        {tracked(120, 239, 181, 30), "33,90,358,30"},  // 90.5 and 358.5 truncate
        {tracked(138, 0, 0, 9), "51,00,000,09"},
        {mixed, "119,00,000,40"},  // mean of 40 and 41, truncated
        {low, "51,00,001,01"},     // mean of 1 and 2 is 1.5
        {tracked(255, 255, 255, 255), "168,127,382,255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gsv_output(1, {c.channel}), framed(std::string("GPGSV,1,1,01,") + c.printed)) << c.printed;
    }
}

TEST(SatellitesInView, PageBeyondTheLastAndTheSequence) {
    TrackerDataRecord record{};
    record.channel_count = 12;
    record.channels[0] = TrackerChannel{1, 0, 0, 0, {40}};
    // The gap between the two channels must not end the search for satellites.
    record.channels[5] = TrackerChannel{2, 0, 0, 0, {40}};
    char body[128];
    uint32_t capacity = sizeof body;
    SentenceSequence sequence = 1;
    // On return capacity holds the length without the terminator.
    EXPECT_EQ(build_gsv(&record, body, &capacity, &sequence), 0u);
    EXPECT_EQ(sequence, make_sequence(1, 1));
    EXPECT_EQ(capacity, std::strlen(body));
    capacity = sizeof body;
    sequence = 2;
    // Page 2 of a single page is refused, and the sequence stays untouched.
    EXPECT_EQ(build_gsv(&record, body, &capacity, &sequence), 1u);
    EXPECT_EQ(sequence, 2u);
    // The body stops at the capacity.
    std::memset(body, '#', sizeof body);
    // The capacity includes the terminator: 20 leaves 19 characters, and the '#' behind them must
    // survive.
    capacity = 20;
    sequence = 1;
    EXPECT_EQ(build_gsv(&record, body, &capacity, &sequence), 0u);
    EXPECT_EQ(capacity, 19u);
    EXPECT_EQ(std::string(body, 19), "GPGSV,1,1,02,01,00,");
    EXPECT_EQ(body[19], '\0');
    EXPECT_EQ(body[20], '#');
}
