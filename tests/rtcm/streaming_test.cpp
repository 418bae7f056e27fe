// The program itself in rtcm mode, fed through a pipe one epoch at a time: every
// message 1002 must come out on the output pipe before the input ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "rtcm_messages.h"
#include "support/frame_builder.h"
#include "support/live_run.h"

using namespace skytrawl;

namespace {

// The next whole RTCM frame of the program's output from `at` on, waiting for it as it
// arrives; false when the output ends first or the bytes at `at` are no frame.
bool next_frame(LiveRun& run, size_t* at, std::vector<uint8_t>* payload) {
    if (!run.wait_for_output(*at + 3)) return false;
    std::string out = run.output();
    if (static_cast<uint8_t>(out[*at]) != 0xD3) return false;
    const size_t length =
        ((static_cast<uint8_t>(out[*at + 1]) & 3u) << 8) | static_cast<uint8_t>(out[*at + 2]);
    if (!run.wait_for_output(*at + 3 + length + 3)) return false;
    out = run.output();
    payload->assign(out.begin() + static_cast<long>(*at + 3),
                    out.begin() + static_cast<long>(*at + 3 + length));
    *at += 3 + length + 3;
    return true;
}

TEST(RtcmStreaming, EachEpochLeavesThePipeBeforeTheInputEnds) {
    LiveRun run(LiveInput::pipe, {"-o", "rtcm"});
    size_t at = 0;
    for (uint32_t epoch = 0; epoch < 3; ++epoch) {
        const uint32_t tow_hundredths = 34560000 + 100 * epoch;
        for (uint8_t channel = 0; channel < 4; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 2);
            m.gps_software_time = tow_hundredths / 100.0;
            m.pseudorange = 2.1e7 + 1000.0 * channel;
            m.carrier_phase = m.pseudorange + 1.0;
            ASSERT_TRUE(run.write(sirf_frame(mid28(m))));  // one frame per write
        }
        ASSERT_TRUE(run.write(sirf_frame(mid7(1721, tow_hundredths, 4, 0, 0))));

        std::vector<uint8_t> payload;
        ASSERT_TRUE(next_frame(run, &at, &payload)) << "no message 1002 for epoch " << epoch;
        const Message1002 m = parse_1002(payload);
        EXPECT_EQ(m.number, 1002u);
        EXPECT_EQ(m.tow_ms, tow_hundredths * 10);
        EXPECT_EQ(m.satellites.size(), 4u);
    }
    run.close_input();
    EXPECT_EQ(run.wait_for_exit(), 0);
    EXPECT_EQ(run.output().size(), at) << "nothing follows the last epoch";
}

// Every message of the station's stream leaves with its epoch: the station messages
// due and both MSMs, before the program reads on.
TEST(RtcmStreaming, EveryMessageOfAnEpochLeavesBeforeTheNextInput) {
    LiveRun run(LiveInput::pipe,
                {"-o", "rtcm", "--rtcm", "1005(2),1008(2),1033(2),1074,1077,1002", "--station-id", "9",
                 "--position", "4045646.312,713356.599,4863018.851", "--antenna-delta", "1.25,0,0"});
    size_t at = 0;
    for (uint32_t epoch = 0; epoch < 3; ++epoch) {
        const uint32_t tow_hundredths = 34560036 + 100 * epoch;  // 0.36 s after the second
        for (uint8_t channel = 0; channel < 4; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 2);
            m.gps_software_time = tow_hundredths / 100.0 + 0.0004;
            m.pseudorange = 2.1e7 + 1000.0 * channel;
            m.carrier_phase = m.pseudorange + 1.0;
            ASSERT_TRUE(run.write(sirf_frame(mid28(m))));
        }
        ASSERT_TRUE(run.write(sirf_frame(mid7(1721, tow_hundredths, 4, 0, 400000))));
        std::vector<uint32_t> expected = {1002, 1074, 1077};
        if (epoch % 2 == 0) expected.insert(expected.begin(), {1006, 1008, 1033});
        for (uint32_t number : expected) {
            std::vector<uint8_t> payload;
            ASSERT_TRUE(next_frame(run, &at, &payload)) << "no message " << number << " for epoch " << epoch;
            EXPECT_EQ(get_bits(payload.data(), 0, 12), number);
            EXPECT_EQ(get_bits(payload.data(), 12, 12), 9u);
        }
    }
    run.close_input();
    EXPECT_EQ(run.wait_for_exit(), 0);
    EXPECT_EQ(run.output().size(), at) << "nothing follows the last epoch";
}

}  // namespace
