// The RTCM stream options through the binary: lists and values refused with a message
// and exit status 2.
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

TEST(RtcmOptions, MalformedValuesAreRefusedWithExitTwo) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--rtcm", "1074,1003"}, "skytrawl: --rtcm 1074,1003: expected a list of 1002, 1005"},
        {{"--rtcm", "1074,"}, "skytrawl: --rtcm 1074,: expected"},
        {{"--rtcm", "1005(0)"}, "skytrawl: --rtcm 1005(0): expected"},
        {{"--rtcm", "1005(10"}, "skytrawl: --rtcm 1005(10: expected"},
        {{"--station-id", "4096"}, "skytrawl: --station-id 4096: expected a number from 0 to 4095"},
        {{"--station-id", "-1"}, "skytrawl: --station-id -1: expected a number from 0 to 4095"},
        // The height must fit message 1006, whatever the order of the options.
        {{"--antenna-delta", "6.5536,0,0", "--rtcm", "1074,1005"},
         "skytrawl: --antenna-delta 6.5536: message 1006 holds an antenna height from 0 to 6.5535 m"},
        {{"--rtcm", "1006", "--antenna-delta", "-0.1,0,0"}, "--antenna-delta -0.1000: message 1006 holds"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-o", "rtcm"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = run_program(args, {Stdin::pipe, {}, ""});
        EXPECT_EQ(run.out, "") << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 2) << c.args[1];
    }
}

// Without a station position message the height is the RINEX header's business only.
TEST(RtcmOptions, AnyHeightWithoutAStationPositionMessage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", "rtcm", "--antenna-delta", "10,0,0"},
             {"-o", "rtcm", "--antenna-delta", "10,0,0", "--rtcm", "1002,1008"},
             {"-o", "rinex", "--antenna-delta", "10,0,0"}}) {
        const ProgramRun run = run_program(args, {Stdin::pipe, {}, ""});
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

}  // namespace
