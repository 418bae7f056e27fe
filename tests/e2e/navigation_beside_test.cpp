// -n FILE: the navigation file written in the same pass as the observations, byte for
// byte the file a separate -o rinex-nav (rinex3-nav) run writes; every output path of a
// run differs from the input and from each other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "rinex/obs_payloads.h"
#include "support/output_files.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

using namespace skytrawl;

namespace {

// A simulated log of 5 minutes with its broadcast ephemerides and page 18.
constexpr const char* kLogOptions = "--tow 388800 --duration 300";

TEST(NavigationBeside, SameBytesAsSeparateRunsOfBothVersions) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const FixedNow now;
    for (const std::string version : {"rinex", "rinex3"}) {
        SCOPED_TRACE(version);
        const std::string obs = dir / "both.obs", nav = dir / "both.nav";
        const std::string alone_obs = dir / "alone.obs", alone_nav = dir / "alone-" + version + ".nav";
        const ProgramRun both = run_program(
            {"-f", log, "-o", version, "--marker", "ROOF", "-F", obs, "-n", nav, "--interval", "2"});
        EXPECT_EQ(both.status, 0) << both.err;
        EXPECT_EQ(
            run_program({"-f", log, "-o", version, "--marker", "ROOF", "-F", alone_obs, "--interval", "2"})
                .status,
            0);
        EXPECT_EQ(run_program({"-f", log, "-o", version + "-nav", "-F", alone_nav}).status, 0);
        const std::string nav_text = read_file(nav), obs_text = read_file(obs);
        EXPECT_EQ(nav_text, read_file(alone_nav));
        EXPECT_EQ(obs_text, read_file(alone_obs));
        EXPECT_NE(nav_text.find(version == "rinex" ? "ION ALPHA" : "GPSA"), std::string::npos);
        EXPECT_RINEX_SOUND(nav_text);
        EXPECT_RINEX_SOUND(obs_text);
    }
    // The short form has its long one.
    const ProgramRun long_form =
        run_program({"-f", log, "-o", "rinex", "-F", dir / "l.obs", "--nav", dir / "l.nav"});
    EXPECT_EQ(long_form.status, 0);
    EXPECT_EQ(read_file(dir / "l.nav"), read_file(dir / "alone-rinex.nav"));
}

TEST(NavigationBeside, EveryOutputPathDiffersFromTheInputAndTheOthers) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const std::string obs = dir / "out.obs";
    const struct {
        std::vector<std::string> args;
        std::string message;
        int status;
    } cases[] = {
        {{"-F", obs, "-n", obs}, obs + ": the file is the run's output; refusing", 1},
        // Another name of the same file.
        {{"-F", obs, "-n", dir / "./out.obs"}, ": the file is the run's output; refusing", 1},
        {{"-F", obs, "-n", log}, log + ": the output file is the input file; refusing", 1},
        {{"-F", obs, "-r", dir / "raw.sirf", "-n", dir / "raw.sirf"},
         ": the file is the run's raw copy; refusing",
         1},
        {{"-F", obs, "-r", obs}, "the raw copy would overwrite the output", 1},
        {{"-F", obs, "-n", dir / "page.html", "--report", dir / "page.html"},
         ": the file is another output of the run; refusing",
         1},
        {{"-F", obs, "--report", obs}, ": the file is the run's output; refusing", 1},
        {{"-F", log}, "the output file is the input file", 1},
        {{"-n", "-"}, "skytrawl: -n -: the navigation file needs a name of its own", 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-f", log, "-o", "rinex"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The input was not touched.
    EXPECT_GT(read_file(log).size(), 100000u);
}

TEST(NavigationBeside, ALogWithoutSubframesLeavesTheNavigationFileEmptyAndSaysSo) {
    const TempDir dir;
    Mid28Fields m;
    m.sv_id = 5;
    m.gps_software_time = 345678.00025;
    const Bytes log = sirf_frames({mid28(m), mid7(1721, 34567800, 4, 95000, 250000)});
    const ProgramRun run =
        run_program({"-o", "rinex", "-F", dir / "o.obs", "-n", dir / "o.nav"}, {Stdin::pipe, log, ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "skytrawl: " + dir / "o.nav" +
                           ": rinex-nav wrote nothing: needs complete subframes 1 to 3 in MID 8\n");
    EXPECT_EQ(read_file(dir / "o.nav"), "");
    EXPECT_RINEX_SOUND(read_file(dir / "o.obs"));
}

TEST(NavigationBeside, OnlyWithTheObservationKinds) {
    for (const char* kind : {"nmea", "dump", "rtcm", "rinex-nav", "rinex3-nav", "report"}) {
        const ProgramRun run = run_program({"-o", kind, "-n", "x.nav"});
        EXPECT_EQ(run.status, 2) << kind;
        EXPECT_EQ(run.err, "skytrawl: -n has no effect on -o " + std::string(kind) +
                               ": it applies to -o rinex and rinex3\n")
            << kind;
    }
}

}  // namespace
