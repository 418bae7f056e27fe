// --split: one pass, a file per span of the data's GPS time, each a whole file of its
// kind named from its own first epoch: RINEX pieces that each pass the checker and
// together hold the unsplit file's epochs, navigation pieces with an ephemeris for
// every satellite their observations hold, stateless kinds whose pieces concatenate to
// the unsplit output; and RTKLIB positions from every piece.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "support/output_files.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// Three hours from 2024-02-08 12:00 GPS (day 039, hours m, n and o).
constexpr const char* kThreeHours = "--tow 388800 --duration 10800";

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The satellites of a RINEX 2 observation file's epoch lines ("G 6G11...").
std::set<int> observed_satellites(const std::string& text) {
    std::set<int> satellites;
    for (const std::string& line : lines_after_header(text)) {
        if (line.size() < 35 || line.compare(26, 2, "  ") != 0 || line[28] != '0' || line[32] != 'G')
            continue;
        for (size_t at = 32; at + 3 <= line.size() && line[at] == 'G'; at += 3)
            satellites.insert(std::stoi(line.substr(at + 1, 2)));
    }
    return satellites;
}

// The PRNs of a RINEX 2 navigation file's records (" 6 24  2  8 ...").
std::set<int> ephemeris_satellites(const std::string& text) {
    std::set<int> satellites;
    const std::vector<std::string> lines = lines_after_header(text);
    for (size_t i = 0; i < lines.size(); i += 8) satellites.insert(std::stoi(lines[i].substr(0, 2)));
    return satellites;
}

}  // namespace

TEST(Split, HourlyRinexPiecesHoldTheWholeFile) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kThreeHours);
    const FixedNow now;
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    const ProgramRun split =
        run_program({"-o", "rinex", "-f", log, "--split", "1h", "--marker", "ROOF", "--interval", "30", "-d",
                     out, "-F", "%r%n%H.%yO", "-n", "%r%n%H.%yN"});
    ASSERT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.err, "");
    EXPECT_EQ(files_in(out), (std::set<std::string>{"ROOF039m.24O", "ROOF039m.24N", "ROOF039n.24O",
                                                    "ROOF039n.24N", "ROOF039o.24O", "ROOF039o.24N"}));
    const ProgramRun whole = run_program(
        {"-o", "rinex", "-f", log, "--marker", "ROOF", "--interval", "30", "-F", dir / "whole.obs"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(read_file(dir / "whole.obs")
                  .find("  2024     2     8    12     0   30.0000000                 TIME OF FIRST OBS"),
              std::string::npos);
    std::string epochs;
    for (const char hour : {'m', 'n', 'o'}) {
        SCOPED_TRACE(hour);
        const std::string obs = read_file(out + "/ROOF039" + hour + ".24O");
        const std::string nav = read_file(out + "/ROOF039" + hour + ".24N");
        EXPECT_RINEX_SOUND(obs);
        EXPECT_RINEX_SOUND(nav);
        // Each piece starts at its hour; the first where the log's first epoch is.
        const std::string first = hour == 'm' ? "  2024     2     8    12     0   30.0000000"
                                              : std::string("  2024     2     8    ") +
                                                    std::to_string(12 + hour - 'm') + "     0    0.0000000";
        EXPECT_NE(obs.find(first + "                 TIME OF FIRST OBS"), std::string::npos);
        const std::set<int> observed = observed_satellites(obs), ephemerides = ephemeris_satellites(nav);
        EXPECT_FALSE(observed.empty());
        for (const int prn : observed) EXPECT_EQ(ephemerides.count(prn), 1u) << "no ephemeris of G" << prn;
        epochs += joined(lines_after_header(obs));
    }
    EXPECT_TRUE(epochs == joined(lines_after_header(read_file(dir / "whole.obs"))));
}

TEST(Split, StatelessKindsConcatenateToTheWholeOutput) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--tow 390600 --duration 3600");  // 12:30 to 13:30
    for (const char* kind : {"dump", "nmea"}) {
        const std::string out = dir / kind;
        std::filesystem::create_directory(out);
        const ProgramRun split =
            run_program({"-o", kind, "-f", log, "--split", "15m", "-F", out + "/%h%M.txt"});
        ASSERT_EQ(split.status, 0) << split.err;
        EXPECT_EQ(files_in(out), (std::set<std::string>{"1230.txt", "1245.txt", "1300.txt", "1315.txt"}))
            << kind;
        std::string pieces;
        for (const std::string& name : files_in(out)) pieces += read_file(out + "/" + name);
        EXPECT_TRUE(pieces == run_program({"-o", kind, "-f", log}).out) << kind;
    }
}

// The raw copy cut at the frame that begins each hour: its pieces concatenate to the
// log, and each converts to that hour's piece.
TEST(Split, RawCopyPiecesConcatenateToTheBytesRead) {
    const TempDir dir;
    const std::string log = simulated_log(dir, kThreeHours);
    const FixedNow now;
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    const ProgramRun split = run_program(
        {"-o", "rinex", "-f", log, "--split", "1h", "-d", out, "-F", "%h.obs", "-r", "raw-%h.sirf"});
    ASSERT_EQ(split.status, 0) << split.err;
    std::string raw;
    for (const char* hour : {"12", "13", "14"}) {
        const std::string piece = out + "/raw-" + hour + ".sirf";
        raw += read_file(piece);
        ASSERT_EQ(run_program({"-o", "rinex", "-f", piece, "-F", dir / "again.obs"}).status, 0);
        EXPECT_TRUE(read_file(dir / "again.obs") == read_file(out + "/" + hour + ".obs")) << hour;
    }
    EXPECT_TRUE(raw == read_file(log));
    // A name without a time keyword keeps the copy whole.
    const ProgramRun whole = run_program(
        {"-o", "rinex", "-f", log, "--split", "1h", "-F", out + "/w%h.obs", "-r", dir / "whole.sirf"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(read_file(dir / "whole.sirf") == read_file(log));
}

TEST(Split, CompressedIgsPiecesAreReadByRtklib) {
    if (!tool_available("rnx2rtkp")) GTEST_SKIP() << "rnx2rtkp (RTKLIB) is not installed";
    const TempDir dir;
    const std::string log = simulated_log(dir, kThreeHours);
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    const ProgramRun split = run_program({"-o", "rinex3", "-f", log, "--split", "1h", "--marker", "075900JPN",
                                          "--name", "rinex3.gz", "-n", "+", "-d", out, "--interval", "30"});
    ASSERT_EQ(split.status, 0) << split.err;
    for (const char* hour : {"1200", "1300", "1400"}) {
        const std::string obs = out + "/075900JPN_R_2024039" + hour + "_01H_30S_MO.rnx.gz";
        const std::string nav = out + "/075900JPN_R_2024039" + hour + "_01H_GN.rnx.gz";
        ASSERT_EQ(run("gzip -t " + quoted(obs) + " " + quoted(nav)), 0) << hour;
        ASSERT_EQ(run("zcat " + quoted(obs) + " > " + quoted(dir / "p.obs") + " && zcat " + quoted(nav) +
                      " > " + quoted(dir / "p.nav")),
                  0);
        const std::string positions = dir / "p.pos";
        ASSERT_EQ(run("rnx2rtkp -p 0 " + quoted(dir / "p.obs") + " " + quoted(dir / "p.nav") + " -o " +
                      quoted(positions) + " 2>/dev/null"),
                  0);
        size_t solved = 0;
        for (const std::string& line : lines_after_header("END OF HEADER\n" + read_file(positions)))
            solved += !line.empty() && line[0] != '%';
        EXPECT_GE(solved, 119u) << hour;
    }
}

// A receiver that stamps its clock message a moment before the second (as the BR-355
// does: tow 310499.99 for measurements of 310500.0) opens the next piece with its
// measurements; the piece is named from where it begins, not from that stamp.
TEST(Split, APieceOpenedJustBeforeItsBoundaryIsNamedFromIt) {
    TempDir dir;
    std::vector<Bytes> payloads;
    for (const double second : {898.0, 899.0, 900.0, 901.0}) {
        for (uint8_t channel = 0; channel < 4; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 3);
            m.gps_software_time = second - 0.0004;
            payloads.push_back(mid28(m));
        }
        payloads.push_back(mid7(2300, static_cast<uint32_t>(second * 100) - 1, 4, 100, 0));
    }
    const std::string log = dir / "log.sirf";
    {
        const Bytes frames = sirf_frames(payloads);
        FILE* f = std::fopen(log.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(frames.data(), 1, frames.size(), f);
        std::fclose(f);
    }
    const ProgramRun run = run_program({"-o", "rinex", "--split", "15m", "-F", dir / "p_%h%M.obs", log});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines_after_header(read_file(dir / "p_0014.obs")).size(), 10u);  // two epochs, 4 satellites
    EXPECT_EQ(lines_after_header(read_file(dir / "p_0015.obs")).size(), 10u);
}

TEST(Split, ASpanNeedsNamesFromTheTime) {
    const TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"-o", "rinex", "--split", "1h", "-F", "x.obs"}, "--split: x.obs needs a name with a time keyword"},
        {{"-o", "rinex", "--split", "1h"}, "--split: the output needs a name with a time keyword"},
        {{"-o", "rinex", "--split", "1h", "-F", "%H.obs", "-n", "%r.nav"}, "--split: %r.nav needs a name"},
        {{"-o", "rinex", "--split", "7h", "-F", "%H.obs"}, "--split 7h: a span such as 15m, 1h or 1d"},
        {{"-o", "rinex", "--split", "1x", "-F", "%H.obs"}, "--split 1x: a span"},
        {{"-o", "report", "--split", "1h", "-F", "%H.html"}, "--split"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args, {Stdin::pipe, {}, ""});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
