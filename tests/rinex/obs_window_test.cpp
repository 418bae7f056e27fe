// The time window and decimation of the observation files, and the header lines they
// shape: TIME OF FIRST OBS, INTERVAL and TIME OF LAST OBS.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "epoch/time_window.h"
#include "obs_payloads.h"
#include "rinex/rinex_obs_context.h"

using namespace skytrawl;

namespace {

constexpr uint32_t kWeek = 1721;        // 345600 s into it: 2013-01-03 00:00:00
constexpr uint32_t kBiasNs = 250000;    // 0.25 ms
constexpr double kThursday = 345600.0;  // s of week

// One epoch of three satellites at `tow` (the MID 7 to the nearest hundredth).
void add_epoch(std::vector<Bytes>* log, double tow) {
    for (uint8_t channel = 0; channel < 3; ++channel) {
        Mid28Fields m;
        m.channel = channel;
        m.sv_id = static_cast<uint8_t>(5 + channel);
        m.gps_software_time = tow + kBiasNs / 1e9;
        m.pseudorange = 21000000.0 + 1000.0 * channel;
        log->push_back(mid28(m));
    }
    log->push_back(mid7(kWeek, static_cast<uint32_t>(std::lround(tow * 100)), 3, 95000, kBiasNs));
}

std::vector<Bytes> log_of(const std::vector<double>& tows) {
    std::vector<Bytes> log;
    for (double t : tows) add_epoch(&log, t);
    return log;
}

// The seconds of the minute of every epoch line, as written.
std::vector<std::string> epoch_seconds(const std::string& text) {
    std::vector<std::string> seconds;
    std::istringstream in(text);
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        if (body && line.size() > 30 && line[0] == ' ' && line[1] == '1')
            seconds.push_back(line.substr(16, 10));
        if (body && line.size() > 30 && line[0] == '>') seconds.push_back(line.substr(19, 10));
        if (line.find("END OF HEADER") != std::string::npos) body = true;
    }
    return seconds;
}

double gps(const char* text) {
    double seconds = 0.0;
    EXPECT_TRUE(parse_gps_date_time(text, &seconds)) << text;
    return seconds;
}

TEST(TimeWindow, GpsDateAndTimeTexts) {
    EXPECT_EQ(gps("1980-01-06 00:00:00"), 0.0);
    EXPECT_EQ(gps("1980-01-06"), 0.0);
    EXPECT_EQ(gps("2013-01-03 00:00:00"), kWeek * 604800.0 + kThursday);
    EXPECT_EQ(gps("2013-01-03T00:00:01.5"), kWeek * 604800.0 + kThursday + 1.5);
    EXPECT_EQ(gps("2016-02-29 23:59:59"), gps("2016-03-01") - 1.0);
    double unused = 0.0;
    for (const char* bad : {"", "2013-01-03 00:00", "2013-01-03  00:00:00", "2013-13-01", "2013-02-29",
                            "2013-01-32", "2013-01-03 24:00:00", "2013-01-03 00:60:00", "2013-01-03 00:00:60",
                            "1980-01-05 23:59:59", "2013-01-03 00:00:00x", "2013/01/03 00:00:00"}) {
        EXPECT_FALSE(parse_gps_date_time(bad, &unused)) << bad;
    }
}

// 100 ns before the start is before it, 100 ns before the end inside, also where the
// seconds since 1980 no longer hold 100 ns (week 2300: 1.39e9 s).
TEST(TimeWindow, EdgesToTheHundredNanoseconds) {
    TimeWindow w;
    w.has_start = parse_gps_date_time("2024-02-08 12:00:00", &w.start);
    w.has_end = parse_gps_date_time("2024-02-08 12:00:10", &w.end);
    EXPECT_FALSE(window_keeps(w, 2300, 388799.9999999));
    EXPECT_TRUE(window_keeps(w, 2300, 388800.0));
    EXPECT_TRUE(window_keeps(w, 2300, 388799.99999996));  // written as 12:00:00.0000000
    EXPECT_TRUE(window_keeps(w, 2300, 388809.9999999));
    EXPECT_FALSE(window_keeps(w, 2300, 388810.0));
    EXPECT_FALSE(window_keeps(w, 2299, 388805.0));
    EXPECT_FALSE(window_keeps(w, 2301, 388805.0));
    EXPECT_TRUE(window_keeps(w, 2299, 604800.0 + 388805.0));  // a week's seconds beyond its end
}

// --interval on the remainder as written, to 100 ns: "within --tolerance" is inclusive
// however the binary values of the time and the tolerance fall.
TEST(TimeWindow, IntervalBoundaryRemainders) {
    const struct {
        double seconds_of_week;
        double interval;
        double tolerance;
        bool kept;
    } cases[] = {
        {345600.005, 30, kDefaultTolerance, true},  // 0.0050000000047 off in binary
        {345629.995, 30, kDefaultTolerance, true},
        {345600.0050001, 30, kDefaultTolerance, false},
        {345629.9949999, 30, kDefaultTolerance, false},
        {345600.00500004, 30, kDefaultTolerance, true},   // written .0050000
        {345600.00500005, 30, kDefaultTolerance, false},  // written .0050001
        {345600.0, 30, 0, true},
        {345600.0000001, 30, 0, false},
        {345600.00000004, 30, 0, true},
        {345600.3, 0.1, 0, true},  // fmod(345600.3, 0.1) is 0.09999... in binary
        {345600.7, 0.2, 0, false},
        {345600.8, 0.2, 0, true},
        {345610.25, 2, 0.25, true},
        {345611.75, 2, 0.25, true},
        {345611.7499999, 2, 0.25, false},
        {604799.995, 30, kDefaultTolerance, true},  // the last one of the week
        {-0.004, 30, kDefaultTolerance, true},      // a damaged time before the week
        {-0.006, 30, kDefaultTolerance, false},
    };
    for (const auto& c : cases) {
        TimeWindow w;
        w.interval = c.interval;
        w.tolerance = c.tolerance;
        EXPECT_EQ(window_keeps(w, 2300, c.seconds_of_week), c.kept)
            << std::setprecision(17) << c.seconds_of_week << " at " << c.interval << " within "
            << c.tolerance;
    }
}

struct WindowCase {
    const char* name;
    const char* start;  // nullptr: none
    const char* end;
    double interval;
    double tolerance;
    std::vector<double> epochs;  // seconds after Thursday 00:00
    std::vector<std::string> kept;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class ObsWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ObsWindow, KeepsTheEpochsInsideAndOnTheInterval) {
    const WindowCase& c = GetParam();
    RinexObsSetup setup;
    if (c.start != nullptr) setup.window.has_start = parse_gps_date_time(c.start, &setup.window.start);
    if (c.end != nullptr) setup.window.has_end = parse_gps_date_time(c.end, &setup.window.end);
    setup.window.interval = c.interval;
    setup.window.tolerance = c.tolerance;
    std::vector<double> tows;
    for (double e : c.epochs) tows.push_back(kThursday + e);
    for (uint32_t version : {2u, 3u}) {
        setup.version = version;
        ObsKind kind(setup);
        EXPECT_EQ(epoch_seconds(kind.run(log_of(tows))), c.kept) << "version " << version;
    }
}

const std::vector<double> kEverySecond = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

INSTANTIATE_TEST_SUITE_P(
    Edges, ObsWindow,
    ::testing::Values(
        WindowCase{"start_inclusive",
                   "2013-01-03 00:00:00",
                   nullptr,
                   0,
                   kDefaultTolerance,
                   {-1, 0, 1},
                   {" 0.0000000", " 1.0000000"}},
        WindowCase{"end_exclusive",
                   nullptr,
                   "2013-01-03 00:00:01",
                   0,
                   kDefaultTolerance,
                   {-1, 0, 1},
                   {"59.0000000", " 0.0000000"}},
        WindowCase{"start_and_end",
                   "2013-01-03 00:00:02",
                   "2013-01-03 00:00:04",
                   0,
                   kDefaultTolerance,
                   kEverySecond,
                   {" 2.0000000", " 3.0000000"}},
        WindowCase{"empty_window",
                   "2013-01-03 00:00:05",
                   "2013-01-03 00:00:05",
                   0,
                   kDefaultTolerance,
                   kEverySecond,
                   {}},
        WindowCase{"start_between_epochs",
                   "2013-01-03 00:00:00.5",
                   nullptr,
                   0,
                   kDefaultTolerance,
                   {0, 0.5, 1},
                   {" 0.5000000", " 1.0000000"}},
        WindowCase{"every_five_seconds",
                   nullptr,
                   nullptr,
                   5,
                   kDefaultTolerance,
                   kEverySecond,
                   {" 0.0000000", " 5.0000000", "10.0000000"}},
        WindowCase{"interval_inside_window",
                   "2013-01-03 00:00:01",
                   "2013-01-03 00:00:10",
                   5,
                   kDefaultTolerance,
                   kEverySecond,
                   {" 5.0000000"}},
        // With the default 5 ms an epoch 4 ms off the multiple is kept, 6 ms off it is not,
        // on either side of it.
        WindowCase{"default_tolerance_early",
                   nullptr,
                   nullptr,
                   5,
                   kDefaultTolerance,
                   {4.996, 9.994, 9.996, 14.996},
                   {" 4.9960000", " 9.9960000", "14.9960000"}},
        WindowCase{"default_tolerance_late",
                   nullptr,
                   nullptr,
                   5,
                   kDefaultTolerance,
                   {5.004, 10.004, 10.006, 15.004},
                   {" 5.0040000", "10.0040000", "15.0040000"}},
        // A receiver measuring 0.25 ms off the second needs a wider tolerance.
        WindowCase{
            "tolerance_zero", nullptr, nullptr, 1, 0, {0, 0.00025, 1, 2.00025}, {" 0.0000000", " 1.0000000"}},
        WindowCase{"wide_tolerance",
                   nullptr,
                   nullptr,
                   2,
                   0.3,
                   {0.25, 1.25, 2.25, 3.25, 4.25},
                   {" 0.2500000", " 2.2500000", " 4.2500000"}},
        // A receiver 5 ms off the multiple at the default tolerance: kept, its clock bias
        // added and taken off again on the way.
        WindowCase{"on_the_tolerance_late",
                   nullptr,
                   nullptr,
                   30,
                   kDefaultTolerance,
                   {0.005, 30.005, 60.006, 90.005},
                   {" 0.0050000", "30.0050000", "30.0050000"}},
        WindowCase{"on_the_tolerance_early",
                   nullptr,
                   nullptr,
                   30,
                   kDefaultTolerance,
                   {29.995, 59.995, 89.994, 119.995},
                   {"29.9950000", "59.9950000", "59.9950000"}},
        WindowCase{"half_second_interval",
                   nullptr,
                   nullptr,
                   0.5,
                   kDefaultTolerance,
                   {0, 0.25, 0.5, 0.75, 1},
                   {" 0.0000000", " 0.5000000", " 1.0000000"}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The header's lines at the end of the window: TIME OF FIRST OBS is the first epoch kept,
// INTERVAL the --interval given, TIME OF LAST OBS the last one kept.
TEST(ObsWindowHeader, FirstIntervalAndLastFromTheEpochsKept) {
    RinexObsSetup setup;
    setup.window.has_start = parse_gps_date_time("2013-01-03 00:00:01", &setup.window.start);
    setup.window.interval = 3;
    std::vector<double> tows;
    for (double e : kEverySecond) tows.push_back(kThursday + e);
    ObsKind kind(setup);
    const std::string text = kind.run(log_of(tows));
    EXPECT_NE(text.find("     4    L1    C1    D1    S1                              # / TYPES OF OBSERV \n"
                        "  2013     1     3     0     0    3.0000000                 TIME OF FIRST OBS   \n"
                        "     3.000                                                  INTERVAL            \n"
                        "  2013     1     3     0     0    9.0000000                 TIME OF LAST OBS    \n"
                        "                                                            END OF HEADER       \n"
                        " 13  1  3  0  0  3.0000000  0  3G 5G 6G 7\n"),
              std::string::npos)
        << text;
}

// INTERVAL without --interval: the most common spacing, even with gaps and a burst.
TEST(ObsWindowHeader, IntervalIsTheMostCommonSpacing) {
    const struct {
        std::vector<double> epochs;
        const char* interval;
    } cases[] = {
        {{0, 1, 2, 3, 10, 11, 12, 30}, "     1.000"},
        {{0, 5, 10, 15, 16, 17, 30}, "     5.000"},
        {{0, 0.2, 0.4, 0.6, 5}, "     0.200"},
        {{0, 2, 3, 5, 6}, "     1.000"},  // 2 s and 1 s twice each: the shorter
        // More different spacings than the table holds: the common one is kept.
        {{0, 30, 31, 33, 36, 40, 45, 51, 58, 66, 75, 85, 96, 108, 121, 151, 181, 211, 241}, "    30.000"},
    };
    for (const auto& c : cases) {
        std::vector<double> tows;
        for (double e : c.epochs) tows.push_back(kThursday + e);
        ObsKind kind;
        const std::string text = kind.run(log_of(tows));
        EXPECT_NE(
            text.find(std::string(c.interval) + "                                                  INTERVAL"),
            std::string::npos)
            << text;
    }
}

// The lines filled at the end keep their columns: a spacing too wide for INTERVAL's
// F10.3 (a damaged log's epochs 20 days apart) leaves its reserved line a comment, and
// an --interval that wide is left out of the header too.
TEST(ObsWindowHeader, AnIntervalWiderThanItsFieldIsLeftOut) {
    const struct {
        double interval;  // --interval; 0: none
        std::vector<double> epochs;
        bool written;
    } cases[] = {
        {0, {0, 999999, 1999998}, true},    // "999999.000" fills the ten columns
        {0, {0, 1728000, 3456000}, false},  // "1728000.000" does not
        // --interval: the epochs on its multiples (from the start of the week).
        {1e7, {1e7 - kThursday, 2e7 - kThursday}, false},
        {999999.999, {999999.999 - kThursday, 1999999.998 - kThursday}, true},
    };
    for (const auto& c : cases) {
        std::vector<double> tows;
        for (double e : c.epochs) tows.push_back(kThursday + e);
        RinexObsSetup setup;
        setup.window.interval = c.interval;
        ObsKind kind(setup);
        const std::string text = kind.run(log_of(tows));
        const std::string header = text.substr(0, text.find("END OF HEADER"));
        EXPECT_EQ(header.find("INTERVAL") != std::string::npos, c.written) << header;
        EXPECT_NE(header.find("TIME OF LAST OBS"), std::string::npos) << header;
        EXPECT_EQ(header.size() % 81, 60u) << header;
    }
}

}  // namespace
