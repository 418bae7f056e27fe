// RTKLIB's convbin reads our observation files and writes them out again: every epoch,
// satellite and pseudorange we wrote must come back. The files come from payloads built
// here and from a log of the receiver simulator converted by the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "obs_payloads.h"
#include "rinex/rinex_obs_context.h"
#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

using namespace skytrawl;

namespace {

struct Epoch {
    std::string time;                     // "yyyy mm dd hh mm ss.sssssss"
    std::vector<std::string> satellites;  // "G05", "S20"
    std::vector<std::string> c1;          // the 14-character C1 fields
};

// A RINEX 2.11 body (ours: L1 C1 D1 S1; convbin's: C1 L1 D1 S1): epoch lines and
// observation lines, the C1 field found by the header's # / TYPES OF OBSERV.
std::vector<Epoch> parse_ours(const std::string& text) {
    size_t c1_column = 1;
    {
        const size_t at = text.find("# / TYPES OF OBSERV");
        if (at != std::string::npos) {
            const std::string line = text.substr(text.rfind('\n', at) + 1, 60);
            for (size_t k = 0; 10 + 6 * k + 2 <= line.size(); ++k) {
                if (line.substr(10 + 6 * k, 2) == "C1") c1_column = k;
            }
        }
    }
    std::vector<Epoch> epochs;
    std::vector<std::string> lines = lines_after_header(text);
    for (size_t i = 0; i < lines.size();) {
        const std::string& head = lines[i];
        Epoch e;
        int yy = 0, month = 0, day = 0, hour = 0, minute = 0;
        double seconds = 0.0;
        std::sscanf(head.c_str(), " %2d %2d %2d %2d %2d%11lf", &yy, &month, &day, &hour, &minute, &seconds);
        char time[40];
        std::snprintf(time, sizeof time, "%04d %02d %02d %02d %02d %010.7f", 2000 + yy, month, day, hour,
                      minute, seconds);
        e.time = time;
        int count = std::stoi(head.substr(29, 3));
        for (int k = 0; k < count; ++k) {
            std::string name = head.substr(32 + 3 * k, 3);
            if (name[1] == ' ') name[1] = '0';
            e.satellites.push_back(name);
            e.c1.push_back(lines[i + 1 + k].substr(16 * c1_column, 14));
        }
        epochs.push_back(e);
        i += 1 + count;
    }
    return epochs;
}

// convbin's RINEX 3 body: "> yyyy mm dd hh mm ss.sssssss  0 nn", then "Gnn" lines.
std::vector<Epoch> parse_rtklib(const std::string& text) {
    std::vector<std::string> types;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line) && line.find("END OF HEADER") == std::string::npos) {
            if (line.find("SYS / # / OBS TYPES") == std::string::npos) continue;
            std::istringstream fields(line.substr(7, 53));
            std::string t;
            while (fields >> t) types.push_back(t);
        }
    }
    size_t c1_column = 0;
    while (c1_column < types.size() && types[c1_column] != "C1C") ++c1_column;
    std::vector<Epoch> epochs;
    std::vector<std::string> lines = lines_after_header(text);
    for (size_t i = 0; i < lines.size();) {
        const std::string& head = lines[i];
        if (head.empty() || head[0] != '>') break;
        Epoch e;
        e.time = head.substr(2, 27);
        int count = std::stoi(head.substr(32, 3));
        for (int k = 0; k < count; ++k) {
            const std::string& obs = lines[i + 1 + k];
            e.satellites.push_back(obs.substr(0, 3));
            std::string field = obs.size() >= 3 + 16 * c1_column + 14 ? obs.substr(3 + 16 * c1_column, 14)
                                                                      : std::string(14, ' ');
            e.c1.push_back(field == std::string(14, ' ') ? "         0.000" : field);
        }
        epochs.push_back(e);
        i += 1 + count;
    }
    return epochs;
}

// Has convbin read `ours_path` (a file in `dir`, RINEX 2.11 or 3.04) and write it as
// RINEX `version`; expects back exactly the epochs, satellites and pseudoranges of
// `written` (our RINEX 2.11 text of the same epochs). Returns the number of epochs.
size_t expect_convbin_reads(const TempDir& dir, const std::string& ours_path, const std::string& written_text,
                            const char* version = "3.04") {
    EXPECT_RINEX_SOUND(read_file(ours_path));
    std::string command = "convbin -r rinex -v " + std::string(version) + " -od -os -o '" +
                          dir / "rtklib.obs" + "' '" + ours_path + "' >'" + dir / "convbin.log" + "' 2>&1";
    EXPECT_EQ(run(command), 0) << read_file(dir / "convbin.log");
    std::vector<Epoch> written = parse_ours(written_text);
    const std::string peer = read_file(dir / "rtklib.obs");
    std::vector<Epoch> seen = std::string(version) == "2.11" ? parse_ours(peer) : parse_rtklib(peer);
    EXPECT_EQ(seen.size(), written.size());
    for (size_t i = 0; i < written.size() && i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].time, written[i].time) << i;
        EXPECT_EQ(seen[i].satellites, written[i].satellites) << i;
        EXPECT_EQ(seen[i].c1, written[i].c1) << i;
    }
    return written.size();
}

size_t expect_convbin_reads(const TempDir& dir, const std::string& ours_path) {
    return expect_convbin_reads(dir, ours_path, read_file(ours_path));
}

// Thirty 1 Hz epochs of up to nine satellites, SBAS included, satellites rising and
// setting, one satellite without a pseudorange.
std::vector<Bytes> receiver_log() {
    const uint8_t prn[9] = {5, 12, 23, 2, 31, 120, 17, 9, 29};
    std::vector<Bytes> log = {mid2(4027894, 307045, 4919474, 4)};
    const uint32_t bias_ns = 128000000;
    for (uint32_t second = 0; second < 30; ++second) {
        double tow = 345678.0 + second;
        for (uint8_t channel = 0; channel < 9; ++channel) {
            if (channel == 7 && second % 10 < 4) continue;  // not tracked in some epochs
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = prn[channel];
            m.gps_software_time = tow + bias_ns / 1e9 + 1e-6 * channel;
            m.pseudorange = 20000000.0 + 150000.0 * channel + 321.123 * second;
            m.carrier_frequency = -300.0f * channel + 0.5f * static_cast<float>(second);
            m.carrier_phase = channel == 3 ? 0.0 : m.pseudorange - 38000000.0;
            m.cno = static_cast<uint8_t>(30 + 2 * channel);
            m.lowest_cno = m.cno;
            if (channel == 4 && second == 7) m.pseudorange = 0.0;
            log.push_back(mid28(m));
        }
        log.push_back(mid7(1721, static_cast<uint32_t>(tow * 100), 8, 93000, bias_ns));
    }
    return log;
}

TEST(RinexObsRtklib, ConvbinSeesEveryEpochSatelliteAndPseudorange) {
    if (!tool_available("convbin")) {
        GTEST_SKIP() << "convbin (Debian package rtklib) is not installed; this check needs it";
    }
    TempDir dir;
    ObsKind kind;
    {
        std::ofstream out(dir / "ours.obs", std::ios::binary);
        out << kind.run(receiver_log());
    }
    EXPECT_EQ(expect_convbin_reads(dir, dir / "ours.obs"), 30u);
}

TEST(RinexObsRtklib, ConvbinReadsOurVersion304AsTheSameEpochs) {
    if (!tool_available("convbin")) {
        GTEST_SKIP() << "convbin (Debian package rtklib) is not installed; this check needs it";
    }
    TempDir dir;
    ObsKind version_2;
    const std::string written = version_2.run(receiver_log());
    RinexObsSetup setup;
    setup.version = 3;
    ObsKind version_3(setup);
    {
        std::ofstream out(dir / "ours.rnx", std::ios::binary);
        out << version_3.run(receiver_log());
    }
    // SBAS satellites are S20 in RINEX 3 and convbin writes them so in 2.11 too.
    EXPECT_EQ(expect_convbin_reads(dir, dir / "ours.rnx", written, "3.04"), 30u);
    EXPECT_EQ(expect_convbin_reads(dir, dir / "ours.rnx", written, "2.11"), 30u);
}

TEST(RinexObsRtklib, ConvbinReadsTheConversionOfASimulatedLog) {
    if (!tool_available("convbin")) {
        GTEST_SKIP() << "convbin (Debian package rtklib) is not installed; this check needs it";
    }
    TempDir dir;

    // Five minutes at 2 Hz of the built-in constellation, with a clock bias near 1 ms.
    const std::string log = simulated_log(dir, "--duration 300 --rate 2 --clock-bias 900000");
    const ProgramRun run = run_program({"-o", "rinex", "-f", log, "-F", dir / "ours.obs"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The simulated receiver reports no satellites in its first epoch, so the header
    // comes with the second.
    EXPECT_GE(expect_convbin_reads(dir, dir / "ours.obs"), 590u);
}

}  // namespace
