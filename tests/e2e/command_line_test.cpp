// The binary's command line: usage, version, bad options and their exit statuses.
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

const std::string kUsage =
    "skytrawl - Sirf binary logger\t\t$Revision: 0.4 $\n"
    "\n"
    "Usage:\n"
    "    skytrawl [-h] [options] [infile]\n"
    "    skytrawl [options] [-j N] LOG...  (each log on its own: name outputs by templates)\n"
    "\n"
    "Options:\n"
    "    -f, --infile FILE           Input file (or the operand), default: - (stdin)\n"
    "    -F, --outfile FILE          Output file, default: - (stdout)\n"
    "    -o, --outtype TYPE          Output type: dump / nmea / rinex / rinex-nav / rtcm / report /\n"
    "                                rinex3 / rinex3-nav / csv / gpx / kml / geojson / qc. default: nmea\n"
    "    -2, --gsw230                Use alternate byte order that is used on GSW 2.3.0 - 2.9.9 firmwares\n"
    "    -b, --baud SPEED            Line speed of the device named by -f: 4800 ... 921600. default: as set\n"
    "    -r, --raw FILE              Raw copy of every byte read, default: none\n"
    "        --setup                 first set the receiver on -f to SiRF binary at -b (57600)\n"
    "                                with its raw measurements on\n"
    "        --setup-only            only that, then exit\n"
    "        --setup-nmea            only bring the receiver on -f back to NMEA at -b (4800), then exit\n"
    "        --report FILE           also write the report page (as -o report) to FILE\n"
    "    -d, --dir DIR               put every output named by -F, -n, -r, --report or --name in DIR\n"
    "    -j, --jobs N                several logs: convert up to N at once, default: 1\n"
    "    -h, --help                  Help\n"
    "    -v, --version               Show version\n"
    "\n"
    "Options for dump, nmea, rinex, rinex-nav, rtcm, rinex3, rinex3-nav, csv, gpx, kml, geojson:\n"
    "        --split SPAN            a file per SPAN of the data's GPS time (15m, 1h, 1d), aligned to the "
    "day\n"
    "\n"
    "Options for rinex, rinex3:\n"
    "    -n, --nav FILE              also the navigation file, same pass (+: named as --name names)\n"
    "        --marker NAME           RINEX MARKER NAME (60 characters)\n"
    "        --marker-number NUMBER  RINEX MARKER NUMBER (20)\n"
    "        --observer NAME         RINEX OBSERVER (20)\n"
    "        --agency NAME           RINEX AGENCY (40)\n"
    "        --comment TEXT          a RINEX COMMENT line (60), repeatable\n"
    "\n"
    "Options for rinex, rinex3, rinex-nav, rinex3-nav:\n"
    "        --name STYLE            the file named from its first epoch: rinex2 (ssssdddh.yyO) or rinex3\n"
    "                                (IGS long name); .gz added: compressed\n"
    "\n"
    "Options for rinex3:\n"
    "        --marker-type TYPE      RINEX 3 MARKER TYPE (20), default: NON_GEODETIC\n"
    "\n"
    "Options for rinex, rinex3, rtcm:\n"
    "        --receiver N,TYPE,VERS  receiver number, type and version (20 each)\n"
    "        --antenna N,TYPE[,RADOME] antenna number (20), IGS type (16) and radome (4),\n"
    "                                default radome: NONE\n"
    "        --antenna-delta H,E,N   antenna height, east and north of the marker, m\n"
    "        --position X,Y,Z        marker position, ECEF m (APPROX POSITION XYZ)\n"
    "\n"
    "Options for rinex, rinex3, rtcm, csv:\n"
    "        --align                 epochs moved to the nearest whole second\n"
    "\n"
    "Options for rtcm:\n"
    "        --rtcm LIST             RTCM messages and intervals, e.g. '1074,1005(10),1019(60)'\n"
    "                                (1002 1005 1006 1008 1019 1033 1074 1077), default: 1002,1019\n"
    "        --station-id N          RTCM reference station ID, 0 - 4095, default: 0\n"
    "\n"
    "Options for nmea, rinex, rinex3, rtcm, csv, gpx, kml, geojson:\n"
    "        --start TIME            first epoch kept, GPS time \"YYYY-MM-DD HH:MM:SS\"\n"
    "        --end TIME              epochs kept before this GPS time\n"
    "        --interval SECONDS      keep epochs on multiples of SECONDS (RINEX INTERVAL)\n"
    "        --tolerance SECONDS     off a multiple by at most this much, default: 0.005\n"
    "\n"
    "Options for nmea, rinex-nav, rinex3-nav, report, csv, gpx, kml, geojson:\n"
    "        --date YYYY-MM-DD       day of the recording, for logs with only 10-bit GPS weeks\n"
    "\n"
    "Options for csv:\n"
    "        --fixes                 a row per fix second instead of the measurements\n"
    "\n"
    "Options for geojson:\n"
    "        --points                also a Point feature per fix\n"
    "\n"
    "Options for qc, report:\n"
    "        --mask DEG              elevation mask of the expected satellites, default: 10\n"
    "\n";
// The revision also stands in the first line of kUsage; the two change together.
const std::string kVersion = "skytrawl $Revision: 0.4 $\n";

TEST(CommandLine, HelpAndVersionStopTheScanAndExitZero) {
    const struct {
        std::vector<std::string> args;
        const std::string& out;
    } cases[] = {
        {{"-h"}, kUsage},
        {{"-?"}, kUsage},
        {{"--help", "-o", "bad"}, kUsage},
        {{"-o", "dump", "-h", "-f", "/nonexistent"}, kUsage},
        {{"-v"}, kVersion},
        {{"--version"}, kVersion},
        {{"-v", "-o", "bad"}, kVersion},
        {{"-v", "-x"}, kVersion},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args);
        EXPECT_EQ(run.out, c.out) << c.args[0];
        EXPECT_EQ(run.err, "") << c.args[0];
        EXPECT_EQ(run.status, 0) << c.args[0];
    }
}

// The usage text goes to standard error with the diagnostic, so that a redirected
// output (skytrawl -x -f log > out.nmea) stays empty.
TEST(CommandLine, UsageErrorsPrintTheDiagnosticAndUsageOnStandardErrorAndExitTwo) {
    const struct {
        std::vector<std::string> args;
        const char* diagnostic;
    } cases[] = {
        {{"-x"}, "invalid option -- 'x'"},
        {{"-o", "dump", "-f"}, "option requires an argument -- 'f'"},
        {{"--outtype"}, "option '--outtype' requires an argument"},
        {{"--nonsense", "-v"}, "unrecognized option '--nonsense'"},
        {{"-x", "-f", "log"}, "invalid option -- 'x'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args);
        EXPECT_EQ(run.out, "") << c.args[0];
        // The library's diagnostic names the program, not the path it was started by.
        EXPECT_EQ(run.err, "skytrawl: " + std::string(c.diagnostic) + "\n" + kUsage);
        EXPECT_EQ(run.status, 2) << c.args[0];
    }
}

// -b takes the standard line speeds alone; any other value is a usage error with the
// usage text on standard error, and so is a speed for an input that is no terminal.
TEST(CommandLine, LineSpeedMustBeStandardAndNeedsATerminalDevice) {
    for (const char* speed :
         {"0", "4799", "57600 ", "+9600", "1e5", "", "1000000", "99999999999", "38400x"}) {
        const ProgramRun run = run_program({"-o", "dump", "-b", speed});
        EXPECT_EQ(run.out, "") << speed;
        EXPECT_EQ(run.err, "skytrawl: -b " + std::string(speed) +
                               ": not a standard line speed (4800, 9600, 19200, 38400, 57600, 115200, "
                               "230400, 460800 or 921600)\n" +
                               kUsage)
            << speed;
        EXPECT_EQ(run.status, 2) << speed;
    }
    TempDir dir;
    const std::string log = dir.write("log.sirf", sirf_frame(PayloadBuilder(190).raw({0x01})));
    const struct {
        std::vector<std::string> args;
        std::string err;
    } misplaced[] = {
        {{"-b", "57600", "-f", log}, "skytrawl: -b 57600: " + log + " is not a terminal device\n"},
        {{"--baud", "4800", "-f", "/dev/null"}, "skytrawl: -b 4800: /dev/null is not a terminal device\n"},
        {{"--baud=921600"},
         "skytrawl: -b 921600: sets the speed of a terminal device named with -f; standard input is left "
         "as it is\n"},
    };
    for (const auto& c : misplaced) {
        const ProgramRun run = run_program(c.args, {Stdin::file, {}, log});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 2);
    }
    // Every standard speed is taken as an option (the input then decides).
    for (const char* speed :
         {"4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"}) {
        EXPECT_EQ(run_program({"-b", speed, "-f", log}).status, 2) << speed;
        EXPECT_EQ(run_program({"-o", "dump", "-f", log, "-b", speed, "-v"}).status, 0) << speed;
    }
}

TEST(CommandLine, WrongOutputTypeExitsOneEvenAfterValidOptions) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", "Dump"}, {"-f", "-", "-o", "dump", "-o", "rinex_nav"}, {"--outtype=", "-v"}}) {
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "Wrong output type\nOutput types: dump, nmea, rinex, rinex-nav, rtcm, report, rinex3, "
                  "rinex3-nav, csv, gpx, kml, geojson, qc\n");
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
