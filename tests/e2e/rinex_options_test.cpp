// The RINEX header options through the binary: values refused with a message and exit
// status 2, values taken into the file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "rinex/obs_payloads.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

using namespace skytrawl;

namespace {

// Epochs of three satellites at 1 Hz, the first at 2013-01-03 00:00:00.
Bytes epochs_log(int count) {
    // Each second is three MID 28 payloads, one for each channel, followed by the MID 7 with the
    // clock data for them.
    std::vector<Bytes> payloads;
    for (int second = 0; second < count; ++second) {
        for (uint8_t channel = 0; channel < 3; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(5 + channel);
            // The software time runs ahead by the clock bias given to mid7 below: 0.00025 s is its
            // 250000 ns. Taken off, the epochs fall on the whole seconds 345600, 345601 and so on,
            // which the expected header and epoch lines rely on.
            m.gps_software_time = 345600.00025 + second;
            payloads.push_back(mid28(m));
        }
        // Week 1721 and 345600 s, four days after the week's Sunday start, give 2013-01-03
        // 00:00:00. This time is in hundredths of a second, so one second is 100.
        payloads.push_back(mid7(1721, 34560000 + 100 * second, 3, 95000, 250000));
    }
    return sirf_frames(payloads);
}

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
        {{"--start", "2013-01-03 00:00"}, "--start 2013-01-03 00:00: expected a GPS date and time"},
        {{"--end", "1980-01-05"}, "--end 1980-01-05: expected a GPS date and time"},
        {{"--interval", "0"}, "--interval 0: expected seconds above 0"},
        {{"--interval", "1s"}, "expected seconds above 0"},
        {{"--tolerance", "-0.1"}, "--tolerance -0.1: expected seconds from 0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-o", "rinex"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = run_program(args, {Stdin::pipe, one_epoch_log(), ""});
        EXPECT_EQ(run.out, "") << c.args[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 2) << c.args[0];
    }
}

TEST(RinexOptions, ValuesAtTheirWidthsAreTaken) {
    const std::string sixty(60, 'M');
    const ProgramRun run =
        run_program({"-o", "rinex", "--marker", sixty, "--antenna", "SN1,TRM55971.00     ,",
                     "--antenna-delta", "0.1234,0,-0.5", "--position", "999999999.9999,-1,0", "--receiver",
                     ",,", "--comment", "", "--marker", "ROOF"},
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

const char* const kFirstObs =
    "  2013     1     3     0     0    0.0000000                 TIME OF FIRST OBS   \n";
const char* const kEnd = "                                                            END OF HEADER       \n";

TEST(RinexOptions, IntervalAndLastObsFilledOnAFileLeftOutOnAPipe) {
    setenv("SKYTRAWL_NOW", "1362492420", 1);  // the runs' files compared byte for byte
    const TempDir dir;
    const std::string input = dir.write("log.sirf", epochs_log(7));
    for (const char* kind : {"rinex", "rinex3"}) {
        SCOPED_TRACE(kind);
        const bool v3 = std::string(kind) == "rinex3";
        const std::string first =
            v3 ? "  2013     1     3     0     0    0.0000000     GPS         TIME OF FIRST OBS   \n"
               : kFirstObs;
        const std::string last =
            v3 ? "  2013     1     3     0     0    6.0000000     GPS         TIME OF LAST OBS    \n"
               : "  2013     1     3     0     0    6.0000000                 TIME OF LAST OBS    \n";
        const std::string interval =
            "     1.000                                                  INTERVAL            \n";
        const std::string file = dir / "out.obs";
        const ProgramRun on_file = run_program({"-o", kind, "-f", input, "-F", file});
        EXPECT_EQ(on_file.status, 0);
        const std::string filled = read_file(file);
        EXPECT_RINEX_SOUND(filled);
        EXPECT_NE(filled.find(first + interval + last), std::string::npos) << filled;

        const ProgramRun on_pipe = run_program({"-o", kind, "-f", input}, {}, {Stdout::pipe});
        EXPECT_EQ(on_pipe.status, 0);
        EXPECT_RINEX_SOUND(on_pipe.out);
        EXPECT_EQ(on_pipe.out.find("INTERVAL"), std::string::npos);
        EXPECT_EQ(on_pipe.out.find("TIME OF LAST OBS"), std::string::npos);
        // The same file, but for the two lines.
        std::string without = filled;
        without.erase(without.find(interval), interval.size());
        without.erase(without.find(last), last.size());
        EXPECT_EQ(on_pipe.out, without);

        // A file opened for appending writes at its end whatever the position: as a pipe.
        const std::string appended = dir / "appended.obs";
        ASSERT_EQ(run_program({"-o", kind, "-f", input}, {}, {Stdout::append, appended}).status, 0);
        EXPECT_EQ(read_file(appended), on_pipe.out);
        std::remove(appended.c_str());

        // With --interval, INTERVAL is known at once: on a pipe too.
        const ProgramRun decimated =
            run_program({"-o", kind, "-f", input, "--interval", "2"}, {}, {Stdout::pipe});
        EXPECT_RINEX_SOUND(decimated.out);
        EXPECT_NE(decimated.out.find(first +
                                     "     2.000                                                  INTERVAL"),
                  std::string::npos)
            << decimated.out;
        EXPECT_EQ(decimated.out.find("TIME OF LAST OBS"), std::string::npos);
    }
}

TEST(RinexOptions, WindowOnTheCommandLine) {
    const ProgramRun run = run_program({"-o", "rinex", "--start", "2013-01-03 00:00:02", "--end",
                                        "2013-01-03T00:00:05", "--interval", "2", "--tolerance", "0.001"},
                                       {Stdin::pipe, epochs_log(8), ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_RINEX_SOUND(run.out);
    EXPECT_NE(
        run.out.find("  2013     1     3     0     0    2.0000000                 TIME OF FIRST OBS   \n"),
        std::string::npos);
    EXPECT_NE(run.out.find(" 13  1  3  0  0  2.0000000  0  3G 5G 6G 7\n"), std::string::npos);
    EXPECT_NE(run.out.find(" 13  1  3  0  0  4.0000000  0  3G 5G 6G 7\n"), std::string::npos);
    EXPECT_EQ(run.out.find(" 13  1  3  0  0  3.0000000"), std::string::npos);
    EXPECT_EQ(run.out.find(" 13  1  3  0  0  6.0000000"), std::string::npos);
}

}  // namespace
