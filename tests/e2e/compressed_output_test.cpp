// Outputs whose names end in ".gz" are written gzip-compressed: each a sound gzip file
// (gzip -t) that inflates to what the plain output holds, the RINEX headers as on a
// pipe; on live input, what a frame completes can be inflated before the next frame.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/live_run.h"
#include "support/output_files.h"
#include "support/program_run.h"

namespace {

// What the bytes of a gzip file still being written inflate to so far.
std::string inflated_so_far(const std::string& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return "";
    std::string text;
    char out[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = sizeof out;
        result = inflate(&stream, Z_SYNC_FLUSH);
        text.append(out, sizeof out - stream.avail_out);
    }
    inflateEnd(&stream);
    return text;
}

// The first `count` lines of `text`.
std::string first_lines(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

}  // namespace

TEST(CompressedOutput, EachOutputInflatesToThePlainOne) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 300 --tow 388800 --host-traffic --faults 500");
    const FixedNow now;
    for (const char* kind :
         {"dump", "nmea", "rinex", "rinex-nav", "rinex3", "rinex3-nav", "rtcm", "report"}) {
        SCOPED_TRACE(kind);
        // The plain output as written to a pipe: a compressed file is not rewritten in place.
        const ProgramRun plain = run_program({"-o", kind, "-f", log}, {}, {Stdout::pipe});
        ASSERT_EQ(plain.status, 0) << plain.err;
        const std::string out = dir / "out.gz";
        const ProgramRun packed = run_program({"-o", kind, "-f", log, "-F", out});
        EXPECT_EQ(packed.status, 0) << packed.err;
        EXPECT_EQ(packed.err, plain.err);
        EXPECT_TRUE(inflated(dir, out) == plain.out);
    }
    // Beside the observations: the navigation file, the page and the raw copy.
    const std::string obs = dir / "obs.gz", nav = dir / "nav.gz", page = dir / "page.html.gz",
                      raw = dir / "raw.gz";
    const ProgramRun all =
        run_program({"-o", "rinex3", "-f", log, "-F", obs, "-n", nav, "--report", page, "-r", raw});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(inflated(dir, obs) == run_program({"-o", "rinex3", "-f", log}, {}, {Stdout::pipe}).out);
    EXPECT_TRUE(inflated(dir, nav) == run_program({"-o", "rinex3-nav", "-f", log}, {}, {Stdout::pipe}).out);
    EXPECT_TRUE(inflated(dir, raw) == read_file(log));
    EXPECT_NE(inflated(dir, page).find("</html>"), std::string::npos);
}

// A compressed RINEX file's header is as on a pipe: INTERVAL only with --interval, no
// TIME OF LAST OBS.
TEST(CompressedOutput, ARinexHeaderIsWrittenAsOnAPipe) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 60");
    const FixedNow now;
    const std::string out = dir / "obs.gz";
    ASSERT_EQ(run_program({"-o", "rinex", "-f", log, "-F", out}).status, 0);
    const std::string text = inflated(dir, out);
    EXPECT_EQ(text.find("TIME OF LAST OBS"), std::string::npos);
    EXPECT_EQ(text.find("INTERVAL"), std::string::npos);
    EXPECT_NE(text.find("TIME OF FIRST OBS"), std::string::npos);
    ASSERT_EQ(run_program({"-o", "rinex", "-f", log, "-F", out, "--interval", "5"}).status, 0);
    EXPECT_NE(inflated(dir, out).find("     5.000                                                  INTERVAL"),
              std::string::npos);
}

// On live input the compressed file is handed on at frame boundaries: once the frames
// written so far are read, the file inflates to exactly their dump lines, never to part
// of a line. (Each look at the file waits for the program's flush, with a limit only a
// missing flush reaches.)
TEST(CompressedOutput, OnLiveInputEachFrameRecordCanBeInflated) {
    const TempDir dir;
    const Bytes log = bytes_of_file(simulated_log(dir, "--duration 40"));
    std::vector<size_t> frame_ends;
    for (size_t at = 0; at + 8 <= log.size(); frame_ends.push_back(at))
        at += (log[at + 2] << 8 | log[at + 3]) + 8;
    const std::string dump = run_program({"-o", "dump", "-f", dir / "log.sirf"}).out;
    const std::string out = dir / "live.dump.gz";
    LiveRun run(LiveInput::pipe, {"-o", "dump", "-F", out});
    size_t written = 0;
    for (size_t frames : {size_t{1}, size_t{2}, size_t{40}, size_t{333}, frame_ends.size() - 1}) {
        ASSERT_TRUE(run.write(Bytes(log.begin() + written, log.begin() + frame_ends[frames - 1])));
        written = frame_ends[frames - 1];
        ASSERT_TRUE(run.wait_until_input_taken());
        const std::string expected = first_lines(dump, frames);
        std::string seen;
        for (int look = 0; look < 1000 && seen != expected; ++look) {
            seen = inflated_so_far(read_file(out));
            if (seen != expected) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(seen == expected)
            << frames << " frames: " << seen.size() << " bytes of " << expected.size();
    }
    run.close_input();
    EXPECT_EQ(run.wait_for_exit(), 0);
    EXPECT_TRUE(inflated(dir, out) == first_lines(dump, frame_ends.size() - 1));
}
