// Checksum-valid damaged frames never break a file's layout: a week of 10 000 or more
// leaves the RINEX header field it does not fit out (and a peer reads the file), and an
// NMEA sentence whose fields are out of range is not written, every other one whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "nmea/nmea_fixtures.h"
#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// The frames of a log, each with its payload's MID; bytes between frames are dropped.
std::vector<Bytes> frames_of(const std::string& log) {
    std::vector<Bytes> frames;
    for (size_t i = 0; i + 8 <= log.size();) {
        const size_t length = static_cast<uint8_t>(log[i + 2]) << 8 | static_cast<uint8_t>(log[i + 3]);
        if (log[i] != '\xA0' || log[i + 1] != '\xA2' || i + 8 + length > log.size()) {
            ++i;
            continue;
        }
        frames.emplace_back(log.begin() + static_cast<long>(i),
                            log.begin() + static_cast<long>(i + 8 + length));
        i += 8 + length;
    }
    return frames;
}

// A MID 41 with a fix whose extended week is `week`, or a MID 7 of nine satellites.
Bytes damaged_week_frame(uint8_t mid, uint32_t week) {
    if (mid == 7)
        return sirf_frame(
            PayloadBuilder(7).u16(week).u32(34560000).u8(9).u32(96000).u32(150000).u32(0).bytes());
    return sirf_frame(PayloadBuilder(41).u16(0).u16(4).u16(week).zeros(84).bytes());
}

// The number of ephemeris records in a RINEX 3 navigation file ("G05 2024 ...").
size_t records_in(const std::string& text) {
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.size() > 3 && line[0] == 'G' && line[3] == ' ';
    return count;
}

// Before every subframe a damaged frame with week 12 345: every ionosphere and UTC line
// is written while the week is out of its field. The navigation file stays sound and
// convbin reads every record of it (before, TIME SYSTEM CORR had 81 columns, ate the
// first byte of END OF HEADER, and convbin read nothing).
TEST(DamagedFrames, AWeekPastItsFieldKeepsTheRinexFilesReadable) {
    if (!tool_available("convbin")) GTEST_SKIP() << "convbin not found: install the Debian package rtklib";
    TempDir dir;
    // From just before the frame that carries page 18 (ionosphere and UTC).
    const std::string clean = simulated_log(dir, "--tow 345505 --duration 90");
    for (uint8_t mid : {uint8_t{7}, uint8_t{41}}) {
        SCOPED_TRACE("damaged MID " + std::to_string(mid));
        Bytes log;
        for (const Bytes& frame : frames_of(read_file(clean))) {
            if (frame[4] == 8) {
                const Bytes damaged = damaged_week_frame(mid, 12345);
                log.insert(log.end(), damaged.begin(), damaged.end());
            }
            log.insert(log.end(), frame.begin(), frame.end());
        }
        const std::string input = dir.write("damaged.sirf", log);
        const std::string nav = dir / "ours.rnx", obs = dir / "ours.obs", nav2 = dir / "ours.nav";
        ASSERT_EQ(run_program({"-f", input, "-o", "rinex3-nav", "-F", nav}).status, 0);
        ASSERT_EQ(run_program({"-f", input, "-o", "rinex3", "-F", obs, "-n", nav2}).status, 0);
        const std::string text = read_file(nav);
        EXPECT_RINEX_SOUND(text);
        EXPECT_RINEX_SOUND(read_file(obs));
        EXPECT_RINEX_SOUND(read_file(nav2));
        EXPECT_EQ(text.find("TIME SYSTEM CORR"), std::string::npos) << text.substr(0, 800);
        EXPECT_NE(text.find("IONOSPHERIC CORR"), std::string::npos);
        ASSERT_GT(records_in(text), 0u);
        const std::string peer = dir / "peer.nav";
        std::remove(peer.c_str());
        ASSERT_EQ(run("convbin -r rinex " + quoted(nav) + " -n " + quoted(peer) + " -o " +
                      quoted(dir / "peer.obs") + " >/dev/null 2>&1"),
                  0);
        EXPECT_EQ(records_in(read_file(peer)), records_in(text));
    }
}

// Damaged MID 41 fields, each in a log of its own: the sentences that carry the field are
// left out, the others of the set are written as from the sound record, and every line
// stays within NMEA's 82 characters.
TEST(DamagedFrames, SentencesWithFieldsOutOfRangeAreLeftOut) {
    TempDir dir;
    const auto sentences_of = [&dir](const Geodetic& g) {
        const std::string log = dir.write("fix.sirf", sirf_frame(mid41_payload(g)));
        const ProgramRun run = run_program({"-f", log, "-o", "nmea"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    const std::string sound = sentences_of(Geodetic{});
    const auto sentence = [&sound](const char* type) {
        const size_t at = sound.find(std::string("$GP") + type);
        return sound.substr(at, sound.find('\n', at) + 1 - at);
    };
    ASSERT_EQ(sound, sentence("GGA") + sentence("RMC") + sentence("GLL") + sentence("GSA") + sentence("VTG"));
    Geodetic hour, minute, second, leap, satellites, latitude, longitude, altitude;
    hour.utc_hour = 181;
    minute.utc_minute = 60;
    second.utc_second = 61000;
    leap.utc_second = 60999;
    satellites.svs_in_fix = 120;
    latitude.latitude = 910000000;
    longitude.longitude = -1810000000;
    altitude.altitude_ellipsoid = 2147483647;
    altitude.altitude_msl = -2147483647;
    const struct {
        const char* name;
        Geodetic fix;
        std::set<std::string> left_out;
    } cases[] = {
        {"hour 181", hour, {"GGA", "RMC", "GLL"}},
        {"minute 60", minute, {"GGA", "RMC", "GLL"}},
        {"second 61", second, {"GGA", "RMC", "GLL"}},
        {"leap second", leap, {}},
        {"120 satellites", satellites, {"GGA"}},
        {"latitude beyond 90", latitude, {"GGA", "RMC", "GLL"}},
        {"longitude beyond 180", longitude, {"GGA", "RMC", "GLL"}},
        {"GGA of 88 characters", altitude, {"GGA"}},
    };
    std::string all;
    for (const auto& c : cases) {
        const std::string out = sentences_of(c.fix);
        all += out;
        std::string expected;
        for (const char* type : {"GGA", "RMC", "GLL", "GSA", "VTG"}) {
            if (c.left_out.count(type) != 0) {
                EXPECT_EQ(out.find(std::string("$GP") + type), std::string::npos) << c.name << "\n" << out;
                continue;
            }
            const size_t at = out.find(std::string("$GP") + type);
            ASSERT_NE(at, std::string::npos) << c.name << " " << type << "\n" << out;
            expected += out.substr(at, out.find('\n', at) + 1 - at);
        }
        EXPECT_EQ(out, expected) << c.name;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size() + 1, 82u) << c.name << ": " << line;
        // What does not depend on the damaged field is the sound record's sentence.
        EXPECT_NE(out.find(sentence("GSA")), std::string::npos) << c.name;
        EXPECT_NE(out.find(sentence("VTG")), std::string::npos) << c.name;
    }
    // pynmea2 reads every sentence that was written, with its checksum and its time.
    const std::string python = python_with_pynmea2();
    if (python.empty())
        GTEST_SKIP() << "python3 with pynmea2 (Debian package python3-nmea2) is not installed";
    const std::string sentences = dir.write("all.nmea", Bytes(all.begin(), all.end()));
    const std::string script = dir.write("read.py", [] {
        const std::string text =
            "import pynmea2, sys\n"
            "n = 0\n"
            "for line in open(sys.argv[1], newline=''):\n"
            "    m = pynmea2.parse(line.strip(), check=True)\n"
            "    if hasattr(m, 'timestamp') and m.sentence_type != 'VTG': m.timestamp\n"
            "    n += 1\n"
            "print(n)\n";
        return Bytes(text.begin(), text.end());
    }());
    ASSERT_EQ(run(python + " " + quoted(script) + " " + quoted(sentences) + " > " + quoted(dir / "parsed") +
                  " 2>&1"),
              0)
        << read_file(dir / "parsed");
    EXPECT_EQ(read_file(dir / "parsed"), std::to_string(std::count(all.begin(), all.end(), '$')) + "\n");
}

}  // namespace
