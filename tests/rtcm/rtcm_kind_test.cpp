/*
 * Runs measurement and clock packets through the RTCM handler and checks the 1002 messages that
 * come out. Measurements are held in the context until a clock message closes the epoch; those
 * with the clock's time go into one frame, and the others are reported on stderr. A test therefore
 * lists its measurements first and the clock after them, and uses a new context wherever held data
 * would disturb the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "owned_context.h"
#include "rinex/obs_payloads.h"
#include "rtcm/rtcm.h"
#include "rtcm_messages.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// The same moment as `kTow` in the unit of the clock message. The two must be changed together, or
// the default measurements no longer belong to the clock's epoch.
constexpr uint32_t kTowHundredths = 34560050;  // 345600.5 s
constexpr double kTow = 345600.5;

Bytes measurement(uint8_t channel, uint8_t sv_id, double pseudorange, double time = kTow,
                  bool alternate = false) {
    Mid28Fields m;
    m.channel = channel;
    m.sv_id = sv_id;
    m.gps_software_time = time;
    m.pseudorange = pseudorange;
    // Fixed at 2.5 m above the pseudorange, so the phase difference in the message is known
    // whatever range a test picks.
    m.carrier_phase = pseudorange + 2.5;
    m.cno = 44;
    // Differs from `cno`, so a test can tell which of the two was sent.
    m.lowest_cno = 41;
    m.alternate_order = alternate;
    return mid28(m);
}

Bytes clock(uint32_t sv_count = 6) {
    return mid7(1721, kTowHundredths, sv_count, 96000, 0);
}

std::vector<Message1002> messages_in(const std::string& stream) {
    bool complete = false;
    std::vector<Message1002> out;
    for (const RtcmFrame& f : split_frames(stream, &complete)) out.push_back(parse_1002(f.payload));
    // EXPECT, because ASSERT cannot be used in a function that returns a value. An empty stream
    // counts as complete and gives no messages.
    EXPECT_TRUE(complete);
    return out;
}

TEST(RtcmKind, EveryClockMessageClosesAnEpoch) {
    OwnedRtcmContext context = new_context();
    CapturedStderr err;
    const std::string out = run_handler(
        rtcm_handle_message, context.get(),
        {measurement(0, 12, 21000000.0), mid2(1, 2, 3, 4), measurement(3, 25, 22000000.0), clock(),
         clock(),  // nothing new since: no message
         measurement(1, 5, 23000000.0, kTow), clock(1)});
    EXPECT_EQ(err.text(), "");
    const std::vector<Message1002> messages = messages_in(out);
    // Three clock messages but two frames: the second clock finds no measurements, as the first
    // has used them up.
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_EQ(messages[0].satellites.size(), 2u);
    EXPECT_EQ(messages[0].tow_ms, 345600500u);
    EXPECT_EQ(messages[0].satellites[0].sv_id, 12u);
    EXPECT_EQ(messages[0].satellites[1].sv_id, 25u);
    // 41 dB-Hz in steps of 0.25 is 164; the mean of 44 would have given 176.
    EXPECT_EQ(messages[0].satellites[0].cnr, 164u);               // least sample, 41 dB-Hz
    // In units of 0.0005 m.
    EXPECT_EQ(messages[0].satellites[0].phase_difference, 5000);  // 2.5 m
    EXPECT_EQ(messages[0].satellites[0].lock_time, 5u);
    ASSERT_EQ(messages[1].satellites.size(), 1u);  // one satellite is enough
    EXPECT_EQ(messages[1].satellites[0].sv_id, 5u);
}

TEST(RtcmKind, MeasurementsOfAnotherEpochAreReportedAndNotSent) {
    OwnedRtcmContext context = new_context();
    CapturedStderr err;
    // The first measurement is one second early, and 12 lies beyond the channels 0 to 11, so the
    // clock finds nothing to send.
    const std::string out =
        run_handler(rtcm_handle_message, context.get(),
                    {measurement(0, 12, 21000000.0, kTow - 1.0), measurement(12, 3, 2.1e7), clock()});
    EXPECT_TRUE(out.empty());
    // The channel is checked on arrival but the time only when the clock message comes, so the
    // report on the second packet is printed first.
    EXPECT_EQ(err.text(),
              "skipped msg 28 record: wrong channel 12\n"
              "Found mid28 from different epoch. Current: 345600.50000 mid28: 345599.50000\n");
}

// A real SiRFstarIII log's empty slot: pseudorange 0.0, sync flags 0x4C, the carrier
// frequency holding the clock drift. It is not sent: the frame is byte for byte the one
// of the same epoch without it.
TEST(RtcmKind, AnEmptySlotIsNotSent) {
    Mid28Fields empty;
    empty.channel = 1;
    empty.sv_id = 17;
    empty.gps_software_time = kTow;
    empty.pseudorange = 0.0;
    empty.carrier_phase = 0.0;
    empty.carrier_frequency = 17760.0f;
    empty.sync_flags = 0x4C;
    const std::vector<Bytes> with_empty = {measurement(0, 12, 21000000.0), mid28(empty),
                                           measurement(2, 25, 22000000.0), clock()};
    const std::vector<Bytes> without = {measurement(0, 12, 21000000.0), measurement(2, 25, 22000000.0),
                                        clock()};
    OwnedRtcmContext a = new_context();
    OwnedRtcmContext b = new_context();
    const std::string sent = run_handler(rtcm_handle_message, a.get(), with_empty);
    // Comparing whole streams also covers header fields such as the satellite count.
    EXPECT_EQ(sent, run_handler(rtcm_handle_message, b.get(), without));
    const std::vector<Message1002> messages = messages_in(sent);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].satellites.size(), 2u);
    // Only empty slots: nothing to send.
    OwnedRtcmContext c = new_context();
    EXPECT_EQ(run_handler(rtcm_handle_message, c.get(), {mid28(empty), clock()}), "");
}

TEST(RtcmKind, AlternateByteOrderOfTheDoubles) {
    const std::vector<Bytes> log = {measurement(0, 12, 21000000.0, kTow, true), clock()};
    OwnedRtcmContext gsw230 = new_context();
    const std::vector<Message1002> messages =
        messages_in(run_handler(rtcm_handle_message, gsw230.get(), log, kAlternateDoubleOrder));
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages[0].satellites.size(), 1u);
    // The whole milliseconds in the range: 21000000 / 299792.458 = 70.05.
    EXPECT_EQ(messages[0].satellites[0].ambiguity, 70u);

    OwnedRtcmContext plain = new_context();  // the same bytes read in the default order: wrong time
    // Keeps the report about the wrong time out of the test's own output.
    CapturedStderr err;
    EXPECT_TRUE(run_handler(rtcm_handle_message, plain.get(), log).empty());
}

TEST(RtcmKind, EmptyAndUndecodablePackets) {
    OwnedRtcmContext context = new_context();
    CapturedOutput out;
    Bytes short_clock = clock();
    // One byte short, so the packet is refused by its length before it can close the epoch.
    short_clock.pop_back();
    feed(rtcm_handle_message, context.get(), out.stream(), measurement(0, 12, 21000000.0));
    EXPECT_EQ(feed(rtcm_handle_message, context.get(), out.stream(), short_clock), kStatusTooShort);
    EXPECT_TRUE(out.text().empty());
    // The measurement is still held for the next clock message.
    EXPECT_EQ(feed(rtcm_handle_message, context.get(), out.stream(), clock()), 0u);
    EXPECT_EQ(messages_in(out.text()).size(), 1u);
}

}  // namespace
