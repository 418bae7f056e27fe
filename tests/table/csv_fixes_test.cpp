// The csv kind's fix table (--fixes): through its handler, and against the nmea kind's
// fixes on simulated receivers of every generation.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "nmea/nmea_fixtures.h"
#include "support/capture.h"
#include "support/external_tools.h"
#include "support/program_run.h"
#include "table/csv_table.h"

namespace {

constexpr const char* kFixColumns =
    "gps_week,tow,utc,latitude_deg,longitude_deg,height_ellipsoid_m,height_msl_m,speed_mps,course_deg,"
    "climb_mps,fix,satellites,hdop,pdop,vdop,source\n";

std::string fix_table(const std::vector<Bytes>& payloads) {
    KindSetup setup{};
    setup.table.fixes = true;
    setup.quiet = true;
    return csv_table_of(payloads, setup);
}

TEST(CsvFixes, AFixIsARowOfExactDecimals) {
    Geodetic fix;
    fix.nav_type = 4 | 0x80;  // 3-D, differentially corrected
    Geodetic damaged = fix;
    damaged.nav_type = 5;  // 2-D
    damaged.utc_hour = 181;
    damaged.latitude = -1;
    Geodetic none = fix;
    none.nav_type = 0;
    const std::string table = fix_table({mid41_payload(fix), mid41_payload(none), mid41_payload(damaged)});
    EXPECT_EQ(table,
              std::string(kFixColumns) +
                  "2450,123456.789,2026-12-22T14:05:09.250Z,48.1173,-113.1,592.3,545.3,4.81,0.35,0,dgps,3,"
                  "1.4,,,MID 41\n"
                  "2450,123456.789,,-0.0000001,-113.1,592.3,545.3,4.81,0.35,0,2d,3,1.4,,,MID 41\n");
}

TEST(CsvFixes, ATableWithoutFixesHasItsColumns) {
    Geodetic none;
    none.nav_type = 0;
    EXPECT_EQ(fix_table({mid41_payload(none)}), kFixColumns);
}

// GGA sentences with a fix: "latitude,N/S,longitude,E/W" in degrees, one per second.
std::vector<std::pair<double, double>> gga_positions(const std::string& nmea) {
    std::vector<std::pair<double, double>> positions;
    std::istringstream lines(nmea);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(3, 3, "GGA") != 0) continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) f.push_back(field);
        if (f.size() < 7 || f[6] == "0" || f[2].empty()) continue;
        const double lat = std::stod(f[2].substr(0, 2)) + std::stod(f[2].substr(2)) / 60;
        const double lon = std::stod(f[4].substr(0, 3)) + std::stod(f[4].substr(3)) / 60;
        positions.emplace_back(f[3] == "S" ? -lat : lat, f[5] == "W" ? -lon : lon);
    }
    return positions;
}

TEST(CsvFixes, EveryGenerationGivesTheNmeaKindsFixes) {
    TempDir dir;
    const struct {
        const char* generation;
        const char* source;
    } cases[] = {{"sirf3", "MID 41"}, {"sirf2", "MID 2"}, {"sirf2-no41", "MID 2"}, {"sirf5", "MID 67 SID 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generation);
        const std::string log = simulated_log(dir, std::string("--duration 60 --generation ") + c.generation,
                                              std::string(c.generation) + ".sirf");
        const ProgramRun table = run_program({"-o", "csv", "--fixes", "--date", "2024-02-08", log});
        ASSERT_EQ(table.status, 0);
        const ProgramRun nmea = run_program({"-o", "nmea", "--date", "2024-02-08", log});
        ASSERT_EQ(nmea.status, 0);
        const auto expected = gga_positions(nmea.out);
        std::istringstream rows(table.out);
        std::string row;
        std::getline(rows, row);
        EXPECT_EQ(row + "\n", kFixColumns);
        size_t n = 0;
        while (std::getline(rows, row)) {
            std::vector<std::string> f;
            std::istringstream cells(row);
            std::string cell;
            while (std::getline(cells, cell, ',')) f.push_back(cell);
            ASSERT_EQ(f.size(), 16u) << row;
            ASSERT_LT(n, expected.size());
            EXPECT_NEAR(std::stod(f[3]), expected[n].first, 1e-6) << row;
            EXPECT_NEAR(std::stod(f[4]), expected[n].second, 1e-6) << row;
            EXPECT_EQ(f[15], c.source);
            ++n;
        }
        EXPECT_EQ(n, expected.size());
        EXPECT_GT(n, 50u);
    }
}

}  // namespace
