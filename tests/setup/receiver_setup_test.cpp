// Receiver setup against the simulator's live receiver on a pseudo-terminal: from NMEA
// at 4800 baud and from SiRF binary at 115200 to SiRF binary at 57600 with raw
// measurements on; a rejected command; a receiver that never answers.
#include "setup/receiver_setup.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "setup/traffic_scan.h"
#include "support/binary.h"
#include "support/external_tools.h"
#include "support/simulated_receiver.h"

using namespace skytrawl;

namespace {

// The tests here start the simulator with their own arguments, run set_up_receiver over its
// pseudo-terminal and compare the result and the report text, in some also the speed the device is
// left at. set_up does the whole cycle and returns what it saw in a SetupRun; set_speed is handed
// to the setup as a callback and finds the device through a pointer to the descriptor. The device
// is made raw before the setup begins, and MID 28 is waited for only after a Ready result, while
// the simulator is still running.
speed_t speed_code(uint32_t baud) {
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B115200;
    }
}

// The setup calls this back with the `device` pointer of its SetupLine, here the address of
// set_up's `fd`. Reading the settings first keeps everything but the speed, raw mode included. A
// baud that speed_code does not list is set as 115200.
bool set_speed(void* device, uint32_t baud) {
    const int fd = *static_cast<int*>(device);
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfsetispeed(&t, speed_code(baud));
    cfsetospeed(&t, speed_code(baud));
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// set_up zeroes this first, so raw_measurements_arrive stays false unless the setup ended Ready
// and a frame was seen.
struct SetupRun {
    SetupResult result;
    std::string report;
    speed_t speed_after;
    bool raw_measurements_arrive;
};

// Waits (in the order things happen, not for a time) for a MID 28 frame.
bool mid28_arrives(int fd) {
    TrafficScanner scanner;
    traffic_scanner_reset(&scanner);
    // At most 2000 polls of 10 ms each: a silent line gives up after about 20 s, a live one
    // returns as soon as the frame is complete.
    for (int polls = 0; polls < 2000; ++polls) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        uint8_t buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A failed read gives -1 and skips the loop. One byte can release several items, so the
        // queue is emptied before the next byte goes in. frame[4] is the MID, the first byte after
        // the start sequence and the two length bytes.
        for (ssize_t i = 0; i < n; ++i)
            for (Heard h = scan_byte(&scanner, buffer[i]); h != Heard::Nothing; h = scan_queued(&scanner))
                if (h == Heard::SirfFrame && scanner.frame[4] == 28) return true;
    }
    return false;
}

SetupRun set_up(const std::string& receiver_args) {
    SimulatedReceiver receiver;
    SetupRun run{};
    if (!start_simulated_receiver(simulator_binary(), receiver_args, &receiver)) {
        ADD_FAILURE() << "the simulated receiver did not start";
        return run;
    }
    int fd = open(receiver.device.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const uint8_t messages[] = {2, 7, 28};
    SetupLine line{fd, receiver.device.c_str(), 38400, &fd, set_speed, nullptr};
    FILE* report = std::tmpfile();
    uint8_t leftover[kSetupLeftoverCapacity];
    uint32_t leftover_length = 0;
    run.result = set_up_receiver(line, SetupRequest{57600, messages, 3}, report, leftover, &leftover_length);
    std::rewind(report);
    char text[2048];
    run.report.assign(text, std::fread(text, 1, sizeof text, report));
    std::fclose(report);
    tcgetattr(fd, &t);
    run.speed_after = cfgetospeed(&t);
    if (run.result == SetupResult::Ready) run.raw_measurements_arrive = mid28_arrives(fd);
    close(fd);
    stop_simulated_receiver(&receiver);
    return run;
}

// The report without the device path each line names.
std::string without_device(const std::string& report) {
    std::string out;
    size_t pos = 0;
    while (pos < report.size()) {
        size_t end = report.find('\n', pos);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(pos, end - pos);
        // The second ": " ends the device path: "skytrawl: /dev/pts/3: once a second: MID 2, 7,
        // 28" becomes "once a second: MID 2, 7, 28", its own colon untouched. A line without two
        // separators is kept whole.
        const size_t cut = line.find(": ", line.find(": ") + 2);
        out += (cut == std::string::npos ? line : line.substr(cut + 2)) + "\n";
        pos = end + 1;
    }
    return out;
}

TEST(ReceiverSetup, FromNmeaAt4800ToBinaryAt57600WithRawMeasurements) {
    const SetupRun run = set_up("--duration 30");
    ASSERT_EQ(run.result, SetupResult::Ready) << run.report;
    EXPECT_EQ(without_device(run.report),
              "receiver found at 4800 baud speaking NMEA\n"
              "switched to SiRF binary at 57600\n"
              "once a second: MID 2, 7, 28\n"
              "raw measurements on (MID 7, 8, 28)\n");
    EXPECT_EQ(run.speed_after, B57600);
    EXPECT_TRUE(run.raw_measurements_arrive);
}

TEST(ReceiverSetup, FromBinaryAt115200SetsTheSerialPort) {
    const SetupRun run = set_up("--duration 30 --start-binary 115200");
    ASSERT_EQ(run.result, SetupResult::Ready) << run.report;
    EXPECT_EQ(without_device(run.report),
              "receiver found at 115200 baud speaking SiRF binary\n"
              "switched to SiRF binary at 57600\n"
              "once a second: MID 2, 7, 28\n"
              "raw measurements on (MID 7, 8, 28)\n");
    EXPECT_EQ(run.speed_after, B57600);
    EXPECT_TRUE(run.raw_measurements_arrive);
}

// No "switched" line is expected, as the receiver already speaks binary at the requested 57600.
// The report does not mention the repeat; the Ready result and the arriving measurements are the
// evidence.
TEST(ReceiverSetup, ACommandThatGoesUnansweredIsSentOnceMore) {
    const SetupRun run = set_up("--duration 30 --start-binary 57600 --lose 128");
    ASSERT_EQ(run.result, SetupResult::Ready) << run.report;
    EXPECT_EQ(without_device(run.report),
              "receiver found at 57600 baud speaking SiRF binary\n"
              "once a second: MID 2, 7, 28\n"
              "raw measurements on (MID 7, 8, 28)\n");
    EXPECT_TRUE(run.raw_measurements_arrive);
}

TEST(ReceiverSetup, ARejectedCommandEndsTheSetupWithItsName) {
    const SetupRun run = set_up("--duration 30 --start-binary 57600 --reject 166");
    EXPECT_EQ(run.result, SetupResult::Rejected);
    EXPECT_EQ(without_device(run.report),
              "receiver found at 57600 baud speaking SiRF binary\n"
              "the receiver rejected MID 166 (set message rate)\n");
}

// Six speeds at 1.5 s each make this test wait about 9 s for its result.
TEST(ReceiverSetup, AReceiverThatNeverAnswersIsNotFound) {
    const SetupRun run = set_up("--duration 30 --silent");
    EXPECT_EQ(run.result, SetupResult::NoReceiver);
    EXPECT_EQ(without_device(run.report),
              "no receiver found: no NMEA or SiRF binary with valid checksums in 1.5 s at each of 38400, "
              "4800, 9600, 19200, 57600, 115200 baud\n");
}

}  // namespace
