// A stop signal is never lost, whatever the input: one that never makes the program
// wait (/dev/zero, a pipe fed faster than it is read) and one that arrives while a
// write waits for a stalled reader end the run with 128 + n and a whole output. Each
// signal is sent once the program is seen doing what the case is about.
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "support/binary.h"
#include "support/live_run.h"
#include "support/program_run.h"

namespace {

bool wait_until_read(const LiveRun& run, uint64_t count) {
    for (int i = 0; i < 50000; ++i) {  // a limit only a fault reaches
        if (bytes_read_by(run.pid()) >= count) return true;
        usleep(200);
    }
    return false;
}

// True when `out` is whole RTCM 3 frames: preamble, 10-bit length, message, CRC.
bool whole_rtcm_frames(const std::string& out) {
    size_t at = 0;
    while (at + 3 <= out.size() && static_cast<uint8_t>(out[at]) == 0xD3)
        at += 6 + ((static_cast<uint8_t>(out[at + 1]) & 0x03u) << 8 | static_cast<uint8_t>(out[at + 2]));
    return at == out.size();
}

Bytes copies_of(const Bytes& log, size_t count) {
    Bytes copies;
    for (size_t i = 0; i < count; ++i) copies.insert(copies.end(), log.begin(), log.end());
    return copies;
}

// /dev/zero is always readable and holds no frame: the stop comes while the program
// reads, and the kinds end as at the end of an input (the report page whole).
TEST(Stop, EndlessZerosStopWithTheSignalsStatus) {
    const struct {
        const char* kind;
        int signal;
        const char* output_end;  // how the output ends
        const char* errors;
    } cases[] = {
        {"nmea", SIGTERM, "", "skytrawl: /dev/zero: no SiRF binary frame found\n"},
        {"dump", SIGINT, "", "skytrawl: /dev/zero: no SiRF binary frame found\n"},
        {"report", SIGHUP, "</html>\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        LiveRun run(LiveInput::args, {"-o", c.kind, "-f", "/dev/zero"});
        ASSERT_TRUE(wait_until_read(run, 8u << 20)) << "the program never read /dev/zero";
        run.send_signal(c.signal);
        EXPECT_EQ(run.wait_for_exit(), 128 + c.signal);
        const std::string out = run.output();
        const std::string end = c.output_end;
        EXPECT_TRUE(out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0)
            << out.substr(out.size() > 200 ? out.size() - 200 : 0);
        EXPECT_EQ(run.errors(), c.errors);
    }
}

// The sample over and over into a pipe, written as fast as the program takes it, and
// its output read slowly, so that the input is always there when the program looks:
// the output stops at a frame's end and is a prefix of the conversion of the bytes.
TEST(Stop, APipeThatIsNeverEmptyStopsWithAWholePrefix) {
    const Bytes sample = sample_log();
    for (const char* kind : {"dump", "rtcm"}) {
        SCOPED_TRACE(kind);
        LiveOptions options;
        options.slow_reader = true;
        LiveRun run(LiveInput::pipe, {"-o", kind}, options);
        run.feed(sample);
        ASSERT_TRUE(run.wait_for_output(1u << 20)) << "no output";
        run.send_signal(SIGINT);
        EXPECT_EQ(run.wait_for_exit(), 130);
        run.stop_feeding();
        EXPECT_EQ(run.errors(), "");
        const std::string out = run.output();

        TempDir dir;
        const ProgramRun one = run_program({"-o", kind, "-f", source_path("samples/sample.sirf")});
        // A repeated log repeats less than its first conversion (ephemerides sent once).
        const size_t copies = 2 * (out.size() / one.out.size()) + 2;
        const std::string log = dir.write("copies.sirf", copies_of(sample, copies));
        const std::string full = run_program({"-o", kind, "-f", log}).out;
        ASSERT_GT(full.size(), out.size());
        EXPECT_TRUE(full.compare(0, out.size(), out) == 0)
            << "not a prefix of the conversion, at " << out.size();
        if (std::string(kind) == "dump") { EXPECT_EQ(out.substr(out.size() - 2), "\r\n"); }
        if (std::string(kind) == "rtcm") { EXPECT_TRUE(whole_rtcm_frames(out)); }
    }
}

// A SIGINT that comes while the program waits to write to a reader that has stalled is
// kept: the input, all in the pipe and closed, then ends the run with 130 (it ended it
// with 0), and what was read is converted whole.
TEST(Stop, ASignalHeldWhileAWriteWaitsIsKeptToTheEnd) {
    const Bytes sample = sample_log();
    const Bytes input(sample.begin(), sample.begin() + 60000);  // fits in the pipe: the feed ends
    TempDir dir;
    const std::string expected = run_program({"-o", "dump", "-f", dir.write("in.sirf", input)}).out;
    ASSERT_GT(expected.size(), 128000u) << "the output must fill the pipe to the reader";

    LiveOptions options;
    options.hold_output = true;
    LiveRun run(LiveInput::pipe, {"-o", "dump"}, options);
    run.feed(input, true);
    ASSERT_TRUE(run.wait_until_fed());
    ASSERT_TRUE(run.wait_until_blocked_in(SYS_write, 1)) << "the program never waited to write";
    run.send_signal(SIGINT);
    run.release_output();
    EXPECT_EQ(run.wait_for_exit(), 130);
    EXPECT_EQ(run.errors(), "");
    EXPECT_TRUE(run.output() == expected) << run.output().size() << " bytes of " << expected.size();
}

}  // namespace
