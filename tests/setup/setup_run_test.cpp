// --setup and --setup-only through the built program, against the simulator's live
// receiver on a pseudo-terminal: the conversion that follows the setup equals the
// conversion of what the receiver sent after its restart; failures end with their
// message and exit 1, the device's settings given back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "setup/traffic_scan.h"
#include "support/binary.h"
#include "support/external_tools.h"
#include "support/live_run.h"
#include "support/program_run.h"
#include "support/simulated_receiver.h"

namespace {

// Each line with the device path after "skytrawl: " taken out.
std::string without_device(const std::string& text, const std::string& device) {
    std::string out = text;
    // Only the full prefix is removed, so a message in another form stays as it is and fails the
    // comparison.
    const std::string named = "skytrawl: " + device + ": ";
    for (size_t at; (at = out.find(named)) != std::string::npos;) out.replace(at, named.size(), "");
    return out;
}

struct ReceiverFixture : ::testing::Test {
    TempDir dir;
    SimulatedReceiver receiver;
    termios before{};
    int probe = -1;  // the test's own descriptor of the device, to read its settings

    bool start(const std::string& args) {
        if (!start_simulated_receiver(simulator_binary(), args + " -o " + dir / "sent.sirf", &receiver))
            return false;
        probe = open(receiver.device.c_str(), O_RDWR | O_NOCTTY);
        return probe >= 0 && tcgetattr(probe, &before) == 0;
    }
    bool settings_given_back() {
        termios after{};
        return tcgetattr(probe, &after) == 0 && cfgetospeed(&after) == cfgetospeed(&before) &&
               after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
               after.c_cflag == before.c_cflag && after.c_oflag == before.c_oflag;
    }
    void TearDown() override {
        if (probe >= 0) close(probe);
        stop_simulated_receiver(&receiver);
    }
};

using SetupRun = ReceiverFixture;

TEST_F(SetupRun, TheConversionAfterSetupEqualsTheConversionOfWhatTheReceiverSent) {
    ASSERT_TRUE(start("--duration 40"));
    LiveRun run(LiveInput::args, {"--setup", "-f", receiver.device, "-o", "rinex", "-F", dir / "live.obs",
                                  "-r", dir / "raw.sirf"});
    const long sent = wait_until_log_sent(&receiver);
    ASSERT_GT(sent, 0);
    // Once the raw copy holds all of it, the program has read and converted it.
    struct stat raw {};
    for (int i = 0; i < 3000 && (stat((dir / "raw.sirf").c_str(), &raw) != 0 || raw.st_size < sent); ++i)
        usleep(10000);
    ASSERT_EQ(raw.st_size, sent);
    run.send_signal(SIGTERM);
    EXPECT_EQ(run.wait_for_exit(), 128 + SIGTERM);
    EXPECT_EQ(without_device(run.errors(), receiver.device),
              "receiver found at 4800 baud speaking NMEA\n"
              "switched to SiRF binary at 57600\n"
              "once a second: MID 2, 7, 28\n"
              "raw measurements on (MID 7, 8, 28)\n");
    EXPECT_EQ(read_file(dir / "raw.sirf"), read_file(dir / "sent.sirf"));
    EXPECT_TRUE(settings_given_back());

    ASSERT_EQ(run_program({"-o", "rinex", "-f", dir / "sent.sirf", "-F", dir / "file.obs"}).status, 0);
    const std::string live = read_file(dir / "live.obs");
    EXPECT_GT(live.size(), 1000u);
    EXPECT_EQ(live, read_file(dir / "file.obs"));
}

TEST_F(SetupRun, SetupOnlyLeavesTheReceiverInBinaryAndExitsZero) {
    ASSERT_TRUE(start("--duration 40 --start-binary 115200"));
    const ProgramRun run = run_program({"--setup-only", "-f", receiver.device, "-b", "57600"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(without_device(run.err, receiver.device),
              "receiver found at 115200 baud speaking SiRF binary\n"
              "switched to SiRF binary at 57600\n"
              "once a second: MID 2, 4, 41\n"
              "raw measurements on (MID 7, 8, 28)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(settings_given_back());
}

// Each case a test of its own, so that the cases' waits for the receiver run side by side.
struct SetupFailure {
    const char* receiver;
    const char* last_line;
};

// A case by its receiver's options, in test names and failures.
void PrintTo(const SetupFailure& c, std::ostream* out) {
    *out << '"' << c.receiver << '"';
}

struct SetupFailures : ReceiverFixture, ::testing::WithParamInterface<SetupFailure> {};

TEST_P(SetupFailures, EndWithTheirMessageAndExitOneTheDeviceGivenBack) {
    const SetupFailure& c = GetParam();
    ASSERT_TRUE(start(std::string("--duration 40 --start-binary 57600 ") + c.receiver));
    const ProgramRun run = run_program({"--setup", "-o", "rinex", "-f", receiver.device});
    EXPECT_EQ(run.status, 1) << c.receiver;
    const std::string errors = without_device(run.err, receiver.device);
    ASSERT_GE(errors.size(), std::string(c.last_line).size()) << errors;
    EXPECT_EQ(errors.substr(errors.size() - std::string(c.last_line).size()), c.last_line) << errors;
    EXPECT_TRUE(settings_given_back()) << c.receiver;
}

INSTANTIATE_TEST_SUITE_P(
    SetupRun, SetupFailures,
    ::testing::Values(
        SetupFailure{"--reject 128", "the receiver rejected MID 128 (initialize data source)\n"},
        SetupFailure{"--silent",
                     "no receiver found: no NMEA or SiRF binary with valid checksums in 1.5 s at "
                     "each of 38400, 4800, 9600, 19200, 57600, 115200 baud\n"}));

// Whether the receiver on `fd` speaks NMEA at `baud`: the line set raw at that speed, two
// sentences with valid checksums arrive before anything else is decided (a bounded
// number of reads, not a time).
bool speaks_nmea_at(int fd, speed_t baud) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, baud);
    cfsetospeed(&t, baud);
    if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
    skytrawl::TrafficScanner scanner;
    skytrawl::traffic_scanner_reset(&scanner);
    uint32_t sentences = 0;
    for (int polls = 0; polls < 2000 && sentences < 2; ++polls) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        uint8_t buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) {
            for (skytrawl::Heard h = skytrawl::scan_byte(&scanner, buffer[i]); h != skytrawl::Heard::Nothing;
                 h = skytrawl::scan_queued(&scanner)) {
                if (h == skytrawl::Heard::NmeaSentence) ++sentences;
            }
        }
    }
    return sentences >= 2;
}

struct SetupNmeaCase {
    const char* receiver;
    std::vector<std::string> speed;
    int status;
    std::string report;
    speed_t nmea_after;  // 0: not checked
};

void PrintTo(const SetupNmeaCase& c, std::ostream* out) {
    *out << '"' << c.receiver << '"';
    for (const std::string& word : c.speed) *out << ' ' << word;
}

struct SetupNmea : ReceiverFixture, ::testing::WithParamInterface<SetupNmeaCase> {};

TEST_P(SetupNmea, BringsTheReceiverBackToNmeaAndExitsZero) {
    const SetupNmeaCase& c = GetParam();
    ASSERT_TRUE(start(std::string("--duration 40 ") + c.receiver));
    std::vector<std::string> args{"--setup-nmea", "-f", receiver.device};
    args.insert(args.end(), c.speed.begin(), c.speed.end());
    const ProgramRun run = run_program(args);
    EXPECT_EQ(run.status, c.status) << c.receiver;
    EXPECT_EQ(without_device(run.err, receiver.device), c.report) << c.receiver;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(settings_given_back()) << c.receiver;
    if (c.nmea_after != 0) { EXPECT_TRUE(speaks_nmea_at(probe, c.nmea_after)) << c.receiver; }
}

const std::string kFoundBinary = "receiver found at 57600 baud speaking SiRF binary\n";
const std::string kNmeaRates = " baud: GGA, GSA, RMC once a second, GSV every 5 s\n";

INSTANTIATE_TEST_SUITE_P(
    SetupRun, SetupNmea,
    ::testing::Values(
        SetupNmeaCase{
            "--start-binary 57600", {}, 0, kFoundBinary + "switched to NMEA at 4800" + kNmeaRates, B4800},
        SetupNmeaCase{"--start-binary 57600",
                      {"-b", "19200"},
                      0,
                      kFoundBinary + "switched to NMEA at 19200" + kNmeaRates,
                      B19200},
        // From NMEA at another speed with $PSRF100: the receiver keeps its sentences.
        SetupNmeaCase{"--start-nmea 9600",
                      {"-b", "4800"},
                      0,
                      "receiver found at 9600 baud speaking NMEA\nswitched to NMEA at 4800 baud\n",
                      B4800},
        SetupNmeaCase{
            "", {}, 0, "receiver found at 4800 baud speaking NMEA\nalready NMEA at 4800 baud\n", B4800},
        SetupNmeaCase{"--start-binary 57600 --reject 129",
                      {},
                      1,
                      kFoundBinary + "the receiver rejected MID 129 (switch to NMEA)\n",
                      0}));

TEST(SetupRunUsage, SetupNeedsATerminalDeviceNamedWithF) {
    ProgramRun run = run_program({"--setup", "-o", "rinex"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skytrawl: --setup: name the receiver's serial device with -f\n");
    run = run_program({"--setup-only", "-f", "samples/sample.sirf"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skytrawl: --setup-only: samples/sample.sirf is not a terminal device\n");
    run = run_program({"--setup-nmea"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skytrawl: --setup-nmea: name the receiver's serial device with -f\n");
    run = run_program({"--setup-nmea", "-f", "samples/sample.sirf"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skytrawl: --setup-nmea: samples/sample.sirf is not a terminal device\n");
    // MID 129 carries the speed in 16 bits.
    run = run_program({"--setup-nmea", "-f", "/dev/null", "-b", "115200"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "skytrawl: --setup-nmea: -b 115200: MID 129 sets line speeds up to 57600 baud\n");
}

}  // namespace
