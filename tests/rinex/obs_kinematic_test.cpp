// RTKLIB's rnx2rtkp on our observation files of two simulated receivers 865 m apart:
// carrier-phase kinematic solutions with the rover's antenna and its delta H/E/N taken
// from our header, and the single-point and kinematic solutions of our RINEX 3.04 files
// equal to those of our RINEX 2.11 files, epoch by epoch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// Earth-centred X, Y and Z in metres. kRoverStation hands the simulator the same numbers as text,
// so the two must change together, or the accuracy checks compare with the wrong place.
constexpr double kRover[3] = {4027894.0, 307045.0, 4919474.0};
constexpr const char* kRoverStation = "4027894,307045,4919474";
// The differences to the rover are 600, 500 and -600 m. The base is converted with this position
// because the kinematic solution reads it from the header.
constexpr const char* kBaseStation = "4028494,307545,4918874";

struct Fixture {
    TempDir dir;

    // The simulator's log of a receiver at `station`.
    std::string log(const std::string& name, const char* station) {
        return simulated_log(
            dir, std::string("--station ") + station + " --tow 388800 --duration 120 --noise 0", name);
    }
    // Our conversion of `log` with `options` into `name`, checked.
    std::string convert(const std::string& log, const std::string& options, const std::string& name) {
        const std::string path = dir / name;
        std::vector<std::string> args{"-f", log, "-F", path};
        for (std::string& word : words_of(options)) args.push_back(word);
        EXPECT_EQ(run_program(args).status, 0);
        EXPECT_RINEX_SOUND(read_file(path));
        return path;
    }
};

struct Solution {
    std::string time;
    double xyz[3];
    int quality;
};

// header must point to a string; comment lines are appended to it, so a string used for two calls
// holds both headers.
std::vector<Solution> read_solutions(const std::string& path, std::string* header) {
    std::vector<Solution> all;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '%') {
            *header += line + "\n";
            continue;
        }
        std::istringstream fields(line);
        std::string date, time;
        Solution s;
        // Anything that does not begin with date, time, three coordinates and a quality number is
        // passed over; further columns are ignored.
        if (!(fields >> date >> time >> s.xyz[0] >> s.xyz[1] >> s.xyz[2] >> s.quality)) continue;
        s.time = date + " " + time;
        all.push_back(s);
    }
    return all;
}

// An ANTEX file with one antenna of zero phase-centre offsets and variations, so that
// RTKLIB names the antenna it takes from our header in its solution header.
void write_antex(const std::string& path, const std::string& type_and_radome) {
    auto line = [](const std::string& content, const char* label) {
        // 60 columns of content, 20 of label, a newline and the terminating zero make 82.
        char text[82];
        std::snprintf(text, sizeof text, "%-60s%-20s\n", content.c_str(), label);
        return std::string(text);
    };
    std::string noazi = "   NOAZI";
    // Zenith angles from 0 to 90 degrees in steps of 5 need 90 / 5 + 1 = 19 values, in agreement
    // with the ZEN1 / ZEN2 / DZEN record.
    for (int i = 0; i < 19; ++i) noazi += "    0.00";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before rnx2rtkp opens it.
    std::ofstream(path) << line("     1.4            M", "ANTEX VERSION / SYST")
                        << line("A", "PCV TYPE / REFANT") << line("", "END OF HEADER")
                        << line("", "START OF ANTENNA") << line(type_and_radome, "TYPE / SERIAL NO")
                        << line("     0.0", "DAZI") << line("     0.0  90.0   5.0", "ZEN1 / ZEN2 / DZEN")
                        << line("     1", "# OF FREQUENCIES") << line("   G01", "START OF FREQUENCY")
                        << line("      0.00      0.00      0.00", "NORTH / EAST / UP") << noazi << "\n"
                        << line("   G01", "END OF FREQUENCY") << line("", "END OF ANTENNA");
}

std::vector<Solution> single(Fixture& f, const std::string& rover, const std::string& nav) {
    {
        // The inner block closes the configuration before the command below reads it.
        std::ofstream conf(f.dir / "single.conf");
        conf << "pos1-posmode=single\npos1-ionoopt=brdc\npos1-tropopt=saas\nout-solformat=xyz\n";
    }
    const std::string out = f.dir / "single.pos";
    EXPECT_EQ(run("rnx2rtkp -k " + ::quoted(f.dir / "single.conf") + " -o " + ::quoted(out) + " " +
                  ::quoted(rover) + " " + ::quoted(nav) + " >/dev/null 2>&1"),
              0);
    std::string header;
    // The solutions are read into memory here, because the next call writes to the same file name.
    return read_solutions(out, &header);
}

std::vector<Solution> kinematic(Fixture& f, const std::string& rover, const std::string& base,
                                const std::string& nav, std::string* header) {
    write_antex(f.dir / "antennas.atx", "TRM55971.00     TZGD");
    {
        std::ofstream conf(f.dir / "kinematic.conf");
        // The asterisk makes RTKLIB take the rover's antenna and its delta from the observation
        // header, and rinexhead does the same for the base's position. out-outopt=on prints the
        // options into the solution header, where the antenna line is looked for.
        conf << "pos1-posmode=kinematic\npos1-frequency=l1\npos1-elmask=10\npos2-armode=continuous\n"
                "ant1-anttype=*\nant2-postype=rinexhead\nout-solformat=xyz\nout-outopt=on\n"
                "file-rcvantfile="
             << f.dir / "antennas.atx"
             << "\n";
    }
    const std::string out = f.dir / "kinematic.pos";
    // The order of the files matters: rnx2rtkp takes the first observation file as the rover and
    // the second as the base.
    EXPECT_EQ(run("rnx2rtkp -k " + ::quoted(f.dir / "kinematic.conf") + " -o " + ::quoted(out) + " " +
                  ::quoted(rover) + " " + ::quoted(base) + " " + ::quoted(nav) + " >/dev/null 2>&1"),
              0);
    return read_solutions(out, header);
}

TEST(RinexObsKinematic, RoverAntennaDeltaFromOurHeaderMovesTheMarker) {
    if (!tool_available("rnx2rtkp")) GTEST_SKIP() << "rnx2rtkp not found: install the Debian package rtklib";
    Fixture f;
    const std::string rover_log = f.log("rover.sirf", kRoverStation),
                      base_log = f.log("base.sirf", kBaseStation);
    const std::string nav = f.convert(rover_log, "-o rinex-nav", "rover.nav");
    const std::string base =
        f.convert(base_log, std::string("-o rinex --position ") + kBaseStation, "base.obs");
    const std::string rover = f.convert(
        rover_log, "-o rinex --antenna 5000118,TRM55971.00,TZGD --antenna-delta 1.5,0,0", "rover.obs");
    std::string header;
    const std::vector<Solution> fixes = kinematic(f, rover, base, nav, &header);
    // RTKLIB names the antenna (type and radome) and gives the delta as east, north, up.
    EXPECT_NE(header.find("% antenna1  : TRM55971.00     TZGD  ( 0.0000  0.0000  1.5000)"), std::string::npos)
        << header;
    ASSERT_GE(fixes.size(), 100u);
    // The simulated antenna stands at the rover's station; the marker 1.5 m below it.
    const double lat = std::atan2(kRover[2], std::hypot(kRover[0], kRover[1]));
    const double lon = std::atan2(kRover[1], kRover[0]);
    const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    const Solution& last = fixes.back();
    EXPECT_EQ(last.quality, 1) << "an integer-fixed solution expected";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(last.xyz[i], kRover[i] - 1.5 * up[i], 0.05) << i;
}

void expect_same_solutions(const std::vector<Solution>& a, const std::vector<Solution>& b, const char* what) {
    // Unequal sizes end this helper before b is read out of range. The calling test continues
    // regardless.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time) << what << " " << i;
        EXPECT_EQ(a[i].quality, b[i].quality) << what << " " << a[i].time;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[i].xyz[k], b[i].xyz[k], 0.0001) << what << " " << a[i].time;
    }
}

TEST(RinexObsKinematic, Version304GivesTheSolutionsOf211EpochByEpoch) {
    if (!tool_available("rnx2rtkp")) GTEST_SKIP() << "rnx2rtkp not found: install the Debian package rtklib";
    Fixture f;
    const std::string rover_log = f.log("rover.sirf", kRoverStation),
                      base_log = f.log("base.sirf", kBaseStation);
    const std::string base_position = std::string(" --position ") + kBaseStation;
    const std::string nav2 = f.convert(rover_log, "-o rinex-nav", "rover.nav");
    const std::string nav3 = f.convert(rover_log, "-o rinex3-nav", "rover.rnx.nav");
    const std::string rover2 = f.convert(rover_log, "-o rinex", "rover.obs");
    const std::string rover3 = f.convert(rover_log, "-o rinex3", "rover.rnx");
    const std::string base2 = f.convert(base_log, "-o rinex" + base_position, "base.obs");
    const std::string base3 = f.convert(base_log, "-o rinex3" + base_position, "base.rnx");

    const std::vector<Solution> single2 = single(f, rover2, nav2), single3 = single(f, rover3, nav3);
    EXPECT_GE(single2.size(), 115u);
    expect_same_solutions(single2, single3, "single point");

    std::string header;
    const std::vector<Solution> fixed2 = kinematic(f, rover2, base2, nav2, &header);
    const std::vector<Solution> fixed3 = kinematic(f, rover3, base3, nav3, &header);
    EXPECT_GE(fixed2.size(), 115u);
    expect_same_solutions(fixed2, fixed3, "kinematic");
    ASSERT_FALSE(fixed3.empty());
    EXPECT_EQ(fixed3.back().quality, 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fixed3.back().xyz[k], kRover[k], 0.05);
}

}  // namespace
