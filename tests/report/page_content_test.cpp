// The page of simulated logs: its numbers equal what the kinds themselves write from the
// same log, and its plots hold the log's satellites and fixes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "report/page_reading.h"
#include "support/external_tools.h"
#include "support/frame_builder.h"
#include "support/program_run.h"

namespace {

struct Outputs {
    std::string page, dump, nmea, rinex, rinex_nav, rinex3, rinex3_nav, rtcm, csv, gpx, page_err, rinex_err;
};

class ReportPage : public ::testing::Test {
  protected:
    std::string simulate(const std::string& name, const std::string& options) {
        return simulated_log(dir_, options, name);
    }

    std::string kind_output(const std::string& log, const std::string& kind, const std::string& extra,
                            std::string* err = nullptr) {
        std::vector<std::string> args = words_of(extra);
        args.insert(args.end(), {"-o", kind, "-f", log});
        const ProgramRun run = run_program(args);
        // 3: the kind found nothing to convert, which some of these logs are made for.
        EXPECT_TRUE(run.status == 0 || run.status == 3) << kind << " exited " << run.status;
        if (err != nullptr) *err = run.err;
        return run.out;
    }

    Outputs all_outputs(const std::string& log, const std::string& extra = "") {
        Outputs o;
        o.page = kind_output(log, "report", extra, &o.page_err);
        o.dump = kind_output(log, "dump", extra);
        o.nmea = kind_output(log, "nmea", extra);
        o.rinex = kind_output(log, "rinex", extra, &o.rinex_err);
        o.rinex_nav = kind_output(log, "rinex-nav", extra);
        o.rinex3 = kind_output(log, "rinex3", extra);
        o.rinex3_nav = kind_output(log, "rinex3-nav", extra);
        o.rtcm = kind_output(log, "rtcm", extra);
        o.csv = kind_output(log, "csv", extra);
        o.gpx = kind_output(log, "gpx", extra);
        return o;
    }

    void expect_counts_equal(const Outputs& o) {
        EXPECT_EQ(element_number(o.page, "count-dump"), static_cast<int64_t>(count_lines(o.dump)));
        EXPECT_EQ(element_number(o.page, "count-nmea"), static_cast<int64_t>(count_lines(o.nmea)));
        EXPECT_EQ(element_number(o.page, "count-rinex"), static_cast<int64_t>(count_rinex_epochs(o.rinex)));
        EXPECT_EQ(element_number(o.page, "count-rinex"), static_cast<int64_t>(count_rinex3_epochs(o.rinex3)));
        EXPECT_EQ(element_number(o.page, "count-rinex-nav"),
                  static_cast<int64_t>(count_rinex3_nav_records(o.rinex3_nav)));
        EXPECT_EQ(element_number(o.page, "count-rinex-nav"),
                  static_cast<int64_t>(count_rinex_nav_records(o.rinex_nav)));
        EXPECT_EQ(element_number(o.page, "count-rtcm-1002"),
                  static_cast<int64_t>(count_rtcm_messages(o.rtcm, 1002)));
        EXPECT_EQ(element_number(o.page, "count-rtcm-1019"),
                  static_cast<int64_t>(count_rtcm_messages(o.rtcm, 1019)));
        // The table's rows after its header row.
        EXPECT_EQ(element_number(o.page, "count-csv"), static_cast<int64_t>(count_lines(o.csv)) - 1);
        EXPECT_EQ(element_number(o.page, "count-track"), static_cast<int64_t>(count_gpx_points(o.gpx)));
    }

    TempDir dir_;
};

// The times of the GGA sentences with a fix, s from the first one's midnight.
std::vector<double> gga_times(const std::string& nmea) {
    std::vector<double> times;
    double day = 0;
    // The last group accepts fix quality 1 to 9, so sentences with quality 0 are passed over.
    const std::regex gga("\\$GPGGA,(\\d\\d)(\\d\\d)(\\d\\d\\.\\d+),[^,]*,[^,]*,[^,]*,[^,]*,([1-9])");
    for (std::sregex_iterator it(nmea.begin(), nmea.end(), gga), end; it != end; ++it) {
        const double t = std::stoi((*it)[1]) * 3600.0 + std::stoi((*it)[2]) * 60.0 + std::stod((*it)[3]);
        // A time more than half a day behind the last one means midnight has passed: 10 s after
        // 86390 s becomes 86410 s. Smaller steps back are left as they are.
        if (!times.empty() && t + day < times.back() - 43200) day += 86400;
        times.push_back(t + day);
    }
    return times;
}

TEST_F(ReportPage, CountsEqualTheKindsOwnOutputs) {
    const std::string log = simulate("clean.sirf", "--duration 300 --host-traffic");
    const Outputs o = all_outputs(log);
    EXPECT_EQ(o.page_err, "");
    expect_counts_equal(o);
    EXPECT_GT(element_number(o.page, "count-rinex"), 250);
    EXPECT_GT(element_number(o.page, "count-rinex-nav"), 0);
    // The page says the log is fit for post-processing; the simulated log holds no message
    // the dump writes as several lines, so its messages are its lines.
    EXPECT_NE(o.page.find("Good for post-processing: raw measurements with valid carrier phase"),
              std::string::npos);
    // Both observation kinds start with the receiver's GPS time (the simulated receiver's
    // first clock message has no solution yet): a 1002 per RINEX epoch.
    EXPECT_EQ(element_number(o.page, "count-rinex"), element_number(o.page, "count-rtcm-1002"));
    EXPECT_EQ(element_number(o.page, "epochs"), element_number(o.page, "count-rtcm-1002") + 1);
}

// The dump writes no line for a message whose line would not fit its output whole (an
// almanac upload of MID 130, written as its bytes); the page counts the lines the dump
// writes, not the messages.
TEST_F(ReportPage, DumpCountIsTheLinesTheDumpWrites) {
    const std::string simulated = simulate("host.sirf", "--duration 60 --host-traffic");
    const std::string text = read_file(simulated);
    Bytes log(text.begin(), text.end());
    const std::vector<Bytes> extra = {
        PayloadBuilder(130).repeat_u8(0xA5, 896),      // 2 692 characters of bytes
        PayloadBuilder(132).u8(0),                     // a short poll: written
        PayloadBuilder(130).repeat_u8(0x01, 896),      // again
        PayloadBuilder(255).repeat_u8('A', 1015),      // the longest text a frame carries: written
        PayloadBuilder(255).text("development text"),  // written
    };
    const Bytes frames = sirf_frames(extra);
    log.insert(log.end(), frames.begin(), frames.end());
    const Outputs o = all_outputs(dir_.write("extra.sirf", log));
    expect_counts_equal(o);
    // The frames above add three lines to the simulated log's.
    EXPECT_EQ(count_lines(o.dump), count_lines(kind_output(simulated, "dump", "")) + 3);
}

TEST_F(ReportPage, PlotsHoldTheLogsSatellitesAndFixes) {
    const std::string log = simulate("plots.sirf", "--duration 300");
    const Outputs o = all_outputs(log);
    // The satellites named in the GSV sentences are the reference for both plots.
    const std::set<uint32_t> in_view = gsv_satellites(o.nmea);
    ASSERT_FALSE(in_view.empty());
    EXPECT_EQ(satellites_in(o.page, "skyplot"), in_view);
    EXPECT_EQ(satellites_in(o.page, "cno"), in_view);

    // One track point per time bin with a fix: bins start 1 s wide and double until 120
    // of them cover the span.
    const std::vector<double> times = gga_times(o.nmea);
    ASSERT_GT(times.size(), 100u);
    // A span of 299 s needs 4 s bins: 120 bins of 2 s reach only 240 s, 120 of 4 s reach 480 s.
    // The comparison includes equality because the end of the span is exclusive.
    double width = 1;
    while (times.back() - times.front() >= 120 * width) width *= 2;
    // A set, since many fixes share a bin and a bin without a fix gives no track point.
    std::set<int64_t> bins;
    for (double t : times) bins.insert(static_cast<int64_t>(std::floor((t - times.front()) / width)));
    // The lazy [\s\S]*? also crosses line breaks and stops at the first data-points after the
    // track's id.
    const std::regex points("id=\"track\"[\\s\\S]*?data-points=\"(\\d+)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(o.page, m, points));
    EXPECT_EQ(std::stoul(m[1]), bins.size());
    EXPECT_NE(o.page.find("each bin is " + std::to_string(static_cast<int>(width)) + " s wide"),
              std::string::npos);
}

TEST_F(ReportPage, CountsHoldOnADamagedStream) {
    const std::string log = simulate("damaged.sirf", "--duration 200 --faults 40");
    const Outputs o = all_outputs(log);
    // Damaged frames may lower the counts, but they must do so equally on the page and in the
    // outputs.
    expect_counts_equal(o);
    const int64_t rejected = element_number(o.page, "rejected");  // absent: a table, not a number
    EXPECT_EQ(rejected, -1);
    EXPECT_NE(element_text(o.page, "frames"), "0");
}

TEST_F(ReportPage, ByteOrderOfDoublesIsJudged) {
    const std::string log = simulate("gsw230.sirf", "--duration 120 -2");
    // The log is written and read with -2, so the page has no reason to suggest the option.
    const Outputs with = all_outputs(log, "-2");
    expect_counts_equal(with);
    EXPECT_EQ(with.page.find("try the run"), std::string::npos);
    // The same log read without -2 must bring up the hint.
    const std::string without = kind_output(log, "report", "");
    EXPECT_NE(without.find("try the run with -2"), std::string::npos);
}

TEST_F(ReportPage, LogWithoutRawMeasurementsSaysSo) {
    // Only the navigation messages: the frames of MIDs 28 and 8 taken out of a log.
    const std::string log = simulate("full.sirf", "--duration 60");
    const std::string bytes = read_file(log);
    std::string kept;
    // Walks from frame to frame: two start bytes, a big-endian payload length, the payload, then
    // checksum and end bytes, 8 bytes around each payload. The MID is the first payload byte, at
    // offset 4. This relies on a log made without faults, where each frame begins right behind the
    // last.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const size_t length = static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]);
        const uint8_t mid = static_cast<uint8_t>(bytes[at + 4]);
        // Frames are copied whole, so their checksums stay valid.
        if (mid != 28 && mid != 8) kept += bytes.substr(at, length + 8);
        at += length + 8;
    }
    const std::string positions = dir_ / "positions.sirf";
    FILE* f = std::fopen(positions.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Written by size, because the frames can contain zero bytes.
    std::fwrite(kept.data(), 1, kept.size(), f);
    std::fclose(f);
    const Outputs o = all_outputs(positions);
    // Kinds that find nothing to convert may exit with 3 here, which kind_output accepts; their
    // counts must then be 0 on the page too.
    expect_counts_equal(o);
    EXPECT_NE(o.page.find("Positions only: raw measurements are off: the receiver must be set up to output "
                          "MID 28 (see --setup)."),
              std::string::npos);
}

TEST_F(ReportPage, SubframesFailingParityAreCountedApart) {
    const std::string log = simulate("parity.sirf", "--duration 60");
    std::string bytes = read_file(log);
    // One data bit of word 3 of the first two MID 8 subframes flipped, the frame checksums mended.
    uint32_t spoiled = 0;
    for (size_t at = 0; at + 8 <= bytes.size() && spoiled < 2;) {
        const size_t length = static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]);
        if (static_cast<uint8_t>(bytes[at + 4]) == 8) {
            // Past the 4 bytes of frame header come MID, channel and satellite (3 bytes), then two
            // words of 4 bytes; the last + 2 picks the third byte of word 3. The flipped bit lies
            // above the six parity bits at the low end of the word.
            bytes[at + 4 + 3 + 2 * 4 + 2] ^= 0x10;
            // The checksum is the sum of the payload bytes cut to 15 bits, high byte first: 0x9234
            // is stored as 0x12 0x34. Without this step the frame would fail its checksum and
            // never get as far as the parity test.
            uint32_t sum = 0;
            for (size_t i = 0; i < length; ++i) sum += static_cast<uint8_t>(bytes[at + 4 + i]);
            bytes[at + 4 + length] = static_cast<char>((sum >> 8) & 0x7F);
            bytes[at + 5 + length] = static_cast<char>(sum & 0xFF);
            ++spoiled;
        }
        at += length + 8;
    }
    // The expected count below only means something if two subframes were really changed.
    ASSERT_EQ(spoiled, 2u);
    const std::string path = dir_ / "spoiled.sirf";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const Outputs o = all_outputs(path);
    expect_counts_equal(o);
    EXPECT_EQ(element_number(o.page, "parity-failed"), 2);
    // The untouched log is the control: its subframes all pass.
    EXPECT_EQ(element_number(kind_output(log, "report", ""), "parity-failed"), 0);
}

TEST_F(ReportPage, MultiConstellationReceiverBySystem) {
    // MID 67 SID 1 solutions and SID 16 satellite sets with GLONASS beside MID 41, 2 and 4.
    const std::string log = simulate("sirf5.sirf", "--generation sirf5 --duration 120");
    const Outputs o = all_outputs(log);
    expect_counts_equal(o);
    EXPECT_NE(o.page.find("From MID 67 SID 1 (GNSS navigation solution)"), std::string::npos);
    const size_t sky = o.page.find("<svg id=\"skyplot\"");
    ASSERT_NE(sky, std::string::npos);
    // Cut down to the one plot, so that a match elsewhere on the page cannot satisfy the checks
    // below.
    const std::string skyplot = o.page.substr(sky, o.page.find("</svg>", sky) - sky);
    EXPECT_NE(skyplot.find("data-system=\"0\""), std::string::npos);
    EXPECT_NE(skyplot.find("data-system=\"2\""), std::string::npos);  // GLONASS, as R and its number
    EXPECT_NE(skyplot.find(">R"), std::string::npos);
}

TEST_F(ReportPage, InputWithoutFramesGivesAPageThatSaysSo) {
    const std::string text = dir_ / "text.nmea";
    // The single quotes keep the shell from expanding $GPGGA; its printf turns the escapes into CR
    // and LF.
    ASSERT_EQ(run("printf '$GPGGA,1,2,3*00\\r\\n' >" + ::quoted(text)), 0);
    const std::string page = kind_output(text, "report", "");
    EXPECT_NE(page.find("no SiRF binary frame was found"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

}  // namespace
