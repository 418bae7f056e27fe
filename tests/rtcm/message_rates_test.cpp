// Whole simulated logs through the binary: the default stream, the same stream when
// listed, and what an interval on 1019 saves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rtcm_bits.h"
#include "support/program_run.h"

namespace {

// The rtcm kind of the log into `file`, with `options`; its exit status.
int rtcm_into(const std::string& log, const std::string& file, std::vector<std::string> options = {}) {
    std::vector<std::string> args{"-f", log, "-o", "rtcm", "-F", file};
    args.insert(args.end(), options.begin(), options.end());
    return run_program(args).status;
}

TEST(MessageRates, ListingTheDefaultsGivesTheDefaultStream) {
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 200");
    ASSERT_EQ(rtcm_into(log, dir / "default.rtcm"), 0);
    ASSERT_EQ(rtcm_into(log, dir / "listed.rtcm", {"--rtcm", "1002,1019"}), 0);
    ASSERT_EQ(rtcm_into(log, dir / "reversed.rtcm", {"--rtcm", "1019,1002", "--station-id", "0"}), 0);
    const std::string stream = read_file(dir / "default.rtcm");
    EXPECT_GT(stream.size(), 10000u);
    EXPECT_EQ(read_file(dir / "listed.rtcm"), stream);
    EXPECT_EQ(read_file(dir / "reversed.rtcm"), stream);
}

// The list is the stream: a message left out of it is not sent, 1019 included.
TEST(MessageRates, AMessageLeftOutOfTheListIsNotSent) {
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 60");
    const struct {
        std::vector<std::string> list;
        std::map<uint32_t, bool> sent;
    } cases[] = {
        {{"--rtcm", "1074"}, {{1074, true}, {1002, false}, {1019, false}}},
        {{"--rtcm", "1074,1019"}, {{1074, true}, {1002, false}, {1019, true}}},
        {{"--rtcm", "1002"}, {{1002, true}, {1019, false}}},
        {{}, {{1002, true}, {1019, true}, {1074, false}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(rtcm_into(log, dir / "stream.rtcm", c.list), 0);
        std::map<uint32_t, size_t> frames;
        for (const RtcmFrame& f : split_frames(read_file(dir / "stream.rtcm")))
            ++frames[get_bits(f.payload.data(), 0, 12)];
        for (const auto& [number, sent] : c.sent)
            EXPECT_EQ(frames[number] > 0, sent)
                << number << " with " << (c.list.empty() ? "the default" : c.list[1]);
    }
}

// 15 minutes of log: without an interval each satellite's ephemeris goes out after
// every subframe it sends; with 1019(60) once, then once a minute unless it changes.
TEST(MessageRates, AnEphemerisIntervalCutsTheRepeats) {
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 900");
    ASSERT_EQ(rtcm_into(log, dir / "every.rtcm"), 0);
    ASSERT_EQ(rtcm_into(log, dir / "minute.rtcm", {"--rtcm", "1002,1019(60)"}), 0);

    struct Count {
        size_t frames1019 = 0, bytes1019 = 0, frames1002 = 0, bytes = 0;
        std::map<uint32_t, std::vector<uint32_t>> sent;  // PRN -> epoch time (ms) of each 1019
    };
    const auto count = [](const std::string& stream) {
        Count c;
        bool complete = false;
        uint32_t now = 0;
        for (const RtcmFrame& f : split_frames(stream, &complete)) {
            const uint32_t number = get_bits(f.payload.data(), 0, 12);
            if (number == 1002) {
                ++c.frames1002;
                now = get_bits(f.payload.data(), 24, 30);
            } else if (number == 1019) {
                ++c.frames1019;
                c.bytes1019 += f.payload.size() + 6;
                c.sent[get_bits(f.payload.data(), 12, 6)].push_back(now);
            }
        }
        EXPECT_TRUE(complete);
        c.bytes = stream.size();
        return c;
    };
    const Count every = count(read_file(dir / "every.rtcm"));
    const Count minute = count(read_file(dir / "minute.rtcm"));
    EXPECT_EQ(minute.frames1002, every.frames1002);
    EXPECT_EQ(minute.bytes - minute.bytes1019, every.bytes - every.bytes1019);  // the observations untouched
    EXPECT_EQ(minute.sent.size(), every.sent.size());                           // every satellite still sent
    for (const auto& [prn, times] : minute.sent) {
        for (size_t i = 1; i < times.size(); ++i) {
            // The simulated satellites keep their issue for the whole log: nothing changes.
            EXPECT_GE(times[i] - times[i - 1], 60000u) << "PRN " << prn;
        }
    }
    EXPECT_LT(minute.frames1019 * 5, every.frames1019);
    std::printf(
        "[ 1019 ] bytes per hour: %zu without an interval (%zu of them 1019), %zu with 1019(60) (%zu)\n",
        every.bytes * 4, every.bytes1019 * 4, minute.bytes * 4, minute.bytes1019 * 4);
}

}  // namespace
