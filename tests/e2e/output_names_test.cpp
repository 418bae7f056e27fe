// Outputs named from the data: templates with keywords for -F, -n, -r and --report, the
// standard names of --name (with -n + and -d), each file named from its first epoch and
// holding what the same run with plain names writes; a name that reaches the input or
// another output is refused, as a plain one is, and the input is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/output_files.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// A log of 20 minutes from 2024-02-08 12:00 GPS (week 2300, Thursday), at 1 Hz.
constexpr const char* kLogOptions = "--tow 388800 --duration 1200";

}  // namespace

TEST(OutputNames, TemplatesTakeTheFirstEpochsTime) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const FixedNow now;
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    const ProgramRun named =
        run_program({"-o", "rinex", "-f", log, "--marker", "ROOF", "-d", out, "-F", "%r-%Y%m%d-%h%M-%n%H.obs",
                     "-n", "%r-%W-%D.nav", "-r", "raw-%i-%y.sirf", "--report", "page-%%-%Y.html"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "");
    EXPECT_EQ(files_in(out), (std::set<std::string>{"ROOF-20240208-1200-039m.obs", "ROOF-2300-4.nav",
                                                    "raw-log-24.sirf", "page-%-2024.html"}));
    // The files the same run writes under plain names.
    const ProgramRun plain =
        run_program({"-o", "rinex", "-f", log, "--marker", "ROOF", "-F", dir / "p.obs", "-n", dir / "p.nav",
                     "-r", dir / "p.raw", "--report", dir / "p.html"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string obs = read_file(out + "/ROOF-20240208-1200-039m.obs");
    EXPECT_TRUE(obs == read_file(dir / "p.obs"));
    EXPECT_RINEX_SOUND(obs);
    EXPECT_TRUE(read_file(out + "/ROOF-2300-4.nav") == read_file(dir / "p.nav"));
    EXPECT_TRUE(read_file(out + "/raw-log-24.sirf") == read_file(log));
    EXPECT_FALSE(read_file(out + "/page-%-2024.html").empty());
}

TEST(OutputNames, StandardNamesOfBothVersions) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const FixedNow now;
    const struct {
        std::vector<std::string> args;
        std::set<std::string> files;
        const char* obs;
        const char* nav;
        bool compressed;
    } cases[] = {
        {{"-o", "rinex", "--name", "rinex2", "-n", "+", "--marker", "0759"},
         {"0759039m.24O", "0759039m.24N"},
         "0759039m.24O",
         "0759039m.24N",
         false},
        {{"-o", "rinex3", "--name", "rinex3.gz", "-n", "+", "--marker", "075900JPN", "--interval", "30"},
         {"075900JPN_R_20240391200_20M_30S_MO.rnx.gz", "075900JPN_R_20240391200_20M_GN.rnx.gz"},
         "075900JPN_R_20240391200_20M_30S_MO.rnx.gz",
         "075900JPN_R_20240391200_20M_GN.rnx.gz",
         true},
        {{"-o", "rinex3-nav", "--name", "rinex3", "--marker", "ROOF"},
         {"ROOF00XXX_R_20240391200_20M_GN.rnx"},
         nullptr,
         "ROOF00XXX_R_20240391200_20M_GN.rnx",
         false},
    };
    for (const auto& c : cases) {
        const std::string out = dir / ("out-" + std::to_string(&c - cases));
        std::filesystem::create_directory(out);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-f", log, "-d", out});
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(files_in(out), c.files) << c.args[1];
        const auto text = [&](const char* name) {
            return c.compressed ? inflated(dir, out + "/" + name) : read_file(out + "/" + name);
        };
        if (c.obs != nullptr) { EXPECT_RINEX_SOUND(text(c.obs)); }
        EXPECT_RINEX_SOUND(text(c.nav));
    }
}

// A name from the data that reaches the input, or another output of the run, is
// refused when it is known; what was written stays in the part file, and the input is
// untouched.
TEST(OutputNames, ANameThatReachesTheInputOrAnotherOutputIsRefused) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kLogOptions);
    const std::string original = read_file(log);
    const ProgramRun onto_input = run_program({"-o", "dump", "-f", log, "-F", dir / "%i.sirf"});
    EXPECT_EQ(onto_input.status, 1);
    EXPECT_NE(onto_input.err.find(
                  ": the output file is the input file; refusing to overwrite it; what was written is in "),
              std::string::npos)
        << onto_input.err;
    EXPECT_TRUE(read_file(log) == original);
    const ProgramRun twice =
        run_program({"-o", "rinex", "-f", log, "-F", dir / "%Y.rnx", "-n", dir / "%Y.rnx"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find(dir / "2024.rnx: the file is another output of the run; refusing"),
              std::string::npos)
        << twice.err;
}

TEST(OutputNames, NamesTheDataCannotCompleteAreRefused) {
    const TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* message;
        int status;
    } cases[] = {
        {{"-o", "nmea", "-F", "x-%q.nmea"}, "skytrawl: -F x-%q.nmea: %q is no name keyword", 2},
        {{"-o", "nmea", "-r", "raw-%"}, "skytrawl: -r raw-%: %% is no name keyword", 2},
        {{"-o", "rinex", "-F", "%Y/obs.rnx"},
         "skytrawl: -F %Y/obs.rnx: keywords name the file, not its folder",
         2},
        {{"-o", "rinex", "--name", "rinex4"}, "skytrawl: --name rinex4: the names are rinex2 or rinex3", 2},
        {{"-o", "rinex", "--name", "rinex2", "-F", "x.obs"},
         "skytrawl: --name names the output; -F x.obs as well",
         2},
        {{"-o", "rinex", "-n", "+"}, "skytrawl: -n +: the navigation file takes the name of --name", 2},
        {{"-o", "nmea", "--name", "rinex2"}, "--name", 2},
        {{"-o", "rinex", "-d", "no-such-folder", "-F", "x"}, "skytrawl: -d no-such-folder: not a folder", 2},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args, {Stdin::pipe, {}, ""});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A log without an epoch names no file by its time: what was written is kept aside.
    const std::string log = simulated_log(dir, "--duration 30 --generation sirf2");
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    const ProgramRun no_epoch = run_program({"-o", "dump", "-f", log, "-F", out + "/%Y.txt"});
    EXPECT_EQ(no_epoch.status, 1);
    EXPECT_NE(no_epoch.err.find("%Y.txt: no epoch in the log to name the file by; what was written is in " +
                                out + "/skytrawl-"),
              std::string::npos)
        << no_epoch.err;
    ASSERT_EQ(files_in(out).size(), 1u);
    EXPECT_TRUE(read_file(out + "/" + *files_in(out).begin()) == run_program({"-o", "dump", "-f", log}).out);
    // ... and a run that writes nothing leaves no file behind.
    const std::string empty = dir / "empty";
    std::filesystem::create_directory(empty);
    EXPECT_EQ(run_program({"-o", "rinex", "-f", log, "-F", empty + "/%Y.obs"}).status, 3);
    EXPECT_TRUE(files_in(empty).empty());
}
