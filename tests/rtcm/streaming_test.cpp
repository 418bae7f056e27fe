// The program itself in rtcm mode, fed through a pipe one epoch at a time: every
// message 1002 must come out on the output pipe before the input ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "rtcm_messages.h"
#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

// The running program; one that is still running when the test ends is stopped.
struct Child {
    // For the process and both descriptors -1 means there is nothing to clean up. A test that
    // closes or reaps one itself must set it back to -1, or the destructor would act on a number
    // the system may have reused.
    pid_t pid = -1;
    int to_child = -1;
    int from_child = -1;

    ~Child() {
        if (to_child >= 0) close(to_child);
        if (from_child >= 0) close(from_child);
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Collects the killed process, which would otherwise stay as a zombie while the tests
            // run.
            waitpid(pid, nullptr, 0);
        }
    }
};

// Connects the program's standard input and output to two pipes. If a pipe or the fork fails,
// c.pid is not positive, so callers must check it before using the descriptors.
void spawn_rtcm(const char* binary, Child& c, const std::vector<const char*>& options = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // After dup2 the originals must go. Above all, a child that kept in[1] would hold its own
        // input open and never see it end.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<const char*> argv = {binary, "-o", "rtcm"};
        argv.insert(argv.end(), options.begin(), options.end());
        // execv finds the end of the arguments by a null pointer.
        argv.push_back(nullptr);
        execv(binary, const_cast<char* const*>(argv.data()));
        // Reached only if execv fails. _exit leaves without running the exit handlers and stream
        // flushes copied from the test process.
        _exit(127);
    }
    // The parent drops the ends it does not use. If it kept out[1], reading from_child would never
    // report the end of the output.
    close(in[0]);
    close(out[1]);
    c.to_child = in[1];
    c.from_child = out[0];
}

// Reads exactly `n` bytes, waiting at most a few seconds for them.
bool read_exactly(int fd, uint8_t* into, size_t n) {
    size_t got = 0;
    // A pipe may hand over fewer bytes than asked for, so reading goes on until n are there.
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        // The 5 s limit applies to each wait, not to the whole read; it turns a program that holds
        // back its output into a failed test instead of a hang.
        if (poll(&p, 1, 5000) <= 0) return false;
        const ssize_t r = read(fd, into + got, n - got);
        // 0 means the writer has closed its end, so the frame can no longer be completed.
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// Reads one whole RTCM frame from the pipe.
bool read_frame(int fd, std::vector<uint8_t>* payload) {
    uint8_t header[3];
    if (!read_exactly(fd, header, 3) || header[0] != 0xD3) return false;
    // The length is the low 10 bits of the two bytes after 0xD3. Four satellites in a 1002 make 64
    // + 4 * 74 = 360 bits, so the header is D3 00 2D and the length 45.
    const size_t length = ((header[1] & 3u) << 8) | header[2];
    // The 3 extra bytes are the CRC. They are read so that the next call starts at a frame, then
    // dropped without being checked.
    std::vector<uint8_t> rest(length + 3);
    if (!read_exactly(fd, rest.data(), rest.size())) return false;
    payload->assign(rest.begin(), rest.begin() + static_cast<long>(length));
    return true;
}

// Makes a single write; a short one counts as failure and is not continued.
bool write_all(int fd, const Bytes& bytes) {
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

TEST(RtcmStreaming, EachEpochLeavesThePipeBeforeTheInputEnds) {
    const char* binary = std::getenv("SKYTRAWL_BIN");
    if (binary == nullptr) GTEST_SKIP() << "SKYTRAWL_BIN is not set: run this test through ctest";
    ASSERT_EQ(access(binary, X_OK), 0) << "program not built: " << binary;
    // Without this, writing to a program that has already exited would kill the whole test
    // process; ignored, the write fails and the assertion reports it.
    signal(SIGPIPE, SIG_IGN);

    Child child;
    spawn_rtcm(binary, child);
    ASSERT_GT(child.pid, 0);
    for (uint32_t epoch = 0; epoch < 3; ++epoch) {
        // Hundredths of a second, starting at 345600.00 s and moving on one second per epoch.
        const uint32_t tow_hundredths = 34560000 + 100 * epoch;
        for (uint8_t channel = 0; channel < 4; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 2);
            m.gps_software_time = tow_hundredths / 100.0;
            m.pseudorange = 2.1e7 + 1000.0 * channel;
            m.carrier_phase = m.pseudorange + 1.0;
            ASSERT_TRUE(write_all(child.to_child, sirf_frame(mid28(m))));  // one frame per write
        }
        // The clock message follows the four measurements and completes the epoch.
        ASSERT_TRUE(write_all(child.to_child, sirf_frame(mid7(1721, tow_hundredths, 4, 0, 0))));

        std::vector<uint8_t> payload;
        // Nothing of the next epoch has been written yet, so a program that waits for more input
        // or buffers its output runs into the timeout here.
        ASSERT_TRUE(read_frame(child.from_child, &payload)) << "no message 1002 for epoch " << epoch;
        const Message1002 m = parse_1002(payload);
        EXPECT_EQ(m.number, 1002u);
        // From hundredths to milliseconds: 34560000 becomes 345600000.
        EXPECT_EQ(m.tow_ms, tow_hundredths * 10);
        EXPECT_EQ(m.satellites.size(), 4u);
    }
    // Ends the program's input, which lets it finish; the read below then blocks until its output
    // closes.
    close(child.to_child);
    child.to_child = -1;
    uint8_t extra;
    EXPECT_EQ(read(child.from_child, &extra, 1), 0) << "nothing follows the last epoch";
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    // Already reaped, so the destructor must not signal this process ID.
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every message of the station's stream leaves with its epoch: the station messages
// due and both MSMs, before the program reads on.
TEST(RtcmStreaming, EveryMessageOfAnEpochLeavesBeforeTheNextInput) {
    const char* binary = std::getenv("SKYTRAWL_BIN");
    if (binary == nullptr) GTEST_SKIP() << "SKYTRAWL_BIN is not set: run this test through ctest";
    signal(SIGPIPE, SIG_IGN);

    Child child;
    spawn_rtcm(binary, child,
               {"--rtcm", "1005(2),1008(2),1033(2),1074,1077,1002", "--station-id", "9", "--position",
                "4045646.312,713356.599,4863018.851", "--antenna-delta", "1.25,0,0"});
    ASSERT_GT(child.pid, 0);
    for (uint32_t epoch = 0; epoch < 3; ++epoch) {
        const uint32_t tow_hundredths = 34560036 + 100 * epoch;  // 0.36 s after the second
        for (uint8_t channel = 0; channel < 4; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 2);
            // The software time runs 0.0004 s ahead of the epoch, which is 400000 ns, the figure
            // passed to mid7 below.
            m.gps_software_time = tow_hundredths / 100.0 + 0.0004;
            m.pseudorange = 2.1e7 + 1000.0 * channel;
            m.carrier_phase = m.pseudorange + 1.0;
            ASSERT_TRUE(write_all(child.to_child, sirf_frame(mid28(m))));
        }
        ASSERT_TRUE(write_all(child.to_child, sirf_frame(mid7(1721, tow_hundredths, 4, 0, 400000))));
        // The order expected on the pipe is by number, although the option names 1074 and 1077
        // before 1002.
        std::vector<uint32_t> expected = {1002, 1074, 1077};
        // Epochs are 1 s apart and the station interval is 2 s, so these are due in epochs 0 and
        // 2. 1006 stands in for the requested 1005 because an antenna delta is given.
        if (epoch % 2 == 0) expected.insert(expected.begin(), {1006, 1008, 1033});
        for (uint32_t number : expected) {
            std::vector<uint8_t> payload;
            ASSERT_TRUE(read_frame(child.from_child, &payload))
                << "no message " << number << " for epoch " << epoch;
            EXPECT_EQ(get_bits(payload.data(), 0, 12), number);
            // The station ID from the options sits in the same 12 bits of all six messages.
            EXPECT_EQ(get_bits(payload.data(), 12, 12), 9u);
        }
    }
    close(child.to_child);
    child.to_child = -1;
    uint8_t extra;
    EXPECT_EQ(read(child.from_child, &extra, 1), 0) << "nothing follows the last epoch";
}

}  // namespace
