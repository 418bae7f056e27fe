// The rtcm kind's station messages: where the position comes from, when each message
// is due, and what 1033 says about the receiver.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "rtcm/rtcm.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_list.h"
#include "rtcm_bits.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// Feeds receiver messages to the rtcm handler in memory and checks which station messages come
// out, when, and with what content. Kind parses a message list, creates a context from it and
// releases that context at its end. Its run() may be called repeatedly, and the collected fixes
// and send times carry over from one call to the next. Output appears when a clock message
// arrives, so tests put fixes and version text before the clock that should use them. The last
// test checks the list parser alone.
struct Kind {
    explicit Kind(const char* list, const StationSettings& station = {}) {
        KindSetup setup{};
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and does
        // not compile in a constructor; run() has the same limit, as it returns a value.
        EXPECT_TRUE(parse_rtcm_list(list, &setup.rtcm));
        setup.rtcm.station_id = 33;
        setup.station = station;
        context = static_cast<RtcmContext*>(rtcm_context_create(setup));
    }
    ~Kind() { rtcm_context_release(context); }
    std::vector<RtcmFrame> run(const std::vector<Bytes>& payloads) {
        bool complete = false;
        const std::vector<RtcmFrame> frames =
            split_frames(run_handler(rtcm_handle_message, context, payloads), &complete);
        EXPECT_TRUE(complete);
        return frames;
    }
    RtcmContext* context;
};

// Takes seconds and passes hundredths, with the week held at 2300. Rounding matters because a
// product such as 110.9 * 100 may fall just below 11090, and truncation would then lose a
// hundredth.
Bytes clock_at(double tow) {
    return mid7(2300, static_cast<uint32_t>(std::lround(tow * 100)), 8, 1500, 0);
}

// The message number fills the first 12 bits of the payload, whatever the message.
uint32_t number(const RtcmFrame& f) {
    return get_bits(f.payload.data(), 0, 12);
}

// Reads a signed 38-bit coordinate in steps of 0.1 mm and returns metres. The top 6 bits carry the
// sign and count multiples of 2^32; the low 32 bits are added unsigned. For -0.5 m the parts are
// -1 and 4294962296, which together give -5000 steps. X, Y and Z start at bits 34, 74 and 114.
double coordinate(const RtcmFrame& f, uint32_t at) {
    const uint8_t* p = f.payload.data();
    return (get_signed_bits(p, at, 6) * 4294967296.0 + get_bits(p, at + 6, 32)) * 0.0001;
}

// The fixes are spread over two run() calls, so this also shows that the running mean survives
// between calls.
TEST(StationSchedule, PositionIsTheFrozenMeanOfTheFirstSixtyThreeDFixes) {
    Kind kind("1005(10)");
    std::vector<Bytes> log;
    // Only 59 usable fixes go in here, one short of the number needed. Modes 4 and 6 alternate
    // because both count as 3-D.
    for (int i = 0; i < 59; ++i) {
        log.push_back(mid2(4000000 + i, -700000 - 2 * i, 4900000, i % 2 == 0 ? 4 : 6));
        log.push_back(mid2(1, 1, 1, 3));  // 3-SV fix: not 3-D, not counted
    }
    log.push_back(mid2(141703686, 382752041, 1319845787, 4));  // damaged: far off the Earth, not counted
    log.push_back(clock_at(100.0));
    EXPECT_TRUE(kind.run(log).empty()) << "no position before the 60th fix";

    // The sixtieth fix completes the mean and the clock at 101 s sends it. The later fix at 9, 9,
    // 9 must leave the position alone. The clocks at 105 and 110.9 s fall 4 and 9.9 s after the
    // first frame, too early for the 10 s interval.
    std::vector<RtcmFrame> frames =
        kind.run({mid2(4000059, -700118, 4900000, 4), clock_at(101.0), mid2(9, 9, 9, 4), clock_at(105.0),
                  clock_at(110.9), clock_at(111.0)});
    ASSERT_EQ(frames.size(), 2u);  // at 101 and at 111 s, ten seconds later
    for (const RtcmFrame& f : frames) {
        EXPECT_EQ(number(f), 1005u);
        EXPECT_EQ(get_bits(f.payload.data(), 12, 12), 33u);
        // The added offsets 0 to 59 average 29.5 in X; Y moves twice as far the other way, hence
        // -59.
        EXPECT_DOUBLE_EQ(coordinate(f, 34), 4000029.5);  // the mean of 0 to 59 added
        EXPECT_DOUBLE_EQ(coordinate(f, 74), -700059.0);
        EXPECT_DOUBLE_EQ(coordinate(f, 114), 4900000.0);
    }
}

TEST(StationSchedule, AntennaDeltaMovesTheMarkerAndGives1006) {
    StationSettings station;
    station.has_position = true;
    station.position[0] = 6378137.0;  // on the equator at longitude 0: up is +X, east +Y, north +Z
    station.has_antenna_delta = true;
    // The delta is ordered up, east, north. At this position those axes match X, Y and Z, so each
    // component can be checked by itself.
    station.antenna_delta[0] = 1.5;
    station.antenna_delta[1] = 0.25;
    station.antenna_delta[2] = -0.5;
    // The list asks for 1005, but with an antenna delta the station message goes out as 1006,
    // which also has room for the height.
    Kind kind("1005", station);
    const std::vector<RtcmFrame> frames = kind.run({clock_at(100.0), clock_at(109.0), clock_at(110.0)});
    ASSERT_EQ(frames.size(), 2u);  // the default interval of 10 s
    EXPECT_EQ(number(frames[0]), 1006u);
    EXPECT_NEAR(coordinate(frames[0], 34), 6378138.5, 1e-9);
    EXPECT_NEAR(coordinate(frames[0], 74), 0.25, 1e-9);
    EXPECT_NEAR(coordinate(frames[0], 114), -0.5, 1e-9);
    // The height field counts 0.1 mm, so 1.5 m reads as 15000.
    EXPECT_EQ(get_bits(frames[0].payload.data(), 152, 16), 15000u);
}

TEST(StationSchedule, ReceiverDescriptorFromOptionsOrTheMid6Text) {
    StationSettings station;
    std::snprintf(station.receiver_type, sizeof station.receiver_type, "%s", "SIRF");
    station.has_antenna = true;  // without a radome: NONE, as in the RINEX header
    std::snprintf(station.antenna_type, sizeof station.antenna_type, "%s", "ANT");
    // The list names 1033 first, yet 1008 is expected first: the order of the list does not set
    // the order of sending.
    Kind kind("1033,1008", station);
    // Non-printable characters of the version text are left out.
    const Bytes mid6 =
        PayloadBuilder(6).u8(10).u8(1).raw({'G', 'S', 'W', 0x01, '3', '.', '5', 0x7F, '.', '0'}).text("x");
    // The version text must come before the clock, because the 1033 sent at that clock quotes it.
    const std::vector<RtcmFrame> frames = kind.run({mid6, clock_at(100.0)});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(number(frames[0]), 1008u);  // the antenna before the receiver
    const std::vector<uint8_t>& p = frames[1].payload;
    ASSERT_EQ(number(frames[1]), 1033u);
    // Skips the 12-bit message number and the 12-bit station ID, 3 bytes together.
    const std::string text(p.begin() + 3, p.end());
    // The length 38 is given because the text contains zero bytes, at which a plain C string would
    // end. The literals are split so that the A of ANT is not taken as another hex digit of \x14.
    // Each text follows its length byte: 20 for the antenna padded to 16 characters plus NONE, and
    // 8 for the version, whose ten characters lose two.
    EXPECT_EQ(text, std::string("\x14"
                                "ANT             NONE"
                                "\x00"
                                "\x00"
                                "\x04"
                                "SIRF"
                                "\x08"
                                "GSW3.5.0"
                                "\x00",
                                38));
}

// An observation message with an interval is sent at most once per interval, and a
// stream time that goes back starts the interval again.
TEST(StationSchedule, IntervalsFollowTheStreamTime) {
    StationSettings station;
    // With a position given, 1005 can go out at the first clock, without sixty fixes.
    station.has_position = true;
    station.position[2] = 6356752.3;
    Kind kind("1005(5)", station);
    // The clocks at 104 and 54 s come 4 s after a sent message, so both stay silent. Without the
    // restart, the step back to 50 s would send nothing until the stream passed 110 s again.
    const std::vector<RtcmFrame> frames =
        kind.run({clock_at(100.0), clock_at(104.0), clock_at(105.0), clock_at(50.0), clock_at(54.0)});
    EXPECT_EQ(frames.size(), 3u);  // 100, 105, 50
}

// Each accepted case lists the messages it selects with their intervals in seconds. Where the text
// gives no interval, the station messages here get 10, while 1002, 1074 and 1019 get 0.
TEST(RtcmList, ListsAndTheirErrors) {
    const struct {
        const char* text;
        bool ok;
        std::vector<std::pair<RtcmMessage, uint32_t>> chosen;
    } cases[] = {
        {"1074,1005(10),1033(10),1019(60)",
         true,
         {{RtcmMessage::Msg1074, 0},
          {RtcmMessage::Msg1005, 10},
          {RtcmMessage::Msg1033, 10},
          {RtcmMessage::Msg1019, 60}}},
        {"1002", true, {{RtcmMessage::Msg1002, 0}}},
        {"1006,1008", true, {{RtcmMessage::Msg1006, 10}, {RtcmMessage::Msg1008, 10}}},
        {"1077(2),1019", true, {{RtcmMessage::Msg1077, 2}, {RtcmMessage::Msg1019, 0}}},
        {"", false, {}},
        {"1003", false, {}},
        {"1002,", false, {}},
        {",1002", false, {}},
        {"1005()", false, {}},
        {"1005(0)", false, {}},
        {"1005(86401)", false, {}},
        {"1005(10", false, {}},
        {"1005 (10)", false, {}},
        {"1005(1.5)", false, {}},
        {"10020", false, {}},
    };
    for (const auto& c : cases) {
        // A fresh object per case starts from the defaults, which a rejected list must leave in
        // place.
        RtcmSettings s;
        EXPECT_EQ(parse_rtcm_list(c.text, &s), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(choice(s, RtcmMessage::Msg1002).selected) << c.text << ": the defaults stay";
            continue;
        }
        // The count and the lookups below together prove the exact set: a default such as 1002
        // that stayed selected beside "1006,1008" would make the count 3.
        uint32_t selected = 0;
        for (const RtcmMessageChoice& m : s.messages) selected += m.selected ? 1 : 0;
        EXPECT_EQ(selected, c.chosen.size()) << c.text;
        for (const auto& [message, interval] : c.chosen) {
            EXPECT_TRUE(choice(s, message).selected) << c.text;
            EXPECT_EQ(choice(s, message).interval, interval) << c.text;
        }
    }
}

}  // namespace
