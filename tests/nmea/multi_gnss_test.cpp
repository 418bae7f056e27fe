// MID 67 (SiRFstarV): the solution of SID 1 and the satellites of complete SID 16 sets
// in NMEA 0183 4.10 form, from the real payloads; NMEA numbering per system; GSV of the
// 18-channel MID 4; pynmea2 reads what is written.
#include <gtest/gtest.h>

#include <memory>

#include "nmea/gnss_sentences.h"
#include "nmea/nmea_context.h"
#include "nmea_fixtures.h"
#include "support/external_tools.h"
#include "support/gnss_payloads.h"

using namespace skytrawl;

namespace {

struct ContextRelease {
    void operator()(NmeaContext* c) const { nmea_context_release(c); }
};

std::string run_nmea(const std::vector<Bytes>& payloads) {
    std::unique_ptr<NmeaContext, ContextRelease> context(nmea_context_create(NmeaSettings{}));
    CapturedOutput out;
    for (const Bytes& p : payloads) feed(nmea_handle_message, context.get(), out.stream(), p);
    nmea_write_held(context.get(), out.stream());
    return out.text();
}

// Message 2 of the real set: GLONASS 1 (used), Galileo 11 and BeiDou 7, SBAS 133.
Bytes second_message() {
    Bytes p = mid67_sid16_payload();
    p[16] = 0x22;
    PayloadBuilder entries(0);
    entries.u16(0x4000 | 1).u16(1805).i16(215).u16(331).u32(0x8000);  // GLONASS 1
    entries.u16(0x6000 | 11).u16(2999).i16(-12).u16(0).u32(0);        // Galileo 11, below the horizon
    entries.u16(0x8000 | 7).u16(455).i16(801).u16(402).u32(0);        // BeiDou 7
    entries.u16(0x2000 | 133).u16(1500).i16(300).u16(390).u32(0);     // SBAS 133
    entries.zeros(11 * 12);
    std::copy(entries.bytes().begin() + 1, entries.bytes().end(), p.begin() + 18);
    return p;
}

}  // namespace

TEST(NmeaNumbering, PerSystem) {
    const struct {
        uint16_t info;
        const char* talker;
        uint32_t number;
    } cases[] = {
        {0x0019, "GP", 25}, {0x00C1, "GP", 193},  // QZSS under GP as it is numbered
        {0x2078, "GP", 33}, {0x2097, "GP", 64},   // SBAS PRN 120 and 151
        {0x4604, "GL", 68}, {0x4018, "GL", 88},   // GLONASS slots 4 and 24; bits 8-12 ignored
        {0x600B, "GA", 11}, {0x8007, "GB", 7},
    };
    for (const auto& c : cases) {
        NmeaSatellite n;
        ASSERT_TRUE(nmea_satellite_of(GnssSatellite{c.info, 0, 0, 0, 0}, &n)) << c.info;
        EXPECT_STREQ(talker_text(n.talker), c.talker);
        EXPECT_EQ(n.number, c.number);
    }
    NmeaSatellite n;
    EXPECT_FALSE(nmea_satellite_of(GnssSatellite{0, 0, 0, 0, 0}, &n));       // empty entry
    EXPECT_FALSE(nmea_satellite_of(GnssSatellite{0xA001, 0, 0, 0, 0}, &n));  // system 5: not numbered
}

const std::string kSetSentences =
    framed("GPGSV,3,1,12,25,66,224,28,29,60,312,27,05,52,107,26,12,41,166,38,1") +
    framed("GPGSV,3,2,12,02,41,056,24,31,17,293,,21,14,243,,06,09,056,,1") +
    framed("GPGSV,3,3,12,193,29,146,,04,02,043,,09,01,032,,46,30,150,39,1") +
    framed("GLGSV,2,1,05,68,30,110,26,83,53,033,,74,43,295,21,84,43,293,,1") +
    framed("GLGSV,2,2,05,65,21,180,33,1") + framed("GAGSV,1,1,01,11,,299,,7") +
    framed("GBGSV,1,1,01,07,80,045,40,1");
const std::string kSolutionSentences =
    framed("GNGGA,021714.000,4404.125864,N,12118.848478,W,1,06,1.8,1140.8,M,-19.6,M,,") +
    framed("GNRMC,021714.000,A,4404.125864,N,12118.848478,W,0.0,125.8,240419,,,A,V") +
    framed("GNGLL,4404.1258,N,12118.8484,W,021714.000,A,A") +
    framed("GNGSA,A,3,25,29,05,12,02,,,,,,,,5.6,1.8,5.4,1") +
    framed("GNGSA,A,3,68,65,,,,,,,,,,,5.6,1.8,5.4,2") + framed("GNVTG,125.8,T,,M,0.0,N,0.0,K,A");

// The real SID 16 message 1 of 2, the message 2 above, then the real SID 1: GSV per
// system with its signal ID, GN talker for a solution of two systems, GSA per system
// with its system ID, PDOP, HDOP and VDOP of SID 1.
TEST(MultiGnss, SolutionAndSatellitesOfTheRealPayloads) {
    EXPECT_EQ(run_nmea({mid67_sid16_payload(), second_message(), mid67_sid1_payload()}),
              kSetSentences + kSolutionSentences);
}

// A set without its last message gives no GSV; once MID 67 SID 1 is the source, MID 41
// and MID 2 write nothing, and once a set is complete MID 4 gives no GSV.
TEST(MultiGnss, IncompleteSetsAndTheSourceOfTheRun) {
    const std::string alone = run_nmea({mid67_sid16_payload(), mid67_sid1_payload()});
    EXPECT_EQ(alone.find("GSV"), std::string::npos);
    EXPECT_EQ(alone.substr(0, 7), "$GPGGA,");  // no other system seen in a complete set: GP
    Geodetic g;
    const Bytes mid4 = mid4_payload(12, {tracked(3, 60, 90, 45)});
    EXPECT_EQ(
        run_nmea({mid67_sid16_payload(), second_message(), mid67_sid1_payload(), mid41_payload(g), mid4}),
        kSetSentences + kSolutionSentences);
}

// 18 channels tracked in a 278-byte MID 4: five GSV pages, the last with two.
TEST(MultiGnss, EighteenChannelGsvPaging) {
    PayloadBuilder p(4);
    p.i16(2050).u32(26745100).u8(18);
    for (uint32_t c = 1; c <= 18; ++c) p.u8(c).u8(30).u8(2 * c).u16(0xBF).repeat_u8(30 + c, 10);
    const std::string out = nmea_output({p});
    EXPECT_EQ(out.substr(out.rfind("$GPGSV")), framed("GPGSV,5,5,18,17,17,045,47,18,18,045,48"));
    EXPECT_EQ(std::count(out.begin(), out.end(), '$'), 5);
    EXPECT_NE(out.find(framed("GPGSV,5,1,18,01,01,045,31,02,02,045,32,03,03,045,33,04,04,045,34")),
              std::string::npos);
}

// pynmea2 reads every sentence of the 4.10 forms, with its checksum.
TEST(MultiGnss, Pynmea2ReadsTheSentences) {
    const std::string python = python_with_pynmea2();
    if (python.empty())
        GTEST_SKIP()
            << "python3 with pynmea2 (Debian package python3-nmea2) is not installed: the check did NOT run";
    TempDir dir;
    {
        FILE* f = std::fopen((dir / "out.nmea").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string text = kSetSentences + kSolutionSentences;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::string script =
        "import pynmea2, sys\n"
        "out = []\n"
        "for line in open(sys.argv[1], newline=''):\n"
        "    m = pynmea2.parse(line.strip(), check=True)\n"
        "    if m.sentence_type == 'GGA': out.append('%.7f %.7f %s' % (m.latitude, m.longitude, "
        "m.timestamp))\n"
        "    elif m.sentence_type == 'GSV': out.append(m.talker + m.num_sv_in_view)\n"
        "    elif m.sentence_type == 'GSA': out.append('%s %s %s' % (m.mode_fix_type, m.hdop, m.data[-1]))\n"
        "    else: out.append(m.talker + m.sentence_type)\n"
        "print(' | '.join(out))\n";
    {
        FILE* f = std::fopen((dir / "read.py").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(script.data(), 1, script.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(run(python + " " + dir / "read.py" + " " + dir / "out.nmea" + " > " + dir / "parsed 2>&1"), 0)
        << read_file(dir / "parsed");
    EXPECT_EQ(
        read_file(dir / "parsed"),
        "GP12 | GP12 | GP12 | GL05 | GL05 | GA01 | GB01 | 44.0687644 -121.3141413 02:17:14 | GNRMC | GNGLL | "
        "3 1.8 1 | 3 1.8 2 | GNVTG\n");
}
