// The observation header's metadata from the command line's settings and the
// receiver's MID 6 version text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "obs_payloads.h"
#include "rinex/rinex_obs_context.h"

using namespace skytrawl;

namespace {

constexpr uint32_t kWeek = 1721;
constexpr uint32_t kBiasNs = 250000;

// Builds the shortest log that yields a header and one epoch, with the caller's messages in front.
// The clock message has to come last, since it closes the epoch, and it reports 4 satellites
// because fewer than three would hold the header back. The measurement time is 34567800 / 100 s
// plus the 250000 ns bias.
std::vector<Bytes> one_epoch(std::vector<Bytes> before = {}) {
    Mid28Fields m;
    m.channel = 0;
    m.sv_id = 5;
    m.gps_software_time = 345678.00025;
    before.push_back(mid2(4027894, 307045, 4919474, 4));
    before.push_back(mid28(m));
    before.push_back(mid7(kWeek, 34567800, 4, 95000, kBiasNs));
    return before;
}

// The two length bytes come first and the texts follow without separators, so the receiver can
// split them only by those lengths.
Bytes mid6(const std::string& sirf, const std::string& customer) {
    return PayloadBuilder(6)
        .u8(static_cast<uint32_t>(sirf.size()))
        .u8(static_cast<uint32_t>(customer.size()))
        .text(sirf)
        .text(customer)
        .bytes();
}

// The 21 characters are the label's 13, 7 blanks that fill its 20 columns, and the newline. If the
// label is absent, npos + 21 wraps round to 20, so at most the first 20 characters come back and
// the comparison fails.
std::string header_of(const std::string& file) {
    return file.substr(0, file.find("END OF HEADER") + 21);
}

// The records ahead of the ones that settings change. A test puts its own expected lines between
// this and kEnd.
const char* const kStart =
    "     2.11           OBSERVATION DATA    G                   RINEX VERSION / TYPE\n"
    "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n";
// one_epoch gives a single epoch, so the first and last times are equal and a blank comment stands
// where the interval would be.
const char* const kEnd =
    "     1     0                                                WAVELENGTH FACT L1/2\n"
    "     4    L1    C1    D1    S1                              # / TYPES OF OBSERV \n"
    "  2013     1     3     0     1   18.0000000                 TIME OF FIRST OBS   \n"
    "                                                            COMMENT             \n"
    "  2013     1     3     0     1   18.0000000                 TIME OF LAST OBS    \n"
    "                                                            END OF HEADER       \n";

template <size_t N>
void set(char (&field)[N], const char* text) {
    // N is deduced from the array, so a text too long is cut to N - 1 characters and still
    // terminated. The "%s" keeps a percent sign in the text from being read as a format.
    std::snprintf(field, N, "%s", text);
}

// Several values fill their columns completely: the 60-character marker name touches its label,
// and the 20-character antenna number runs straight into the type. A field one column too short or
// too long shows up here.
TEST(RinexObsHeader, EveryMetadataSettingInItsRecordAndColumns) {
    StationSettings station;
    station.has_position = true;
    // The y coordinate has the opposite sign to the one in one_epoch's MID 2 fix, so the expected
    // record shows that the setting takes precedence over the receiver's position.
    station.position[0] = 4027893.5678;
    station.position[1] = -307045.25;
    station.position[2] = 4919474.125;
    station.has_antenna_delta = true;
    station.antenna_delta[0] = 1.5;
    station.antenna_delta[1] = -0.0125;
    station.antenna_delta[2] = 0.25;
    station.has_antenna = true;
    set(station.antenna_number, "12345678901234567890");
    set(station.antenna_type, "TRM55971.00");
    set(station.antenna_radome, "TZGD");
    station.has_receiver = true;
    set(station.receiver_number, "4711");
    set(station.receiver_type, "GLOBALSAT BR-355");
    set(station.receiver_version, "GSW3.1.1");
    RinexSettings header;
    set(header.marker_name, "ROOF OF THE INSTITUTE, NORTH PILLAR, MARKED BY A BRASS PLATE");
    set(header.marker_number, "10001M001");
    set(header.observer, "A. Surveyor");
    set(header.agency, "Institute of Geodesy and Geoinformation");
    set(header.comments[0], "first comment");
    set(header.comments[1], "a comment of sixty characters, the whole width of its field.");
    // The writer is told how many entries of the comments array to use; they go out in array
    // order, ahead of the marker name.
    header.comment_count = 2;
    ObsKind kind(0, station, header);
    // The receiver's version text does not replace --receiver.
    EXPECT_EQ(header_of(kind.run(one_epoch({mid6("GSW3.2.5", "")}))),
              std::string(kStart) +
                  "first comment                                               COMMENT             \n"
                  "a comment of sixty characters, the whole width of its field.COMMENT             \n"
                  "ROOF OF THE INSTITUTE, NORTH PILLAR, MARKED BY A BRASS PLATEMARKER NAME         \n"
                  "10001M001                                                   MARKER NUMBER       \n"
                  "A. Surveyor         Institute of Geodesy and Geoinformation OBSERVER / AGENCY   \n"
                  "4711                GLOBALSAT BR-355    GSW3.1.1            REC # / TYPE / VERS \n"
                  "12345678901234567890TRM55971.00     TZGD                    ANT # / TYPE        \n"
                  "  4027893.5678  -307045.2500  4919474.1250                  APPROX POSITION XYZ \n"
                  "        1.5000       -0.0125        0.2500                  ANTENNA: DELTA H/E/N\n" +
                  kEnd);
}

TEST(RinexObsHeader, Version304EveryMandatoryRecordWithTheMetadata) {
    RinexObsSetup setup;
    setup.version = 3;
    setup.station.has_position = true;
    // Only x is set. The expected record shows 0.0000 for y and z, so a given position replaces
    // the MID 2 fix as a whole and is not completed from it.
    setup.station.position[0] = 4027893.5678;
    setup.station.has_antenna_delta = true;
    setup.station.antenna_delta[0] = 0.125;
    // Neither a number nor a radome is given: the number's 20 columns stay blank and the radome
    // reads NONE.
    setup.station.has_antenna = true;
    set(setup.station.antenna_type, "TRM55971.00");
    set(setup.header.marker_name, "ROOF");
    set(setup.header.marker_number, "10001M001");
    set(setup.header.marker_type, "GEODETIC");
    setup.station.has_receiver = true;
    set(setup.station.receiver_number, "4711");
    set(setup.station.receiver_type, "GLOBALSAT BR-355");
    set(setup.station.receiver_version, "GSW3.1.1");
    set(setup.header.observer, "A. Surveyor");
    set(setup.header.agency, "IGG");
    set(setup.header.comments[0], "one comment");
    setup.header.comment_count = 1;
    ObsKind kind(setup);
    std::vector<Bytes> log = one_epoch({mid6("GSW3.2.5", "")});  // --receiver comes first
    const std::string text = kind.run(log);
    // The whole file is compared, not just the header, because the epoch has its own layout in
    // version 3. Both G and S types are listed although only G05 is observed. The observation
    // order also differs from 2.11, with the code before the phase. The Doppler column is the bare
    // clock drift of 95000, as one_epoch sets no range rate.
    EXPECT_EQ(text,
              "     3.04           OBSERVATION DATA    M: MIXED            RINEX VERSION / TYPE\n"
              "skytrawl                                20130305 140700 UTC PGM / RUN BY / DATE \n"
              "one comment                                                 COMMENT             \n"
              "ROOF                                                        MARKER NAME         \n"
              "10001M001                                                   MARKER NUMBER       \n"
              "GEODETIC                                                    MARKER TYPE         \n"
              "A. Surveyor         IGG                                     OBSERVER / AGENCY   \n"
              "4711                GLOBALSAT BR-355    GSW3.1.1            REC # / TYPE / VERS \n"
              "                    TRM55971.00     NONE                    ANT # / TYPE        \n"
              "  4027893.5678        0.0000        0.0000                  APPROX POSITION XYZ \n"
              "        0.1250        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n"
              "G    4 C1C L1C D1C S1C                                      SYS / # / OBS TYPES \n"
              "S    4 C1C L1C D1C S1C                                      SYS / # / OBS TYPES \n"
              "G L1C  0.00000                                              SYS / PHASE SHIFT   \n"
              "S L1C  0.00000                                              SYS / PHASE SHIFT   \n"
              "  2013     1     3     0     1   18.0000000     GPS         TIME OF FIRST OBS   \n"
              "                                                            COMMENT             \n"
              "  2013     1     3     0     1   18.0000000     GPS         TIME OF LAST OBS    \n"
              "  0                                                         GLONASS SLOT / FRQ #\n"
              "                                                            GLONASS COD/PHS/BIS \n"
              "                                                            END OF HEADER       \n"
              "> 2013 01 03 00 01 18.0000000  0  1\n"
              "G05  19925051.885 6         0.000       95000.000          40.000\n");
    // Without --marker-type: NON_GEODETIC.
    setup.header.marker_type[0] = '\0';
    // A new context is needed, since the first one has already written its header. The log can be
    // used again as it stands.
    ObsKind plain(setup);
    // The leading newline ties the match to the start of a record, so the text cannot be found in
    // the middle of another line.
    EXPECT_NE(plain.run(log).find(
                  "\nNON_GEODETIC                                                MARKER TYPE         \n"),
              std::string::npos);
}

TEST(RinexObsHeader, AntennaWithoutRadomeIsNone) {
    StationSettings station;
    station.has_antenna = true;
    set(station.antenna_type, "ASH701945E_M");
    ObsKind kind(0, station);
    const std::string text = kind.run(one_epoch());
    EXPECT_NE(
        text.find("\n                    ASH701945E_M    NONE                    ANT # / TYPE        \n"),
        std::string::npos)
        << text;
}

TEST(RinexObsHeader, ReceiverVersionFromMid6BeforeTheHeader) {
    // Each case pairs the messages sent before the epoch with the record they should lead to.
    // Without any MID 6 the record is blank. Control characters and bytes above ASCII are dropped,
    // not replaced by blanks, so "GSW3", a tab and "2.5" close up to "GSW32.5". The customer text
    // "x" does not appear.
    const struct {
        std::vector<Bytes> before;
        const char* line;
    } cases[] = {
        {{}, "                                                            REC # / TYPE / VERS \n"},
        // The printable characters, cut to the field's 20.
        {{mid6("SN4_4.1.1-B16_LPL_DBG 01/17/2012 017", "x")},
         "                                        SN4_4.1.1-B16_LPL_DBREC # / TYPE / VERS \n"},
        {{mid6("GSW3\t2.5\x01\xff", "")},
         "                                        GSW32.5             REC # / TYPE / VERS \n"},
        // The last one before the header counts.
        {{mid6("OLD", ""), mid6("GSW3.1.1", "")},
         "                                        GSW3.1.1            REC # / TYPE / VERS \n"},
    };
    for (const auto& c : cases) {
        // The context remembers the version text, so each case needs its own, or the one before
        // would leak into the blank record.
        ObsKind kind;
        // one_epoch takes its argument by value and appends to the copy; the table stays
        // unchanged.
        const std::string text = kind.run(one_epoch(c.before));
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
    // After the header a version text changes nothing.
    ObsKind kind;
    std::vector<Bytes> log = one_epoch();
    // This message comes behind the MID 7 that sends the header out. The stored version must
    // remain empty, which shows that MID 6 is taken up only until then.
    log.push_back(mid6("LATE", ""));
    kind.run(log);
    EXPECT_STREQ(kind.context->receiver_version, "");
}

}  // namespace
