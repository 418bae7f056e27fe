// Output names from the data: the keywords, the RINEX 2 short names and the IGS long
// names of RINEX 3, for station 0759 on 2005-04-02 (GPS week 1316, Saturday).
#include <gtest/gtest.h>

#include <string>

#include "driver/name_template.h"

using namespace skytrawl;

namespace {

constexpr int32_t kWeek = 1316;
constexpr double kSaturday = 6 * 86400.0;  // 2005-04-02 00:00:00 GPS

std::string expanded(const char* name, double seconds_of_week, const char* station = "0759") {
    char out[256];
    if (!expand_name(name, NameFacts{kWeek, seconds_of_week, station, "day"}, out, sizeof out))
        return "(too long)";
    return out;
}

std::string standard(bool rinex3, bool navigation, const char* station, double span, double interval,
                     double seconds_of_week = kSaturday, bool compressed = false, const char* folder = "") {
    char out[256];
    const StandardNameFacts facts{rinex3, navigation,      compressed, folder,  station,
                                  kWeek,  seconds_of_week, span,       interval};
    if (!standard_file_name(facts, out, sizeof out)) return "(too long)";
    return out;
}

}  // namespace

TEST(NameTemplate, EachKeywordFromTheFirstEpoch) {
    const struct {
        const char* name;
        double seconds_of_week;
        const char* expected;
    } cases[] = {
        {"%Y %y %m %d %n %h %M %H %W %D %r %i %%", kSaturday, "2005 05 04 02 092 00 00 a 1316 6 0759 day %"},
        {"%Y-%m-%d %h:%M %H", kSaturday + 13 * 3600 + 45 * 60 + 30.5, "2005-04-02 13:45 n"},
        {"%h%H", kSaturday + 23 * 3600 + 59 * 60 + 59.9999, "23x"},
        // Sunday starts the GPS week: the next day is week 1317's day 0, but %W is the first epoch's.
        {"%W %D %n", 86400.0 * 7 - 1, "1316 6 092"},
        {"%W %D %n", 0.0, "1316 0 086"},
        {"%%Y %%%i", kSaturday, "%Y %day"},
        {"plain.obs", kSaturday, "plain.obs"},
        {"out/%r%n%H.%yO", kSaturday, "out/0759092a.05O"},
    };
    for (const auto& c : cases) EXPECT_EQ(expanded(c.name, c.seconds_of_week), c.expected) << c.name;
    char small[8];
    EXPECT_FALSE(expand_name("%Y%m%d%h", NameFacts{kWeek, kSaturday, "", ""}, small, sizeof small));
}

TEST(NameTemplate, KeywordsAreKnownOrNamed) {
    EXPECT_EQ(unknown_keyword("%Y%m%d%n%h%M%H%W%D%r%i%%y"), 0);
    EXPECT_EQ(unknown_keyword("log-%q.obs"), 'q');
    EXPECT_EQ(unknown_keyword("log-%"), '%');
    EXPECT_EQ(unknown_keyword("%%q"), 0);
    EXPECT_TRUE(name_has_keywords("x%r"));
    EXPECT_FALSE(name_has_keywords("100%%.obs"));
    EXPECT_FALSE(name_has_keywords("plain.obs"));
    EXPECT_TRUE(name_has_time_keywords("%r-%H"));
    EXPECT_FALSE(name_has_time_keywords("%r-%i.obs"));
}

TEST(NameTemplate, StandardNamesOfRinex2AndRinex3) {
    EXPECT_EQ(standard(false, false, "0759", 3600, 30), "0759092a.05O");
    EXPECT_EQ(standard(false, true, "0759", 3600, 30), "0759092a.05N");
    EXPECT_EQ(standard(false, false, "0759", 3600, 30, kSaturday + 5 * 3600), "0759092f.05O");
    EXPECT_EQ(standard(false, false, "075900JPN", 86400, 30), "07590920.05O");  // a day: session 0
    EXPECT_EQ(standard(false, false, "ab", 3600, 30), "ab00092a.05O");
    EXPECT_EQ(standard(true, false, "075900JPN", 3600, 30), "075900JPN_R_20050920000_01H_30S_MO.rnx");
    EXPECT_EQ(standard(true, true, "075900JPN", 3600, 30), "075900JPN_R_20050920000_01H_GN.rnx");
    EXPECT_EQ(standard(true, false, "0759", 86400, 1), "075900XXX_R_20050920000_01D_01S_MO.rnx");
    EXPECT_EQ(standard(true, false, "0759", 900, 0.2, kSaturday + 13 * 3600 + 45 * 60, true, "arch"),
              "arch/075900XXX_R_20050921345_15M_05Z_MO.rnx.gz");
    EXPECT_EQ(standard(true, true, "ROOF", 86400, 30, kSaturday, true),
              "ROOF00XXX_R_20050920000_01D_GN.rnx.gz");
}

TEST(NameTemplate, PeriodAndFrequencyFields) {
    const struct {
        double seconds;
        const char* period;
        const char* frequency;
    } cases[] = {
        {900, "15M", "15M"},  {3600, "01H", "01H"}, {86400, "01D", "01D"}, {240, "04M", "04M"},
        {5400, "90M", "90M"}, {7200, "02H", "02H"}, {30, "01M", "30S"},    {1, "01M", "01S"},
        {0.2, "01M", "05Z"},  {0, "00M", "00U"},    {10800, "03H", "03H"}, {172800, "02D", "02D"},
    };
    for (const auto& c : cases) {
        char period[4], frequency[4];
        name_period(c.seconds, period);
        name_frequency(c.seconds, frequency);
        EXPECT_STREQ(period, c.period) << c.seconds;
        EXPECT_STREQ(frequency, c.frequency) << c.seconds;
    }
}
