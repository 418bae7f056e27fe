/*
 * Feeds GPS navigation subframes to the RTCM handler and checks after which packet a 1019
 * ephemeris frame goes out and what it holds. Small builders turn clock and orbit values into
 * packets; with their default arguments the three subframes agree on one issue of data. A context
 * gathers subframes per satellite between calls, so the order of packets in a list matters, and
 * `outputs_per_packet` cuts the output at packet borders to show which packet caused a frame. The
 * last test calls `write_msg_1019` directly to see its return values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navmsg/subframe_builder.h"
#include "owned_context.h"
#include "rinex/obs_payloads.h"
#include "rtcm/crc24q.h"
#include "rtcm/rtcm.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_list.h"
#include "rtcm_messages.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// The cast keeps the two's-complement pattern and the mask cuts it to the field's width, so a
// signed input can be compared with the raw field of a frame: -5 in 16 bits is 0xFFFB. Width 32
// has its own case because shifting a 32-bit value by 32 is undefined.
uint32_t low_bits(int64_t value, uint32_t width) {
    return static_cast<uint32_t>(value) & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1);
}

// Clock and orbit values whose fields all differ from one another, with a negative a_f0
// and distinct reference times for clock and orbit.
ClockParams clock_params() {
    ClockParams c;
    c.week = 1021;
    c.ura_index = 3;
    c.l2_code = 2;
    c.health = 0x21;
    c.l2p_flag = 1;
    c.iodc = 0x211;  // low 8 bits 0x11 = IODE 17
    c.af0 = -1;
    c.af1 = -5;
    c.af2 = -2;
    c.tgd = -11;
    c.toc_raw = 21600;
    return c;
}
OrbitParams orbit_params() {
    OrbitParams o;
    // Has to equal the low 8 bits of `iodc` in clock_params(), 0x211 & 0xFF = 0x11; otherwise the
    // default subframes would mix two issues and not make a complete ephemeris.
    o.iode = 0x11;
    o.toe_raw = 21610;
    o.fit = 1;
    return o;
}

Bytes sf1(uint8_t prn, const ClockParams& c = clock_params()) {
    return mid8_payload(prn, transmit(subframe1_words(c)));
}
Bytes sf2(uint8_t prn, const OrbitParams& o = orbit_params()) {
    return mid8_payload(prn, transmit(subframe2_words(o)));
}
Bytes sf3(uint8_t prn, const OrbitParams& o = orbit_params()) {
    return mid8_payload(prn, transmit(subframe3_words(o)));
}
// Carries no ephemeris values, so a frame that follows it can come only from subframes held
// earlier. Whether it triggers a resend depends on `page_id`.
Bytes sf4_page(uint8_t prn, uint32_t page_id) {
    NavWords w;
    w.how(104, 4).page(page_id);
    return mid8_payload(prn, transmit(w));
}

// Feeds payloads one at a time and records what each one wrote.
std::vector<std::string> outputs_per_packet(RtcmContext* context, const std::vector<Bytes>& payloads) {
    CapturedOutput out;
    std::vector<std::string> per_packet;
    size_t seen = 0;
    for (const Bytes& p : payloads) {
        feed(rtcm_handle_message, context, out.stream(), p);
        const std::string all = out.text();
        // `all` holds the output since the first packet, so the part from `seen` on is what this
        // packet added; a packet that wrote nothing gives an empty string.
        per_packet.push_back(all.substr(seen));
        seen = all.size();
    }
    return per_packet;
}

TEST(Msg1019, SentWhenTheThirdSubframeCompletesTheEphemeris) {
    OwnedRtcmContext context = new_context();
    // Subframe 2 comes before 1, so the frame has to depend on the set being complete and not on
    // arrival in number order.
    const std::vector<std::string> out = outputs_per_packet(context.get(), {sf2(14), sf1(14), sf3(14)});
    EXPECT_TRUE(out[0].empty());
    EXPECT_TRUE(out[1].empty());
    // 3 bytes of header, 62 of payload and 3 of CRC. ASSERT stops the test here because the lines
    // below index into the string.
    ASSERT_EQ(out[2].size(), 68u);
    EXPECT_EQ(static_cast<uint8_t>(out[2][0]), 0xD3);
    EXPECT_EQ(static_cast<uint8_t>(out[2][1]), 0x00);
    // 0x3E = 62, the low 8 bits of the payload length; its top 2 bits sit in the byte before.
    EXPECT_EQ(static_cast<uint8_t>(out[2][2]), 0x3E);
    const ByteRange whole{reinterpret_cast<const uint8_t*>(out[2].data()), 68};
    EXPECT_EQ(crc24q(&whole, 1), 0u);  // CRC of a frame with its own CRC

    const std::vector<RtcmFrame> frames = split_frames(out[2]);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].payload.size(), 62u);
    const Message1019 m = parse_1019(frames[0].payload);
    const ClockParams c = clock_params();
    const OrbitParams o = orbit_params();
    EXPECT_EQ(m.number, 1019u);
    EXPECT_EQ(m.sv_id, 14u);
    EXPECT_EQ(m.week, 1021u);
    EXPECT_EQ(m.ura, 3u);
    EXPECT_EQ(m.l2_code, 2u);
    EXPECT_EQ(m.idot, low_bits(o.idot, 14));
    EXPECT_EQ(m.iode, 0x11u);
    EXPECT_EQ(m.toc, 21600u);
    EXPECT_EQ(m.af2, low_bits(c.af2, 8));
    EXPECT_EQ(m.af1, low_bits(c.af1, 16));
    EXPECT_EQ(m.af0, 0x3FFFFFu);  // -1 as 22 one-bits
    EXPECT_EQ(m.iodc, 0x211u);
    EXPECT_EQ(m.crs, low_bits(o.crs, 16));
    EXPECT_EQ(m.delta_n, low_bits(o.delta_n, 16));
    EXPECT_EQ(m.m0, low_bits(o.m0, 32));
    EXPECT_EQ(m.cuc, low_bits(o.cuc, 16));
    // Eccentricity and the square root of the semi-major axis are unsigned 32-bit fields, so they
    // are compared without masking.
    EXPECT_EQ(m.e, o.e);
    EXPECT_EQ(m.cus, low_bits(o.cus, 16));
    EXPECT_EQ(m.sqrt_a, o.sqrt_a);
    EXPECT_EQ(m.toe, 21610u);
    EXPECT_EQ(m.cic, low_bits(o.cic, 16));
    EXPECT_EQ(m.omega0, low_bits(o.omega0, 32));
    EXPECT_EQ(m.cis, low_bits(o.cis, 16));
    EXPECT_EQ(m.i0, low_bits(o.i0, 32));
    EXPECT_EQ(m.crc, low_bits(o.crc, 16));
    EXPECT_EQ(m.omega, low_bits(o.omega, 32));
    EXPECT_EQ(m.omega_dot, low_bits(o.omega_dot, 24));
    EXPECT_EQ(m.tgd, low_bits(c.tgd, 8));
    EXPECT_EQ(m.health, 0x21u);
    EXPECT_EQ(m.l2p, 1u);
    EXPECT_EQ(m.fit, 1u);
    // The 1019 fields add up to 488 bits, or 61 bytes, so a 62-byte payload ends in a byte that
    // none of them reaches.
    EXPECT_EQ(m.last_byte, 0u);
}

TEST(Msg1019, SubframesOfMid56Sid5AreTakenAsMid8) {
    // Two contexts, because subframes held from the first run would already complete the satellite
    // in the second.
    OwnedRtcmContext from_8 = new_context(), from_56 = new_context();
    const std::vector<Bytes> subframes = {sf1(9), sf2(9), sf3(9)};
    std::vector<Bytes> converted;
    for (const Bytes& p : subframes) converted.push_back(as_mid56_sid5(p));
    const std::vector<std::string> expected = outputs_per_packet(from_8.get(), subframes);
    // Without this check two runs that both wrote nothing would compare as equal.
    ASSERT_FALSE(expected.back().empty());
    EXPECT_EQ(outputs_per_packet(from_56.get(), converted), expected);
}

TEST(Msg1019, CompleteSatelliteResendsOnEveryRecognisedSubframe) {
    OwnedRtcmContext context = new_context();
    Bytes damaged = sf1(14);
    damaged[10] ^= 0x40;  // a data bit of the handover word: parity fails
    const std::vector<std::string> out =
        outputs_per_packet(context.get(), {sf1(14), sf2(14), sf3(14), sf4_page(14, 56), sf4_page(14, 25),
                                           sf4_page(14, 57), damaged, sf2(14), sf1(9), sf4_page(9, 25)});
    const std::string& first = out[2];
    ASSERT_EQ(first.size(), 68u);
    EXPECT_EQ(out[3], first) << "page 18";
    EXPECT_EQ(out[4], first) << "almanac page";
    EXPECT_TRUE(out[5].empty()) << "unrecognised page";
    EXPECT_TRUE(out[6].empty()) << "failed parity";
    // The damaged subframe 1 came just before, so an identical frame here also shows that it did
    // not disturb the values held.
    EXPECT_EQ(out[7], first) << "repeated subframe 2";
    EXPECT_TRUE(out[8].empty()) << "other satellite, incomplete";
    EXPECT_TRUE(out[9].empty());
}

TEST(Msg1019, NewIssueOfDataIsSentOnceAllThreeSubframesCarryIt) {
    OwnedRtcmContext context = new_context();
    ClockParams c = clock_params();
    OrbitParams o = orbit_params();
    // Low 8 bits 0x12, matching the new `iode` below, so these two make a second consistent set.
    c.iodc = 0x212;
    o.iode = 0x12;
    const std::vector<std::string> out =
        outputs_per_packet(context.get(), {sf1(3), sf2(3), sf3(3), sf2(3, o), sf3(3, o), sf1(3, c)});
    EXPECT_EQ(out[2].size(), 68u);
    // From here the held set mixes IODE 0x12 with the old 0x11 of subframe 1; it stays silent
    // until subframe 1 brings 0x212.
    EXPECT_TRUE(out[3].empty());
    EXPECT_TRUE(out[4].empty());
    const std::vector<RtcmFrame> frames = split_frames(out[5]);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(parse_1019(frames[0].payload).iode, 0x12u);
    EXPECT_EQ(parse_1019(frames[0].payload).iodc, 0x212u);
}

// With 1019(60): at once when new or changed, else only 60 s after it last went out, on
// the stream time of the clock messages; one sent before any clock message counts its
// interval from the first.
TEST(Msg1019, AnIntervalSendsNewAndChangedEphemeridesAtOnceAndRepeatsOnlyWhenDue) {
    KindSetup setup{};
    ASSERT_TRUE(parse_rtcm_list("1019(60)", &setup.rtcm));
    OwnedRtcmContext context(static_cast<RtcmContext*>(rtcm_context_create(setup)));
    // The clock message counts in hundredths of a second, so 1000 s is passed as 100000.
    const auto clock_at = [](uint32_t seconds) { return mid7(2300, seconds * 100, 0, 0, 0); };
    OrbitParams o = orbit_params();
    o.iode = 0x12;
    ClockParams c = clock_params();
    c.iodc = 0x212;
    // Stream time moves only at the clock messages: packets 4, 6 and 8 follow the ones at 1000,
    // 1059 and 1060 s, which puts them 0, 59 and 60 s into the interval.
    const std::vector<std::string> out = outputs_per_packet(
        context.get(), {sf1(5), sf2(5), sf3(5), clock_at(1000), sf1(5), clock_at(1059), sf2(5),
                        clock_at(1060), sf3(5), sf1(5), sf2(5, o), sf3(5, o), sf1(5, c), sf2(5, o)});
    EXPECT_EQ(out[2].size(), 68u) << "new: at once, before any clock message";
    EXPECT_TRUE(out[4].empty()) << "the interval runs from the first clock message";
    EXPECT_TRUE(out[6].empty()) << "59 s on";
    EXPECT_EQ(out[8].size(), 68u) << "60 s on";
    // The resend at 1060 s has restarted the interval.
    EXPECT_TRUE(out[9].empty());
    EXPECT_TRUE(out[10].empty() && out[11].empty()) << "a mixed issue is not complete";
    // Stream time is still 1060 s, so it is the new issue, not the interval, that lets this one
    // out.
    EXPECT_EQ(out[12].size(), 68u) << "changed: at once";
    EXPECT_TRUE(out[13].empty());
}

TEST(Msg1019, ResultsForRejectedUnknownAndIncompleteSubframes) {
    OwnedRtcmContext context = new_context();
    CapturedOutput out;
    SubframeDataRecord bad = subframe_record(5, transmit(subframe1_words(clock_params())));
    // One flipped bit is enough to break the word's parity.
    bad.words[3] ^= 0x100;
    EXPECT_EQ(write_msg_1019(context.get(), &bad, out.stream()), -1);
    // GPS PRNs end at 32. The words are intact, so this result differs from the parity failure
    // above.
    const SubframeDataRecord prn33 = subframe_record(33, transmit(subframe1_words(clock_params())));
    EXPECT_EQ(write_msg_1019(context.get(), &prn33, out.stream()), -2);
    const SubframeDataRecord first = subframe_record(5, transmit(subframe1_words(clock_params())));
    // Accepted and held, but subframes 2 and 3 are still absent, so there is nothing to write.
    EXPECT_EQ(write_msg_1019(context.get(), &first, out.stream()), 0);
    EXPECT_TRUE(out.text().empty());
}

}  // namespace
