// The track kinds end to end: gpx, kml and geojson of simulated logs, byte for byte;
// their segments; an empty document for a log without a fix; and the readers of such
// files (gpsbabel, xmllint, Python's json) reading every point back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// A log of simulator runs one after the other, each with its own options.
std::string joined_log(const TempDir& dir, const std::vector<std::string>& runs) {
    std::string bytes;
    for (size_t i = 0; i < runs.size(); ++i)
        bytes += read_file(simulated_log(dir, runs[i], "piece" + std::to_string(i) + ".sirf"));
    return dir.write("log.sirf", Bytes(bytes.begin(), bytes.end()));
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

const std::string kGpxHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"skytrawl\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/"
    "1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
const std::string kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
    "<Document>\n<name>skytrawl track</name>\n";

// Three seconds, a gap of 28 s, two seconds: two segments.
const std::vector<std::string> kGapLog = {"--duration 3", "--tow 345630 --duration 2"};

}  // namespace

TEST(TrackKinds, AGapMakesTwoSegmentsInEveryFormat) {
    TempDir dir;
    const std::string log = joined_log(dir, kGapLog);
    const std::string gpx =
        kGpxHead +
        "<trk>\n<trkseg>\n"
        "<trkpt lat=\"50.0000215\" lon=\"10.0000121\"><ele>298.95</ele><time>2024-02-07T23:59:42Z</time>"
        "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
        "<trkpt lat=\"50.0000128\" lon=\"9.9999914\"><ele>298.58</ele><time>2024-02-07T23:59:43Z</time>"
        "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
        "<trkpt lat=\"49.9999987\" lon=\"9.9999855\"><ele>300.98</ele><time>2024-02-07T23:59:44Z</time>"
        "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
        "</trkseg>\n<trkseg>\n"
        "<trkpt lat=\"50.0000215\" lon=\"10.0000121\"><ele>298.95</ele><time>2024-02-08T00:00:12Z</time>"
        "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
        "<trkpt lat=\"50.0000128\" lon=\"9.9999914\"><ele>298.58</ele><time>2024-02-08T00:00:13Z</time>"
        "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
        "</trkseg>\n</trk>\n</gpx>\n";
    const std::string kml =
        kKmlHead +
        "<Placemark>\n<name>Start</name>\n<TimeStamp><when>2024-02-07T23:59:42Z</when></TimeStamp>\n"
        "<Point><altitudeMode>absolute</altitudeMode><coordinates>10.0000121,50.0000215,298.95</coordinates>"
        "</Point>\n</Placemark>\n"
        "<Placemark>\n<name>Segment 1</name>\n<gx:Track>\n<altitudeMode>absolute</altitudeMode>\n"
        "<when>2024-02-07T23:59:42Z</when>\n<when>2024-02-07T23:59:43Z</when>\n"
        "<when>2024-02-07T23:59:44Z</when>\n"
        "<gx:coord>10.0000121 50.0000215 298.95</gx:coord>\n<gx:coord>9.9999914 50.0000128 "
        "298.58</gx:coord>\n"
        "<gx:coord>9.9999855 49.9999987 300.98</gx:coord>\n</gx:Track>\n</Placemark>\n"
        "<Placemark>\n<name>Segment 2</name>\n<gx:Track>\n<altitudeMode>absolute</altitudeMode>\n"
        "<when>2024-02-08T00:00:12Z</when>\n<when>2024-02-08T00:00:13Z</when>\n"
        "<gx:coord>10.0000121 50.0000215 298.95</gx:coord>\n<gx:coord>9.9999914 50.0000128 "
        "298.58</gx:coord>\n"
        "</gx:Track>\n</Placemark>\n"
        "<Placemark>\n<name>End</name>\n<TimeStamp><when>2024-02-08T00:00:13Z</when></TimeStamp>\n"
        "<Point><altitudeMode>absolute</altitudeMode><coordinates>9.9999914,50.0000128,298.58</coordinates>"
        "</Point>\n</Placemark>\n"
        "</Document>\n</kml>\n";
    auto point = [](const char* position, const char* time) {
        return std::string("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[") +
               position + "]},\"properties\":{\"time\":\"" + time +
               "\",\"fix\":\"3d\",\"satellites\":11,\"hdop\":0.8}},\n";
    };
    const std::string geojson =
        "{\"type\":\"FeatureCollection\",\"features\":[\n" +
        point("10.0000121,50.0000215,298.95", "2024-02-07T23:59:42Z") +
        point("9.9999914,50.0000128,298.58", "2024-02-07T23:59:43Z") +
        point("9.9999855,49.9999987,300.98", "2024-02-07T23:59:44Z") +
        point("10.0000121,50.0000215,298.95", "2024-02-08T00:00:12Z") +
        point("9.9999914,50.0000128,298.58", "2024-02-08T00:00:13Z") +
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[[[10.0000121,50."
        "0000215,"
        "298.95],[9.9999914,50.0000128,298.58],[9.9999855,49.9999987,300.98]],[[10.0000121,50.0000215,298.95]"
        ","
        "[9.9999914,50.0000128,298.58]]]},\"properties\":{\"start\":\"2024-02-07T23:59:42Z\",\"end\":"
        "\"2024-02-08T00:00:13Z\",\"points\":5,\"segments\":2}}\n]}\n";
    const struct {
        std::vector<std::string> args;
        const std::string& expected;
    } cases[] = {
        {{"-o", "gpx"}, gpx},
        {{"-o", "kml"}, kml},
        {{"-o", "geojson", "--points"}, geojson},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-f", log});
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.status, 0) << c.args[1];
        EXPECT_EQ(run.err, "") << c.args[1];
        EXPECT_EQ(run.out, c.expected) << c.args[1];
    }
    // The report counts the points by the same steps.
    const ProgramRun report = run_program({"-o", "report", "-f", log});
    EXPECT_NE(report.out.find("<td class=\"n\" id=\"count-track\">5</td>"), std::string::npos);
}

// One segment, one point: the line repeats it (a LineString has two or more positions).
TEST(TrackKinds, ALoneFixIsALineOfTwoEqualPositions) {
    TempDir dir;
    const std::string log = joined_log(dir, {"--duration 1"});
    const ProgramRun run = run_program({"-o", "geojson", "-f", log});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "{\"type\":\"FeatureCollection\",\"features\":[\n"
        "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[10.0000121,50.0000215,"
        "298.95],[10.0000121,50.0000215,298.95]]},\"properties\":{\"start\":\"2024-02-07T23:59:42Z\",\"end\":"
        "\"2024-02-07T23:59:42Z\",\"points\":1,\"segments\":1}}\n]}\n");
}

// South of the equator, west of Greenwich and below the ellipsoid, by less than a unit:
// the sign before the zero.
TEST(TrackKinds, SmallNegativeValuesKeepTheirSign) {
    TempDir dir;
    const std::string log = joined_log(dir, {"--llh -0.00001,-0.5,-20 --duration 1"});
    const ProgramRun run = run_program({"-o", "gpx", "-f", log});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("<trkpt lat=\"-0.0000034\" lon=\"-0.4999964\"><ele>-22.62</ele>"),
              std::string::npos)
        << run.out;
}

// The fixes of the SiRF-II (MID 2 by ECEF, heights by the geoid grid, the 10-bit week
// by --date) and SiRFstarV generations (MID 67 SID 1 with PDOP and VDOP).
TEST(TrackKinds, EveryGenerationsFixesAsPoints) {
    const struct {
        const char* generation;
        std::string points;
    } cases[] = {
        {"sirf2",
         "<trkpt lat=\"50.0000218\" lon=\"10.0000111\"><ele>251.43</ele><time>2024-02-07T23:59:42Z</time>"
         "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"
         "<trkpt lat=\"50.0000173\" lon=\"9.9999974\"><ele>250.55</ele><time>2024-02-07T23:59:43Z</time>"
         "<fix>3d</fix><sat>11</sat><hdop>0.8</hdop></trkpt>\n"},
        {"sirf5",
         "<trkpt lat=\"50.0000215\" lon=\"10.0000121\"><ele>298.95</ele><time>2024-02-07T23:59:42Z</time>"
         "<fix>3d</fix><sat>13</sat><hdop>0.8</hdop><vdop>1.2</vdop><pdop>1.6</pdop></trkpt>\n"
         "<trkpt lat=\"50.0000128\" lon=\"9.9999914\"><ele>298.58</ele><time>2024-02-07T23:59:43Z</time>"
         "<fix>3d</fix><sat>13</sat><hdop>0.8</hdop><vdop>1.2</vdop><pdop>1.6</pdop></trkpt>\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string log = joined_log(dir, {std::string("--duration 2 --generation ") + c.generation});
        const ProgramRun run = run_program({"-o", "gpx", "--date", "2024-02-08", "-f", log});
        EXPECT_EQ(run.status, 0) << c.generation;
        EXPECT_EQ(run.err, "") << c.generation;
        EXPECT_EQ(run.out, kGpxHead + "<trk>\n<trkseg>\n" + c.points + "</trkseg>\n</trk>\n</gpx>\n")
            << c.generation;
    }
}

// A new segment after a gap longer than the larger of 10 s and twice the usual
// spacing, and after a step back in time; --interval widens the usual spacing.
TEST(TrackKinds, SegmentsFollowTheGapRule) {
    const struct {
        std::vector<std::string> runs;
        std::vector<std::string> options;
        size_t segments;
    } cases[] = {
        {{"--duration 20"}, {}, 1},
        {{"--duration 5", "--tow 345614 --duration 5"}, {}, 1},  // 10 s from fix to fix
        {{"--duration 5", "--tow 345615 --duration 5"}, {}, 2},  // 11 s
        {{"--tow 345630 --duration 3", "--duration 3"}, {}, 2},  // back in time
        {{"--duration 150"}, {"--interval", "30"}, 1},
        {{"--duration 31", "--tow 345690 --duration 31"}, {"--interval", "30"}, 1},  // 60 s
        {{"--duration 31", "--tow 345720 --duration 31"}, {"--interval", "30"}, 2},  // 90 s
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string log = joined_log(dir, c.runs);
        std::vector<std::string> args = {"-o", "gpx", "-f", log};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(count_of(run.out, "<trkseg>"), c.segments) << c.runs[0] << " / " << c.runs.back();
    }
}

namespace {

// A MID 41 with a fix of `nav_type` at 2024-02-08 12:00 plus `second_ms` of UTC.
Bytes mid41_fix(uint16_t nav_type, uint32_t second_ms, int32_t latitude) {
    PayloadBuilder p(41);
    p.u16(0).u16(nav_type).u16(2300).u32(388818000 + second_ms).u16(2024).u8(2).u8(8).u8(12).u8(0);
    p.u16(second_ms).u32(0x1F).i32(latitude).i32(-1234567).i32(30012).i32(25034).u8(0);
    p.zeros(2 + 2 + 2 + 2 + 2 + 4 + 4 + 4 + 2 + 4 + 4 + 4 + 4 + 4 + 2 + 2).u8(5).u8(7).u8(0);
    return p.bytes();
}

}  // namespace

// The receiver's kind of fix, its milliseconds and its damaged records as GPX has them:
// 3-D, DGPS (bit 7), dead reckoning (no <fix> value); a latitude past 90 degrees is no
// point.
TEST(TrackKinds, FixKindsTimesAndDamagedRecords) {
    TempDir dir;
    const std::string log = dir.write(
        "fixes.sirf", sirf_frames({mid41_fix(4, 280, 471234567), mid41_fix(6 | 0x80, 1280, 471234567),
                                   mid41_fix(4, 2280, 950000000), mid41_fix(7, 3000, -471234567)}));
    const ProgramRun run = run_program({"-o", "gpx", "-f", log});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        kGpxHead +
            "<trk>\n<trkseg>\n"
            "<trkpt lat=\"47.1234567\" lon=\"-0.1234567\"><ele>250.34</ele><time>2024-02-08T12:00:00.280Z"
            "</time><fix>3d</fix><sat>5</sat><hdop>1.4</hdop></trkpt>\n"
            "<trkpt lat=\"47.1234567\" lon=\"-0.1234567\"><ele>250.34</ele><time>2024-02-08T12:00:01.280Z"
            "</time><fix>dgps</fix><sat>5</sat><hdop>1.4</hdop></trkpt>\n"
            "<trkpt lat=\"-47.1234567\" lon=\"-0.1234567\"><ele>250.34</ele><time>2024-02-08T12:00:03Z"
            "</time><sat>5</sat><hdop>1.4</hdop></trkpt>\n"
            "</trkseg>\n</trk>\n</gpx>\n");
}

// MID 41 without a fix only: an empty but whole document, and the nothing-written rule.
TEST(TrackKinds, ALogWithoutAFixGivesAnEmptyDocumentAndExitThree) {
    TempDir dir;
    PayloadBuilder mid41(41);
    mid41.u16(0).u16(0).u16(2300).u32(345600000).zeros(91 - 11);
    const std::string log = dir.write("nofix.sirf", sirf_frames({mid41.bytes(), mid41.bytes()}));
    const struct {
        const char* kind;
        std::string document;
    } cases[] = {
        {"gpx", kGpxHead + "</gpx>\n"},
        {"kml", kKmlHead + "</Document>\n</kml>\n"},
        {"geojson", "{\"type\":\"FeatureCollection\",\"features\":[\n\n]}\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program({"-o", c.kind, "-f", log});
        EXPECT_EQ(run.status, 3) << c.kind;
        EXPECT_EQ(run.out, c.document) << c.kind;
        EXPECT_EQ(run.err, "skytrawl: " + log + ": -o " + c.kind +
                               " wrote nothing: needs a fix in MID 41, MID 2 or MID 67 SID 1\n");
    }
}

namespace {

struct Point {
    double latitude, longitude;
    std::string time;  // as the file has it
};

std::vector<Point> gpx_points(const std::string& gpx) {
    std::vector<Point> points;
    const std::regex trkpt("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\">.*?<time>([^<]+)</time>");
    for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), trkpt); it != std::sregex_iterator(); ++it)
        points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return points;
}

// gpsbabel's unicsv lines "n,lat,lon,...,YYYY/MM/DD,HH:MM:SS" as points with ISO times.
std::vector<Point> unicsv_points(const std::string& csv) {
    std::vector<Point> points;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the column names
    const std::regex row("[0-9]+,([-0-9.]+),([-0-9.]+),.*([0-9]{4})/([0-9]{2})/([0-9]{2}),([0-9:.]+)\r?");
    for (std::smatch m; std::getline(lines, line);) {
        if (!std::regex_match(line, m, row)) continue;
        points.push_back({std::stod(m[1]), std::stod(m[2]),
                          std::string(m[3]) + "-" + std::string(m[4]) + "-" + std::string(m[5]) + "T" +
                              std::string(m[6]) + "Z"});
    }
    return points;
}

}  // namespace

// gpsbabel reads our GPX and KML tracks back with every point, its position and time;
// xmllint finds both well-formed; as many points as the nmea kind writes GGA sentences.
TEST(TrackPeers, GpsbabelReadsEveryPointOfTheGpxAndKmlTracks) {
    if (!tool_available("gpsbabel")) GTEST_SKIP() << "gpsbabel is not installed";
    TempDir dir;
    const std::string log = joined_log(dir, {"--duration 90 --faults 300", "--tow 345720 --duration 60"});
    const ProgramRun nmea = run_program({"-o", "nmea", "-f", log});
    const size_t fixes = count_of(nmea.out, "GPGGA");
    ASSERT_GT(fixes, 140u);
    const ProgramRun gpx = run_program({"-o", "gpx", "-F", dir / "t.gpx", "-f", log});
    const ProgramRun kml = run_program({"-o", "kml", "-F", dir / "t.kml", "-f", log});
    ASSERT_EQ(gpx.status, 0);
    ASSERT_EQ(kml.status, 0);
    const std::vector<Point> ours = gpx_points(read_file(dir / "t.gpx"));
    ASSERT_EQ(ours.size(), fixes);
    if (tool_available("xmllint")) {
        EXPECT_EQ(run("xmllint --noout " + quoted(dir / "t.gpx") + " " + quoted(dir / "t.kml")), 0);
    } else {
        ADD_FAILURE() << "xmllint is not installed (libxml2-utils): the well-formedness was not checked";
    }
    for (const char* format : {"gpx", "kml"}) {
        SCOPED_TRACE(format);
        const std::string csv = (dir / std::string(format) + ".csv");
        ASSERT_EQ(run(std::string("gpsbabel -t -i ") + format + " -f " +
                      quoted((dir / std::string("t.") + format)) + " -o unicsv,utc=0 -F " + quoted(csv)),
                  0);
        const std::vector<Point> read = unicsv_points(read_file(csv));
        ASSERT_EQ(read.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(read[i].latitude, ours[i].latitude, 1e-6) << i;
            EXPECT_NEAR(read[i].longitude, ours[i].longitude, 1e-6) << i;
            EXPECT_EQ(read[i].time, ours[i].time) << i;
        }
    }
}

// Python's json module reads the GeoJSON: a FeatureCollection whose positions are
// longitude first (the log lies at 50 N 10 E), a Point per fix, the track's segments.
TEST(TrackPeers, PythonsJsonReadsTheGeojsonLongitudeFirst) {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    TempDir dir;
    const std::string log = joined_log(dir, {"--duration 30", "--tow 345660 --duration 30"});
    const size_t fixes = count_of(run_program({"-o", "nmea", "-f", log}).out, "GPGGA");
    const ProgramRun conversion = run_program({"-o", "geojson", "--points", "-F", dir / "t.json", "-f", log});
    ASSERT_EQ(conversion.status, 0);
    const std::string check =
        "import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "assert d['type'] == 'FeatureCollection' and 'crs' not in d\n"
        "points = [f for f in d['features'] if f['geometry']['type'] == 'Point']\n"
        "lines = [f for f in d['features'] if f['geometry']['type'] == 'MultiLineString']\n"
        "assert len(lines) == 1 and len(lines[0]['geometry']['coordinates']) == 2\n"
        "for p in points + [{'geometry': {'coordinates': c}} for l in lines[0]['geometry']['coordinates'] "
        "for c in l]:\n"
        "    lon, lat, h = p['geometry']['coordinates']\n"
        "    assert abs(lon - 10) < 1e-3 and abs(lat - 50) < 1e-3, (lon, lat)\n"
        "print(len(points))\n";
    const std::string script = dir / "check.py";
    dir.write("check.py", Bytes(check.begin(), check.end()));
    const std::string out = dir / "out.txt";
    ASSERT_EQ(run("/usr/bin/python3 " + quoted(script) + " " + quoted(dir / "t.json") + " > " + quoted(out)),
              0);
    EXPECT_EQ(std::stoul(read_file(out)), fixes);
}
