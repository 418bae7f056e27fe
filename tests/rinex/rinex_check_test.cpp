// The RINEX checker the tests run over every file they write: it passes sound files of
// both versions and finds each kind of fault it looks for in a file broken on purpose.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/rinex_check.h"

namespace {

const char* const kObs211 =
    "     2.11           OBSERVATION DATA    G                   RINEX VERSION / TYPE\n"
    "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n"
    "ROOF                                                        MARKER NAME         \n"
    "A. Surveyor         Agency                                  OBSERVER / AGENCY   \n"
    "                                        GSW3.1.1            REC # / TYPE / VERS \n"
    "1234                TRM55971.00     NONE                    ANT # / TYPE        \n"
    "  4027894.0000   307045.0000  4919474.0000                  APPROX POSITION XYZ \n"
    "        1.5000        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n"
    "     1     0                                                WAVELENGTH FACT L1/2\n"
    "     4    L1    C1    D1    S1                              # / TYPES OF OBSERV \n"
    "  2013     1     3     0     1   18.0000000                 TIME OF FIRST OBS   \n"
    "     1.000                                                  INTERVAL            \n"
    "  2013     1     3     0     1   20.0000000                 TIME OF LAST OBS    \n"
    "                                                            END OF HEADER       \n"
    " 13  1  3  0  1 18.0000000  0  2G 5G12\n"
    " 104727874.513    19930051.885 5     97627.518          35.000\n"
    " 104764659.7621   19937051.885 5    101306.043          35.000\n"
    " 13  1  3  0  1 19.0000000  0  1S20\n"
    "         0.000           0.000      158070.426          31.000\n"
    " 13  1  3  0  1 20.0000000  0 13G 1G 2G 3G 4G 5G 6G 7G 8G 9G10G11G12\n"
    "                                G13\n";

// The file above with the observations of its 13 satellites.
std::string obs211() {
    std::string text = kObs211;
    for (int k = 0; k < 13; ++k) text += "      1000.000        2000.000 5      -100.000          40.000\n";
    return text;
}

// The first epoch repeats the values of kObs211 with the range ahead of the phase, as the SYS / #
// / OBS TYPES lines order them. A version 3 record starts with its satellite, so the epoch line
// carries just a count and needs no continuation. The epochs lie at 18 s and 20 s, which is why
// INTERVAL says 2.000 here and 1.000 above.
const char* const kObs304 =
    "     3.04           OBSERVATION DATA    M: MIXED            RINEX VERSION / TYPE\n"
    "skytrawl                                20130305 140700 UTC PGM / RUN BY / DATE \n"
    "ROOF                                                        MARKER NAME         \n"
    "NON_GEODETIC                                                MARKER TYPE         \n"
    "                                                            OBSERVER / AGENCY   \n"
    "                                                            REC # / TYPE / VERS \n"
    "                    TRM55971.00     NONE                    ANT # / TYPE        \n"
    "  4027894.0000   307045.0000  4919474.0000                  APPROX POSITION XYZ \n"
    "        0.0000        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n"
    "G    4 C1C L1C D1C S1C                                      SYS / # / OBS TYPES \n"
    "S    4 C1C L1C D1C S1C                                      SYS / # / OBS TYPES \n"
    "G L1C  0.00000                                              SYS / PHASE SHIFT   \n"
    "  2013     1     3     0     1   18.0000000     GPS         TIME OF FIRST OBS   \n"
    "  2013     1     3     0     1   20.0000000     GPS         TIME OF LAST OBS    \n"
    "     2.000                                                  INTERVAL            \n"
    "  0                                                         GLONASS SLOT / FRQ #\n"
    "                                                            GLONASS COD/PHS/BIS \n"
    "                                                            END OF HEADER       \n"
    "> 2013 01 03 00 01 18.0000000  0  2\n"
    "G05  19930051.885 5 104727874.513       97627.518          35.000\n"
    "G12  19937051.885 5 104764659.7621     101306.043          35.000\n"
    "> 2013 01 03 00 01 20.0000000  0  1\n"
    "S20         0.000           0.000      158070.426          31.000\n";

const char* const kNav210 =
    "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
    "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n"
    "    1.1176E-08  7.4506E-09 -5.9605E-08 -5.9605E-08          ION ALPHA           \n"
    "    9.0112E+04  0.0000E+00 -1.9661E+05 -6.5536E+04          ION BETA            \n"
    "   -9.313225746155E-10-3.552713678801E-15   405504     1744 DELTA-UTC: A0,A1,T,W\n"
    "    16                                                      LEAP SECONDS        \n"
    "                                                            END OF HEADER       \n"
    " 7 13  1  3  0  0  0.0 5.748588591814E-06-5.684341886081E-13 0.000000000000E+00\n"
    "    1.700000000000E+01-3.856250000000E+01 4.285892810353E-09 4.468042876263E-01\n"
    "   -1.676380634308E-06 1.225970685482E-03 5.587935447693E-06 5.153583530426E+03\n"
    "    3.456000000000E+05 1.434236764908E-07-8.656833080074E-01-1.024454832077E-07\n"
    "    1.176351915070E+00 1.875000000000E+02 1.575410276790E+00-7.857470152314E-09\n"
    "   -1.071473202588E-10 1.000000000000E+00 1.721000000000E+03 0.000000000000E+00\n"
    "    2.000000000000E+00 0.000000000000E+00-5.122274160385E-09 1.700000000000E+01\n"
    "    6.000000000000E+02\n";

// The same record in version 3. The longer satellite name and date push the clock values from
// column 23 to column 24, and the orbit lines are indented by four columns where version 2 has
// three. The ionosphere and UTC terms move to lines that name their kind in front: GPSA, GPSB and
// GPUT.
const char* const kNav304 =
    "     3.04           N: GNSS NAV DATA    G: GPS              RINEX VERSION / TYPE\n"
    "skytrawl                                20130305 140700 UTC PGM / RUN BY / DATE \n"
    "GPSA   1.1176E-08  7.4506E-09 -5.9605E-08 -5.9605E-08       IONOSPHERIC CORR    \n"
    "GPSB   9.0112E+04  0.0000E+00 -1.9661E+05 -6.5536E+04       IONOSPHERIC CORR    \n"
    "GPUT -9.3132257462E-10-3.552713679E-15 405504 1744          TIME SYSTEM CORR    \n"
    "    16                                                      LEAP SECONDS        \n"
    "                                                            END OF HEADER       \n"
    "G07 2013 01 03 00 00 00 5.748588591814E-06-5.684341886081E-13 0.000000000000E+00\n"
    "     1.700000000000E+01-3.856250000000E+01 4.285892810353E-09 4.468042876263E-01\n"
    "    -1.676380634308E-06 1.225970685482E-03 5.587935447693E-06 5.153583530426E+03\n"
    "     3.456000000000E+05 1.434236764908E-07-8.656833080074E-01-1.024454832077E-07\n"
    "     1.176351915070E+00 1.875000000000E+02 1.575410276790E+00-7.857470152314E-09\n"
    "    -1.071473202588E-10 1.000000000000E+00 1.721000000000E+03 0.000000000000E+00\n"
    "     2.000000000000E+00 0.000000000000E+00-5.122274160385E-09 1.700000000000E+01\n"
    "     6.000000000000E+02\n";

// A fault reported against a sound fixture would also turn up in its broken copies, so the fault
// cases below prove something only while this test passes.
TEST(RinexCheck, SoundFilesOfBothVersionsPass) {
    EXPECT_RINEX_SOUND(obs211());
    EXPECT_RINEX_SOUND(std::string(kObs304));
    EXPECT_RINEX_SOUND(std::string(kNav210));
    EXPECT_RINEX_SOUND(std::string(kNav304));
}

// Replaces the first `from` in `text` by `to`; the fixture must hold it.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    // EXPECT and not ASSERT, because the fatal form needs a function returning void. The text then
    // comes back unchanged and the running test is marked as failed, which points at an edit that
    // no longer matches its fixture.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One row of the fault table: a sound file with one edit, and what the checker has to say about
// it.
struct Fault {
    const char* name;
    // A function and not a finished text, so that the edit runs inside the test that uses it and a
    // failed search in replaced() is counted against that test.
    std::function<std::string()> broken;
    const char* found;  // part of the fault text the checker must give
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Fault. Without
// it a failing case would show the bytes of the struct in place of its name.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class RinexCheckFault : public ::testing::TestWithParam<Fault> {};

TEST_P(RinexCheckFault, IsFound) {
    const Fault& f = GetParam();
    // The broken file goes through the checker as text in memory; nothing is written to disk.
    const std::string text = rinex_fault_text(f.broken());
    // A search and not a comparison, since one edit may give rise to further faults. An empty
    // fault text, meaning that nothing was found, fails here too.
    EXPECT_NE(text.find(f.found), std::string::npos) << text;
}

// Edits aimed at the form of a field keep the length of the line, so that the fields behind it
// stay in their columns. "   4027894.000" is as wide as "  4027894.0000", for instance, and only
// the place of the decimal point is wrong. The names become part of the test names, where
// GoogleTest takes letters, digits and underscores, so a new row must keep to these and must not
// repeat a name.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, RinexCheckFault,
    ::testing::Values(
        Fault{"label_moved_one_column",
              [] { return replaced(obs211(), "      MARKER NAME         ", "       MARKER NAME        "); },
              "line 3: unknown header label \" MARKER NAME\""},
        Fault{"line_longer_than_80",
              [] { return replaced(obs211(), "MARKER NAME         \n", "MARKER NAME          \n"); },
              "line 3: longer than 80 columns"},
        Fault{"label_missing", [] { return replaced(obs211(), "INTERVAL            \n", "\n"); },
              "line 12: no header label in columns 61-80"},
        Fault{"mandatory_record_missing_211",
              [] {
                  // The whole line goes, line end included; a blank line left behind would be a
                  // fault of its own. kObs304 passes without this record, so the demand belongs to
                  // version 2.
                  return replaced(
                      obs211(),
                      "     1     0                                                WAVELENGTH FACT L1/2\n",
                      "");
              },
              "mandatory record WAVELENGTH FACT L1/2 missing"},
        Fault{"mandatory_record_missing_304",
              [] {
                  // The reverse of the case above: kObs211 passes without a phase shift record, so
                  // only version 3 asks for it.
                  return replaced(
                      kObs304,
                      "G L1C  0.00000                                              SYS / PHASE SHIFT   \n",
                      "");
              },
              "mandatory record SYS / PHASE SHIFT missing"},
        Fault{"marker_type_missing_304",
              [] {
                  // This too is asked of version 3 alone, as kObs211 has a MARKER NAME and no
                  // MARKER TYPE.
                  return replaced(
                      kObs304,
                      "NON_GEODETIC                                                MARKER TYPE         \n",
                      "");
              },
              "mandatory record MARKER TYPE missing"},
        Fault{"glonass_records_missing_304",
              [] {
                  // The fixture lists types for G and S only, yet the checker wants the GLONASS
                  // records. A file without any GLONASS satellite still has to carry them, with a
                  // slot count of 0 and blank biases.
                  return replaced(
                      kObs304,
                      "                                                            GLONASS COD/PHS/BIS \n",
                      "");
              },
              "mandatory record GLONASS COD/PHS/BIS missing"},
        Fault{"record_twice",
              [] {
                  const std::string marker =
                      "ROOF                                                        MARKER NAME         \n";
                  // Both copies are well formed and end in their own line end, so the repetition
                  // is all there is to find.
                  return replaced(obs211(), marker, marker + marker);
              },
              "MARKER NAME given twice"},
        Fault{
            "position_in_wrong_columns",
            [] { return replaced(obs211(), "  4027894.0000   307045.0000", "   4027894.000   307045.0000"); },
            "APPROX POSITION XYZ: columns 1-14 \"   4027894.000\" out of format"},
        Fault{"first_obs_seconds_width",
              [] {
                  // Both texts fill the 13 columns 31-43, but the second has eight decimals where
                  // the field takes seven. TIME is part of the search text to keep the edit off
                  // the epoch line, which also holds 18.0000000.
                  return replaced(obs211(), "   18.0000000                 TIME",
                                  "  18.00000000                 TIME");
              },
              "TIME OF FIRST OBS: columns 31-43"},
        Fault{"types_count_differs",
              [] { return replaced(obs211(), "     4    L1    C1", "     5    L1    C1"); },
              "# / TYPES OF OBSERV declares 5 types and lists 4"},
        Fault{"sys_types_count_differs", [] { return replaced(kObs304, "G    4 C1C", "G    3 C1C"); },
              "SYS / # / OBS TYPES declares 3 types and lists 4"},
        Fault{"epoch_count_above_its_satellites",
              [] { return replaced(obs211(), "  0  2G 5G12", "  0  3G 5G12"); },
              "line 15: epoch counts 3 satellites and lists 2"},
        Fault{"epoch_continuation_missing",
              [] { return replaced(obs211(), "                                G13\n", ""); },
              "line 20: epoch counts 13 satellites and lists 12"},
        Fault{"epoch_line_columns",
              [] { return replaced(obs211(), " 13  1  3  0  1 19.0000000", " 13  1  3  0  1 19.000000 "); },
              "line 18: epoch line: columns 16-26"},
        Fault{"observation_width",
              [] {
                  // Dropping a decimal and adding a blank keeps the 14 columns, so the second
                  // observation stays in place and the fault falls on observation 1 alone.
                  return replaced(obs211(), " 104727874.513    19930051.885",
                                  "  104727874.51    19930051.885");
              },
              "line 16: observation 1 \"  104727874.51\" is no F14.3"},
        Fault{"observation_flag", [] { return replaced(obs211(), "19930051.885 5", "19930051.885 x"); },
              "line 16: observation 2 flag 'x'"},
        Fault{"observation_line_missing",
              [] {
                  return replaced(obs211(),
                                  "         0.000           0.000      158070.426          31.000\n", "");
              },
              "line 19: more observation fields than types"},
        Fault{"satellite_name", [] { return replaced(obs211(), "  1S20", "  1X20"); },
              "\"X20\" is no satellite"},
        Fault{"time_of_first_obs_differs",
              [] {
                  // The expected seconds follow from the date: 3 January 2013 is day 4 of GPS week
                  // 1721, so 1721 * 604800 + 4 * 86400 + 60 + 17 = 1041206477. The first epoch, at
                  // 18 s, gives one more.
                  return replaced(obs211(), "   18.0000000                 TIME OF FIRST",
                                  "   17.0000000                 TIME OF FIRST");
              },
              "TIME OF FIRST OBS 1041206477.0000000 s after 1980-01-06 is not the epoch's 1041206478"},
        Fault{"time_of_last_obs_differs",
              [] {
                  // The last epoch stays at 20 s, so the header now names the time of the epoch
                  // before it.
                  return replaced(obs211(), "   20.0000000                 TIME OF LAST",
                                  "   19.0000000                 TIME OF LAST");
              },
              "TIME OF LAST OBS"},
        Fault{"interval_differs", [] { return replaced(obs211(), "     1.000      ", "     2.000      "); },
              "INTERVAL 2.000000 is not the epochs' spacing 1.000000"},
        Fault{"epochs_not_advancing",
              [] { return replaced(obs211(), " 13  1  3  0  1 19.0000000", " 13  1  3  0  1 17.0000000"); },
              "epoch time does not advance"},
        Fault{"epoch_record_304_count", [] { return replaced(kObs304, "  0  2\nG05", "  0  3\nG05"); },
              "epoch counts 3 satellites and has 2 records"},
        Fault{"epoch_record_304_unpadded_fields",
              [] { return replaced(kObs304, "> 2013 01 03 00 01 20", "> 2013  1 03 00 01 20"); },
              "epoch record: columns 8-9"},
        Fault{"satellite_304_unpadded", [] { return replaced(kObs304, "G05  1993", "G 5  1993"); },
              "\"G 5\" is no satellite (A1,I2.2)"},
        Fault{"observations_304_beyond_types",
              [] {
                  // A fifth value on the record of G05, where the header declares four types for
                  // G. G12 in the search text ties the edit to the first record.
                  return replaced(kObs304, "          35.000\nG12", "          35.000          12.000\nG12");
              },
              "more observation fields than types"},
        Fault{"time_system_304", [] { return replaced(kObs304, "18.0000000     GPS", "18.0000000     UTC"); },
              "no time system GPS in columns 49-51"},
        Fault{"no_line_end", [] { return std::string(kNav210).substr(0, std::string(kNav210).size() - 1); },
              "the last line has no line end"},
        Fault{"nav_header_field",
              [] { return replaced(kNav210, "    1.1176E-08  7.4506E-09", "    1.1176E-8   7.4506E-09"); },
              "ION ALPHA: columns 3-14"},
        Fault{"nav_record_field",
              [] { return replaced(kNav210, " 5.748588591814E-06", " 5.74858859181E-06 "); },
              "line 8: record epoch line: columns 23-41"},
        Fault{"nav_record_short", [] { return replaced(kNav210, "    6.000000000000E+02\n", ""); },
              "the file ends inside the record"},
        Fault{"nav_304_orbit_indent",
              [] { return replaced(kNav304, "     1.700000000000E+01", "    1.700000000000E+01 "); },
              "line 9: orbit line"},
        Fault{"nav_304_time_system_corr",
              [] { return replaced(kNav304, "GPUT -9.3132257462E-10", "GPUT -9.313225746E-10 "); },
              "TIME SYSTEM CORR: columns 6-22"},
        Fault{"no_end_of_header",
              [] {
                  // Without this line nothing separates the header from the record that follows,
                  // so the checker has to report its absence and not merely run on to the end of
                  // the text.
                  return replaced(
                      kNav210,
                      "                                                            END OF HEADER       \n",
                      "");
              },
              "no END OF HEADER"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
