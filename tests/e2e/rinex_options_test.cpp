// The RINEX header options through the binary: values refused with a message and exit
// status 2, values taken into the file.
#include <gtest/gtest.h>

#include "binary_run.h"
#include "rinex/obs_payloads.h"
#include "support/rinex_check.h"

namespace {

Bytes one_epoch_log() {
    Mid28Fields m;
    m.sv_id = 5;
    m.gps_software_time = 345678.00025;
    return sirf_frames({mid28(m), mid7(1721, 34567800, 4, 95000, 250000)});
}

TEST(RinexOptions, ValuesThatDoNotFitAreRefusedWithExitTwo) {
    const std::string sixty_one(61, 'x'), twenty_one(21, 'x');
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--marker", sixty_one}, "skytrawl: --marker xxx"},
        {{"--marker-number", twenty_one}, "the text is longer than its 20 characters"},
        {{"--marker-type", twenty_one}, "the text is longer than its 20 characters"},
        {{"--observer", twenty_one}, "the text is longer than its 20 characters"},
        {{"--agency", std::string(41, 'x')}, "the text is longer than its 40 characters"},
        {{"--comment", "ok", "--comment", sixty_one},
         "--comment " + sixty_one + ": the text is longer than its 60"},
        {{"--comment", "tab\there"}, "the text holds characters other than printable ASCII"},
        {{"--receiver", "1,2"}, "--receiver 1,2: too few comma-separated fields"},
        {{"--receiver", "1,2,3,4"}, "too many comma-separated fields"},
        {{"--receiver", "1," + twenty_one + ",3"}, "TYPE is longer than its 20 characters"},
        {{"--antenna", "1"}, "--antenna 1: too few comma-separated fields"},
        {{"--antenna", "1,TRM55971.00     X"}, "TYPE is longer than its 16 characters"},
        {{"--antenna", "1,TRM55971.00,RADOM"}, "RADOME is longer than its 4 characters"},
        {{"--antenna-delta", "1,2"}, "--antenna-delta 1,2: expected H,E,N in metres"},
        {{"--antenna-delta", "1,2,x"}, "expected H,E,N in metres"},
        {{"--position", "1,2,3,"}, "--position 1,2,3,: expected X,Y,Z in metres"},
        {{"--position", "1e10,0,0"}, "a value does not fit the 14 columns of its header field"},
        {{"--position", "nan,0,0"}, "expected X,Y,Z in metres"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-o", "rinex"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const BinaryRun run = run_binary(args, {Stdin::pipe, one_epoch_log(), ""});
        EXPECT_EQ(run.out, "") << c.args[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 2) << c.args[0];
    }
}

TEST(RinexOptions, ValuesAtTheirWidthsAreTaken) {
    const std::string sixty(60, 'M');
    const BinaryRun run = run_binary({"-o", "rinex", "--marker", sixty, "--antenna", "SN1,TRM55971.00     ,",
                                      "--antenna-delta", "0.1234,0,-0.5", "--position", "999999999.9999,-1,0",
                                      "--receiver", ",,", "--comment", "", "--marker", "ROOF"},
                                     {Stdin::pipe, one_epoch_log(), ""});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_RINEX_SOUND(run.out);
    // The last --marker wins; an empty radome is NONE; --receiver ",," leaves VERS blank.
    for (const char* line : {
             "                                                            COMMENT             \n",
             "ROOF                                                        MARKER NAME         \n",
             "                                                            REC # / TYPE / VERS \n",
             "SN1                 TRM55971.00     NONE                    ANT # / TYPE        \n",
             "999999999.9999       -1.0000        0.0000                  APPROX POSITION XYZ \n",
             "        0.1234        0.0000       -0.5000                  ANTENNA: DELTA H/E/N\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

}  // namespace
