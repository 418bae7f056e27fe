// --split: one pass, a file per span of the data's GPS time, each a whole file of its
// kind named from its own first epoch: RINEX pieces that each pass the checker and
// together hold the unsplit file's epochs, navigation pieces with an ephemeris for
// every satellite their observations hold, stateless kinds whose pieces concatenate to
// the unsplit output; and RTKLIB positions from every piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "rtcm/rtcm_bits.h"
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

// The log's ephemerides as the simulator sends them: every 30 s, or once, in its first
// minute (a receiver whose subframe output is then turned off).
const struct {
    const char* name;
    const char* options;
} kEphemerisLogs[] = {{"every 30 s", ""}, {"once, at the start", " --subframes-for 60"}};

// The three-hour log with `options` in `dir`, and the folder "out" beside it for pieces.
std::string three_hour_log(const TempDir& dir, const char* options) {
    std::filesystem::create_directory(dir / "out");
    return simulated_log(dir, std::string(kThreeHours) + options);
}

// Seconds from the start of the month of a "day hour minute second" moment: the test's
// pieces lie in one month.
double month_seconds(int day, int hour, int minute, double second) {
    return ((day * 24.0 + hour) * 60.0 + minute) * 60.0 + second;
}

// The first epoch of a RINEX 2 observation file, in seconds of its month.
double first_epoch(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    const std::vector<std::string> lines = lines_after_header(text);
    if (lines.empty() || std::sscanf(lines[0].c_str(), "%d %d %d %d %d %lf", &year, &month, &day, &hour,
                                     &minute, &second) != 6)
        return -1.0;
    return month_seconds(day, hour, minute, second);
}

// A RINEX 2 navigation record's satellite and reference time (the simulator's toc is
// its toe), in seconds of the month.
struct NavRecord {
    int prn;
    double toe;
};

std::vector<NavRecord> nav_records(const std::string& text) {
    std::vector<NavRecord> records;
    const std::vector<std::string> lines = lines_after_header(text);
    for (size_t i = 0; i < lines.size(); i += 8) {
        int prn = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0;
        double second = 0;
        if (std::sscanf(lines[i].c_str(), "%d %d %d %d %d %d %lf", &prn, &year, &month, &day, &hour, &minute,
                        &second) == 7)
            records.push_back({prn, month_seconds(day, hour, minute, second)});
    }
    return records;
}

// The satellites with an ephemeris current at `time` (its 4-hour fit: toe within 2 h).
std::set<int> current_at(const std::vector<NavRecord>& records, double time) {
    std::set<int> satellites;
    for (const NavRecord& r : records) {
        if (std::fabs(r.toe - time) <= 7200.0) satellites.insert(r.prn);
    }
    return satellites;
}

}  // namespace

// Each navigation piece starts with every ephemeris still current that came before it:
// every satellite of the matching observation piece that has an ephemeris current at
// its first epoch (in the unsplit file) has one in the piece, none twice, and the
// ionosphere/UTC lines come along; also when the ephemerides came once, at the start.
TEST(Split, NavigationPiecesCarryTheEphemeridesStillCurrent) {
    for (const auto& log_kind : kEphemerisLogs) {
        SCOPED_TRACE(log_kind.name);
        const TempDir dir;
        const std::string log = three_hour_log(dir, log_kind.options), out = dir / "out";
        const ProgramRun split = run_program({"-o", "rinex", "-f", log, "--split", "1h", "--marker", "ROOF",
                                              "-d", out, "-F", "%r%n%H.%yO", "-n", "%r%n%H.%yN"});
        ASSERT_EQ(split.status, 0) << split.err;
        const ProgramRun whole = run_program({"-o", "rinex-nav", "-f", log, "-F", dir / "whole.nav"});
        ASSERT_EQ(whole.status, 0) << whole.err;
        // The same pieces as the main output, RINEX 3, compressed.
        const ProgramRun version3 =
            run_program({"-o", "rinex3-nav", "-f", log, "--split", "1h", "-d", out, "-F", "%H.rnx.gz"});
        ASSERT_EQ(version3.status, 0) << version3.err;
        const std::vector<NavRecord> all = nav_records(read_file(dir / "whole.nav"));
        for (const char hour : {'m', 'n', 'o'}) {
            SCOPED_TRACE(hour);
            const std::string obs = read_file(out + "/ROOF039" + hour + ".24O");
            const std::string nav = read_file(out + "/ROOF039" + hour + ".24N");
            EXPECT_RINEX_SOUND(nav);
            EXPECT_EQ(nav.find("ION ALPHA") != std::string::npos,
                      read_file(dir / "whole.nav").find("ION ALPHA") != std::string::npos);
            const double start = first_epoch(obs);
            const std::vector<NavRecord> records = nav_records(nav);
            const std::set<int> carried = current_at(records, start), expected = current_at(all, start);
            size_t checked = 0;
            for (const int prn : observed_satellites(obs)) {
                if (expected.count(prn) == 0) continue;
                ++checked;
                EXPECT_EQ(carried.count(prn), 1u) << "no ephemeris of G" << prn << " current at the start";
            }
            EXPECT_GE(checked, 6u);
            std::set<std::pair<int, double>> seen;
            for (const NavRecord& r : records)
                EXPECT_TRUE(seen.insert({r.prn, r.toe}).second) << "G" << r.prn << " twice";
            const std::string unpacked = dir / "piece.rnx";
            ASSERT_EQ(run("zcat " + quoted(out + "/" + hour + ".rnx.gz") + " > " + quoted(unpacked)), 0);
            const std::string nav3 = read_file(unpacked);
            EXPECT_RINEX_SOUND(nav3);
            EXPECT_EQ(lines_after_header(nav3).size(), lines_after_header(nav).size());  // 8 lines a record
        }
    }
}

// Each RTCM piece after the first starts as a stream does: the 1019 of every ephemeris
// still current, then the station messages (1005 at the position averaged in the first
// piece, 1033) before its first observations.
TEST(Split, RtcmPiecesStartWithStationAndEphemerides) {
    const auto message_number = [](const RtcmFrame& f) { return get_bits(f.payload.data(), 0, 12); };
    const auto prn_of_1019 = [](const RtcmFrame& f) {
        return static_cast<int>(get_bits(f.payload.data(), 12, 6));
    };
    for (const auto& log_kind : kEphemerisLogs) {
        SCOPED_TRACE(log_kind.name);
        const TempDir dir;
        const std::string log = three_hour_log(dir, log_kind.options);
        const std::vector<std::string> list = {"-o", "rtcm", "-f", log, "--rtcm", "1002,1005,1019,1033"};
        std::vector<std::string> split_args = list;
        for (const char* a : {"--split", "1h", "-F"}) split_args.push_back(a);
        split_args.push_back(dir / "%h.rtcm");
        ASSERT_EQ(run_program(split_args).status, 0);
        const ProgramRun whole = run_program(list);
        ASSERT_EQ(whole.status, 0) << whole.err;
        std::vector<uint8_t> position;
        std::set<int> sent;  // every satellite with a 1019 in the whole stream
        for (const RtcmFrame& f : split_frames(whole.out)) {
            if (message_number(f) == 1005 && position.empty()) position = f.payload;
            if (message_number(f) == 1019) sent.insert(prn_of_1019(f));
        }
        ASSERT_FALSE(position.empty());
        for (const char* hour : {"13", "14"}) {
            SCOPED_TRACE(hour);
            bool complete = false;
            const std::vector<RtcmFrame> frames =
                split_frames(read_file(dir / (std::string(hour) + ".rtcm")), &complete);
            EXPECT_TRUE(complete);
            std::set<int> ephemerides;
            std::vector<uint32_t> station;
            size_t at = 0;
            for (; at < frames.size() && message_number(frames[at]) != 1002; ++at) {
                const uint32_t number = message_number(frames[at]);
                if (number == 1019) {
                    EXPECT_TRUE(station.empty()) << "1019 after the station messages";
                    ephemerides.insert(prn_of_1019(frames[at]));
                } else {
                    station.push_back(number);
                    if (number == 1005) { EXPECT_TRUE(frames[at].payload == position); }
                }
            }
            ASSERT_LT(at, frames.size());
            EXPECT_EQ(station, (std::vector<uint32_t>{1005, 1033}));
            if (log_kind.options[0] != '\0') {
                // Sent once, at the start, and current for 2 hours more: every one is carried.
                EXPECT_EQ(ephemerides, sent);
                continue;
            }
            // The first observations' satellites (6-bit IDs after the 64-bit header).
            const RtcmFrame& first = frames[at];
            const uint32_t count = get_bits(first.payload.data(), 55, 5);
            EXPECT_GE(count, 6u);
            for (uint32_t k = 0; k < count; ++k) {
                const int prn = static_cast<int>(get_bits(first.payload.data(), 64 + 74 * k, 6));
                EXPECT_EQ(ephemerides.count(prn), 1u) << "no 1019 of G" << prn << " before the observations";
            }
        }
    }
}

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
        // The station as the piece before knew it, not the zeros of a header without a fix.
        EXPECT_NE(obs.find("APPROX POSITION XYZ"), std::string::npos);
        EXPECT_EQ(obs.find("        0.0000        0.0000        0.0000                  APPROX POSITION XYZ"),
                  std::string::npos);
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

// A table's pieces, each with its header row, hold the unsplit table's rows: the
// satellites' directions and --align's measurements go on across the boundary.
TEST(Split, CsvPiecesHoldTheWholeTable) {
    const TempDir dir;
    const std::string log = three_hour_log(dir, ""), out = dir / "out";
    ASSERT_EQ(run_program({"-o", "csv", "-f", log, "--align", "--split", "1h", "-F", out + "/%h.csv"}).status,
              0);
    const ProgramRun whole = run_program({"-o", "csv", "-f", log, "--align"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto rows = [](const std::string& table) { return table.substr(table.find('\n') + 1); };
    std::string pieces;
    for (const char* hour : {"12", "13", "14"}) pieces += rows(read_file(out + "/" + hour + ".csv"));
    EXPECT_TRUE(pieces == rows(whole.out));
}

// The raw copy cut at the frame that begins each hour: its pieces concatenate to the
// log, and each converts to that hour's piece, but for the station the pieces before
// told the later pieces' headers (a raw piece alone has no fix before its first epoch).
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
        const auto without_station = [](const std::string& text) {
            std::string kept;
            for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const std::string line = text.substr(start, end + 1 - start);
                if (line.find("APPROX POSITION XYZ") == std::string::npos) kept += line;
            }
            return kept;
        };
        const std::string again = read_file(dir / "again.obs"), obs = read_file(out + "/" + hour + ".obs");
        EXPECT_TRUE(hour[1] == '2' ? again == obs : without_station(again) == without_station(obs)) << hour;
    }
    EXPECT_TRUE(raw == read_file(log));
    // A name without a time keyword keeps the copy whole.
    const ProgramRun whole = run_program(
        {"-o", "rinex", "-f", log, "--split", "1h", "-F", out + "/w%h.obs", "-r", dir / "whole.sirf"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(read_file(dir / "whole.sirf") == read_file(log));
}

// Each piece positions from its first epoch on with its own navigation file alone, also
// when the log's ephemerides came once, at its start.
TEST(Split, CompressedIgsPiecesAreReadByRtklib) {
    if (!tool_available("rnx2rtkp")) GTEST_SKIP() << "rnx2rtkp (RTKLIB) is not installed";
    for (const auto& log_kind : kEphemerisLogs) {
        SCOPED_TRACE(log_kind.name);
        const TempDir dir;
        const std::string log = three_hour_log(dir, log_kind.options), out = dir / "out";
        const ProgramRun split =
            run_program({"-o", "rinex3", "-f", log, "--split", "1h", "--marker", "075900JPN", "--name",
                         "rinex3.gz", "-n", "+", "-d", out, "--interval", "30"});
        ASSERT_EQ(split.status, 0) << split.err;
        // Each piece's first epoch as rnx2rtkp writes it (GPS week and seconds).
        const struct {
            const char* hour;
            const char* first_epoch;
        } pieces[] = {{"1200", "2300 388830.000"}, {"1300", "2300 392400.000"}, {"1400", "2300 396000.000"}};
        for (const auto& piece : pieces) {
            const std::string hour = piece.hour;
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
            std::vector<std::string> solutions;
            for (const std::string& line : lines_after_header("END OF HEADER\n" + read_file(positions)))
                if (!line.empty() && line[0] != '%') solutions.push_back(line);
            EXPECT_GE(solutions.size(), 119u) << hour;
            EXPECT_EQ(solutions.empty() ? "" : solutions[0].substr(0, 15), piece.first_epoch) << hour;
        }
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

// After --end, the observation pieces hold nothing and go, compressed or not; the
// navigation pieces hold ephemerides and no epoch, and are named from where they begin.
TEST(Split, PiecesAfterTheWindowAreNamedFromTheirStartOrGo) {
    const TempDir dir;
    const std::string log = three_hour_log(dir, "");
    for (const std::string compressed : {"", ".gz"}) {
        SCOPED_TRACE(compressed);
        const std::string out = dir / ("out" + compressed);
        std::filesystem::create_directory(out);
        const ProgramRun split =
            run_program({"-o", "rinex", "-f", log, "--split", "1h", "--end", "2024-02-08 12:30:00", "-d", out,
                         "-F", "%h.obs" + compressed, "-n", "%h.nav" + compressed});
        EXPECT_EQ(split.status, 0) << split.err;
        EXPECT_EQ(split.err, "");
        const std::set<std::string> names = {"12.obs" + compressed, "12.nav" + compressed,
                                             "13.nav" + compressed, "14.nav" + compressed};
        EXPECT_EQ(files_in(out), names);
        if (!compressed.empty()) {
            for (const std::string& name : names)
                EXPECT_EQ(run("gzip -t " + quoted(out + "/" + name)), 0) << name;
        }
    }
}

// The repeated diagnostics are counted over the whole run, as without --split: the same
// ten lines and the same "2 more" line, whatever the pieces.
TEST(Split, DiagnosticsAreCountedOverTheRun) {
    const TempDir dir;
    const std::string log = dir.write("log.sirf", epochs_with_stray_measurements(55, 12));  // across a minute
    for (const char* kind : {"rinex", "rtcm", "csv"}) {
        SCOPED_TRACE(kind);
        const ProgramRun whole = run_program({"-o", kind, "-f", log, "-F", dir / "whole.out"});
        ASSERT_NE(whole.err.find("skytrawl: 2 more \"Found mid28"), std::string::npos) << whole.err;
        const ProgramRun split = run_program(
            {"-o", kind, "-f", log, "--split", "1m", "-F", dir / (std::string(kind) + "%h%M.out")});
        EXPECT_EQ(split.err, whole.err);
    }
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
