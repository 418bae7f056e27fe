// The time window and decimation on the kinds beside RINEX: nmea by its fixes' GPS time,
// rtcm's observation messages by their epochs; the navigation records pass unwindowed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

// A simulated log at 1 Hz from 2024-02-08 12:00:00 GPS time (11:59:42 UTC).
constexpr const char* kLogOptions = "--tow 388800 --duration 40";

std::vector<std::string> gga_times(const std::string& nmea) {
    std::vector<std::string> times;
    std::istringstream in(nmea);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("$GPGGA,", 0) == 0) times.push_back(line.substr(7, 6));
    }
    return times;
}

// The message numbers of the RTCM 3 frames in `stream`, in order.
std::vector<int> rtcm_messages(const std::string& stream) {
    std::vector<int> numbers;
    for (size_t at = 0; at + 6 <= stream.size();) {
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(stream[at + i]); };
        if (byte(0) != 0xD3) return numbers;
        const size_t length = ((byte(1) & 3u) << 8) | byte(2);
        numbers.push_back(static_cast<int>((byte(3) << 4) | (byte(4) >> 4)));
        at += 3 + length + 3;
    }
    return numbers;
}

int count(const std::vector<int>& numbers, int message) {
    int n = 0;
    for (int m : numbers) n += m == message ? 1 : 0;
    return n;
}

TEST(TimeWindow, NmeaKeepsTheFixesInsideByTheirGpsTime) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    // GPS 12:00:05 is 11:59:47 UTC: the start is inclusive, the end exclusive.
    const ProgramRun window =
        run_program({"-f", log, "--start", "2024-02-08 12:00:05", "--end", "2024-02-08 12:00:10"});
    EXPECT_EQ(window.status, 0);
    EXPECT_EQ(gga_times(window.out),
              (std::vector<std::string>{"115947", "115948", "115949", "115950", "115951"}));
    // Nothing of the seconds outside goes out, the satellites in view included.
    EXPECT_EQ(window.out.rfind("$GPGSV", 0), std::string::npos);
    EXPECT_EQ(window.out.substr(0, 7), "$GPGGA,");

    const ProgramRun decimated = run_program({"-f", log, "--interval", "15"});
    EXPECT_EQ(gga_times(decimated.out), (std::vector<std::string>{"115942", "115957", "120012"}));
}

TEST(TimeWindow, RtcmWindowsItsObservationsNotItsEphemerides) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const ProgramRun all = run_program({"-o", "rtcm", "-f", log});
    const ProgramRun window = run_program(
        {"-o", "rtcm", "-f", log, "--start", "2024-02-08 12:00:05", "--end", "2024-02-08 12:00:10"});
    EXPECT_EQ(window.status, 0);
    const std::vector<int> every = rtcm_messages(all.out), kept = rtcm_messages(window.out);
    EXPECT_GE(count(every, 1002), 38);
    EXPECT_EQ(count(kept, 1002), 5);
    EXPECT_EQ(count(kept, 1019), count(every, 1019));
    EXPECT_GT(count(kept, 1019), 0);
    const ProgramRun msm = run_program({"-o", "rtcm", "-f", log, "--rtcm", "1074,1019", "--interval", "10"});
    // 10, 20 and 30 s: the first epoch's clock message reports no satellites yet, and the
    // MSMs wait for one with three or more.
    EXPECT_EQ(count(rtcm_messages(msm.out), 1074), 3);
}

}  // namespace
