// The csv kind through its handler: payloads in, the exact table out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rinex/obs_payloads.h"
#include "support/capture.h"
#include "table/csv_table.h"

namespace {

constexpr const char* kColumns =
    "gps_week,tow,utc,prn,system,pseudorange_m,carrier_phase_cycles,doppler_hz,cn0_dbhz,lli,lock_time_s,"
    "phase_valid,elevation_deg,azimuth_deg,channel\n";

Bytes mid4_directions(uint8_t sv_a, uint8_t az_a, uint8_t el_a, uint8_t sv_b, uint8_t az_b, uint8_t el_b) {
    PayloadBuilder p(4);
    p.i16(2300).u32(34560000).u8(12);
    for (int i = 0; i < 12; ++i) {
        const uint8_t sv = i == 0 ? sv_a : i == 1 ? sv_b : 0;
        const uint8_t az = i == 0 ? az_a : i == 1 ? az_b : 0;
        const uint8_t el = i == 0 ? el_a : i == 1 ? el_b : 0;
        p.u8(sv).u8(az).u8(el).u16(0xBF);
        for (int s = 0; s < 10; ++s) p.u8(40);
    }
    return p.bytes();
}

Mid28Fields slot(uint8_t channel, uint8_t sv_id, double time, double range, double phase) {
    Mid28Fields m;
    m.channel = channel;
    m.sv_id = sv_id;
    m.gps_software_time = time;
    m.pseudorange = range;
    m.carrier_phase = phase;
    m.lowest_cno = 38;
    return m;
}

TEST(CsvRows, OneRowPerSatelliteWithEmptyCellsForWhatIsMissing) {
    Mid28Fields unlocked = slot(2, 7, 345600.0, 21000000.25, 21000000.25);
    unlocked.sync_flags = 0x1;
    Mid28Fields unusable = slot(3, 9, 345600.0, 22000000.0, 22000000.0);
    unusable.phase_error_count = 50;
    const std::vector<Bytes> payloads = {
        // A first clock with two satellites starts nothing; its measurement is overwritten.
        mid28(slot(0, 5, 345599.0, 19999999.0, 0.0)),
        mid7(2300, 34559900, 2, 100, 0),
        mid4_directions(5, 100, 90, 7, 3, 21),
        mid28(slot(0, 5, 345600.0, 20000000.5, 20000000.5)),
        mid28(slot(1, 122, 345600.0, 38000000.0, 0.0)),
        mid28(unlocked),
        mid28(unusable),
        mid7(2300, 34560000, 4, 100, 0),
    };
    const std::string expected =
        std::string(kColumns) +
        "2300,345600,2024-02-07T23:59:42.0000000Z,5,G,20000000.5,105100711.99893227,100,38,0,5,1,45,150,0\n"
        "2300,345600,2024-02-07T23:59:42.0000000Z,122,S,38000000,,100,38,,5,0,,,1\n"
        "2300,345600,2024-02-07T23:59:42.0000000Z,7,G,21000000.25,110355746.15374415,100,38,1,5,0,10.5,4.5,"
        "2\n"
        "2300,345600,2024-02-07T23:59:42.0000000Z,9,G,22000000,,100,38,,5,0,,,3\n";
    EXPECT_EQ(csv_table_of(payloads), expected);
}

TEST(CsvRows, ATableWithoutRowsHasItsColumns) {
    EXPECT_EQ(csv_table_of({}), kColumns);
    EXPECT_EQ(csv_table_of({mid28(slot(0, 5, 345600.0, 20000000.5, 0.0)), mid7(2300, 34560000, 2, 100, 0)}),
              kColumns);
}

TEST(CsvRows, TheWindowKeepsTheEpochsTheRinexKindKeeps) {
    KindSetup setup{};
    setup.window.interval = 2.0;
    std::vector<Bytes> payloads;
    for (uint32_t s = 0; s < 4; ++s) {
        payloads.push_back(mid28(slot(0, 5, 345600.0 + s, 20000000.5, 0.0)));
        payloads.push_back(mid7(2300, 34560000 + 100 * s, 4, 100, 0));
    }
    const std::string table = csv_table_of(payloads, setup);
    EXPECT_NE(table.find("\n2300,345600,"), std::string::npos);
    EXPECT_NE(table.find("\n2300,345602,"), std::string::npos);
    EXPECT_EQ(table.find("\n2300,345601,"), std::string::npos);
    EXPECT_EQ(table.find("\n2300,345603,"), std::string::npos);
}

}  // namespace
