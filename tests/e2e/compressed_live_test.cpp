// A compressed log read as it comes: inflated on a thread of its own, it still hands
// on every frame's output before the program waits for more input, a stop signal that
// comes during a compressed read ends the run as on plain input (no word of a cut),
// and an output that fails ends it as on plain input. Every step waits for an event.
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "support/live_run.h"
#include "support/output_files.h"
#include "support/program_run.h"

namespace {

// The log cut into `count` runs of whole frames (the simulator's log is sound).
std::vector<Bytes> frame_runs(const Bytes& log, size_t count) {
    std::vector<Bytes> runs;
    size_t start = 0, at = 0;
    for (size_t i = 1; i <= count; ++i) {
        const size_t wanted = log.size() * i / count;
        while (at + 8 <= log.size() && at < wanted)
            at += 8 + (static_cast<size_t>(log[at + 2]) << 8 | log[at + 3]);
        runs.emplace_back(log.begin() + static_cast<ptrdiff_t>(start),
                          log.begin() + static_cast<ptrdiff_t>(at));
        start = at;
    }
    return runs;
}

// `bytes` as one gzip member.
Bytes gzip_member(const TempDir& dir, const Bytes& bytes) {
    const std::string plain = dir.write("member", bytes);
    EXPECT_EQ(run("gzip -f " + quoted(plain)), 0);
    return bytes_of_file(plain + ".gz");
}

std::string dump_of(const TempDir& dir, const Bytes& log) {
    return run_program({"-o", "dump", "-f", dir.write("part.sirf", log)}).out;
}

}  // namespace

// Member after member into a pipe, each written once the output of the one before is
// out: what every member holds is handed on while the program waits for the next.
// Then half of a member, and Ctrl-C while the program waits for the rest: the status
// is the signal's, the output whole lines of what inflated, and no cut is said.
TEST(CompressedLiveInput, EachMemberIsHandedOnAndAStopEndsTheRunQuietly) {
    const TempDir dir;
    const Bytes log = bytes_of_file(simulated_log(dir, "--duration 40"));
    const std::vector<Bytes> runs = frame_runs(log, 5);
    LiveRun live(LiveInput::pipe, {"-o", "dump"});
    Bytes sent;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        sent.insert(sent.end(), runs[i].begin(), runs[i].end());
        const std::string expected = dump_of(dir, sent);
        ASSERT_TRUE(live.write(gzip_member(dir, runs[i])));
        ASSERT_TRUE(live.wait_for_output(expected.size())) << "member " << i << " was not handed on";
        ASSERT_EQ(live.output(), expected) << "member " << i;
    }
    const Bytes last = gzip_member(dir, runs.back());
    ASSERT_TRUE(live.write(Bytes(last.begin(), last.begin() + static_cast<ptrdiff_t>(last.size() / 2))));
    ASSERT_TRUE(live.wait_until_input_taken());
    live.send_signal(SIGINT);
    EXPECT_EQ(live.wait_for_exit(), 128 + SIGINT);
    const std::string out = live.output();
    const std::string before = dump_of(dir, sent);
    const std::string all = dump_of(dir, log);
    EXPECT_TRUE(out.size() >= before.size() && all.compare(0, out.size(), out) == 0 &&
                (out.empty() || out.back() == '\n'));
    EXPECT_EQ(live.errors(), "");
}

// An output whose reader has gone ends a compressed run as a plain one: at the first
// write, with the status of SIGPIPE and nothing said, the inflating stopped with it.
TEST(CompressedLiveInput, AFailedWriteEndsTheRun) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 3600");
    ASSERT_EQ(run("gzip -k " + quoted(log)), 0);
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "file");
        const ProgramRun gone =
            piped ? run_program({"-o", "dump"}, {Stdin::pipe, bytes_of_file(log + ".gz"), ""},
                                {Stdout::gone, ""})
                  : run_program({"-o", "dump", "-f", log + ".gz"}, {}, {Stdout::gone, ""});
        const ProgramRun plain = run_program({"-o", "dump", "-f", log}, {}, {Stdout::gone, ""});
        EXPECT_EQ(gone.status, plain.status);
        EXPECT_EQ(gone.err, plain.err);
    }
}
