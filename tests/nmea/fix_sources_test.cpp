// The fix of each GPS second from the message that gives it: MID 67 SID 1, MID 41 with a
// fix, MID 2 with a fix; the sets held until their second is complete, never two per
// second; GSV from MID 4 or from complete MID 67 SID 16 sets.
#include <gtest/gtest.h>

#include <memory>

#include "epoch/week_resolution.h"
#include "nmea/nmea_context.h"
#include "nmea_fixtures.h"
#include "support/gnss_payloads.h"

using namespace skytrawl;

namespace {

struct ContextRelease {
    void operator()(NmeaContext* c) const { nmea_context_release(c); }
};

struct NmeaRun {
    std::string output;
    std::string diagnostics;
};

// The handler over the payloads with a context, and the end of input; `date` as --date.
NmeaRun run_nmea(const std::vector<Bytes>& payloads, const char* date = "2005-06-09") {
    NmeaSettings settings;
    int y, m, d;
    if (date && std::sscanf(date, "%d-%d-%d", &y, &m, &d) == 3) {
        EXPECT_TRUE(day_of_date(y, m, d, &settings.recording_day));
    }
    settings.now = 1798156800;  // 2026-12-25
    std::unique_ptr<NmeaContext, ContextRelease> context(nmea_context_create(settings));
    CapturedStderr diagnostics;
    CapturedOutput out;
    for (const Bytes& p : payloads) feed(nmea_handle_message, context.get(), out.stream(), p);
    nmea_write_held(context.get(), out.stream());
    return {out.text(), diagnostics.text()};
}

// A BU-303 (SiRF-II) solution: MID 2 of 2005-06-09, week 302 of its 10-bit count.
Bytes mid2_payload(uint32_t tow_hundredths, uint8_t mode1 = 4, uint32_t slots = 12) {
    PayloadBuilder p(2);
    p.i32(4360953).i32(579351).i32(4604559).i16(-1).i16(0).i16(0).u8(mode1).u8(12).u8(2).u16(302);
    p.u32(tow_hundredths).u8(5);
    for (uint8_t prn : {8, 10, 4, 2, 27}) p.u8(prn);
    p.zeros(slots - 5);
    return p.bytes();
}

// The firmware's MID 41: no fix, UTC fields zero, the 10-bit week.
Bytes mid41_without_utc(uint32_t tow_ms) {
    PayloadBuilder p(41);
    p.u16(0).u16(0).u16(302).u32(tow_ms).zeros(91 - 11);
    return p.bytes();
}

Bytes some_gsv_source() {
    return mid4_payload(12, {tracked(8, 126, 132, 44), tracked(10, 203, 102, 29)});
}

// The five sentences of the MID 2 solution at 398103.28 s of week 1326 (14:34:50.28 UTC:
// 13 leap seconds in 2005); position, 45.5 m geoid separation from the grid.
const std::string kMid2Set =
    framed("GPGGA,143450.280,4629.897603,N,00734.044700,E,1,05,2.4,1345.8,M,45.5,M,,") +
    framed("GPRMC,143450.280,A,4629.897603,N,00734.044700,E,0.2,10.4,090605,,,A") +
    framed("GPGLL,4629.8976,N,00734.0447,E,143450.280,A,A") +
    framed("GPGSA,A,3,08,10,04,02,27,,,,,,,,,2.4,") + framed("GPVTG,10.4,T,,M,0.2,N,0.3,K,A");

std::string gsv_of(const Bytes& mid4) {
    return nmea_output({mid4});
}

}  // namespace

// SiRF-II: MID 41 without a fix, then MID 4 and MID 2 of the same second. The set comes
// from MID 2, before the GSV that waited behind the MID 41.
TEST(FixSources, SiRF2TakesTheSecondsMid2) {
    const NmeaRun run = run_nmea({mid41_without_utc(398103283), some_gsv_source(), mid2_payload(39810328)});
    EXPECT_EQ(run.output, kMid2Set + gsv_of(some_gsv_source()));
    EXPECT_EQ(run.diagnostics, "");
}

// MID 41 and MID 2 both without a fix: MID 41's sentences as they are, in their place.
TEST(FixSources, NoFixAnywhereKeepsMid41AsItIs) {
    const std::vector<Bytes> log = {mid41_without_utc(398103283), some_gsv_source(),
                                    mid2_payload(39810328, 0), mid41_without_utc(398104283),
                                    some_gsv_source()};
    EXPECT_EQ(run_nmea(log).output, nmea_output(log));
}

// MID 41 with a fix is the source; the MID 2 of its second writes nothing, before or after.
TEST(FixSources, Mid41WithAFixIsWrittenAsItIs) {
    Geodetic g;
    const std::vector<Bytes> log = {mid2_payload(39810328), mid41_payload(g), some_gsv_source(),
                                    mid41_payload(g)};
    EXPECT_EQ(run_nmea(log).output, nmea_output({mid41_payload(g), some_gsv_source(), mid41_payload(g)}));
}

// No MID 41 at all: each MID 2 is written when the next arrives, the last at the end.
TEST(FixSources, WithoutMid41EachMid2WaitsForTheNext) {
    const NmeaRun run = run_nmea({mid2_payload(39810328), some_gsv_source(), mid2_payload(39810428)});
    const std::string second_set = run_nmea({mid2_payload(39810428)}).output;
    EXPECT_EQ(run.output, gsv_of(some_gsv_source()) + kMid2Set + second_set);
    EXPECT_NE(second_set.find("GPGGA,143451.280,"), std::string::npos);
    // One set per second, whatever repeats.
    EXPECT_EQ(run_nmea({mid2_payload(39810328), mid2_payload(39810328), mid2_payload(39810338)}).output,
              kMid2Set);
}

// A MID 2 before the first MID 41 of the run, in a second of its own: written when that
// MID 41 has no fix, dropped when the receiver's MID 41s give fixes themselves.
TEST(FixSources, LeadingMid2) {
    EXPECT_EQ(
        run_nmea({mid2_payload(39810328), mid41_without_utc(398104283), mid2_payload(39810428, 0)}).output,
        kMid2Set + nmea_output({mid41_without_utc(398104283)}));
    Geodetic g;
    EXPECT_EQ(run_nmea({mid2_payload(39810328), mid41_payload(g)}).output, nmea_output({mid41_payload(g)}));
}

// Without --date the week is the latest of the count not after today, and one line says so.
TEST(FixSources, InferredWeekIsReportedOnce) {
    const NmeaRun run =
        run_nmea({mid2_payload(39810328), mid2_payload(39810428), mid2_payload(39810528)}, nullptr);
    EXPECT_NE(run.output.find("GPRMC,143445.280,A,"), std::string::npos);  // 2025, 18 leap seconds
    EXPECT_NE(run.output.find(",230125,,,A"), std::string::npos);
    EXPECT_EQ(
        run.diagnostics,
        "skytrawl: the GPS week of MID 2 was inferred from its 10-bit count as the latest such week not "
        "after today; give --date YYYY-MM-DD (a day near the recording) if the dates are off\n");
    // A MID 7 with three or more satellites gives the full week.
    PayloadBuilder clock(7);
    clock.u16(1326).u32(39810328).u8(5).zeros(12);
    const NmeaRun with_clock = run_nmea({clock, mid2_payload(39810328)}, nullptr);
    EXPECT_EQ(with_clock.output, kMid2Set);
    EXPECT_EQ(with_clock.diagnostics, "");
}

// The 47-byte MID 2: 18 slots, GSA keeps its 12 fields.
TEST(FixSources, EighteenSlotMid2) {
    const NmeaRun run = run_nmea({mid2_payload(39810328, 6, 18)});
    EXPECT_EQ(run.output, kMid2Set);
}

// MID 41 with the UTC of a default leap second count (15 in June 2014, when 16 were in
// force; a SiRFstarIV before page 18), or with UTC fields a tenth of a second off their
// GPS time: the UTC of its GPS time. A UTC with other whole seconds stays as it is.
TEST(FixSources, Mid41UtcAgainstItsGpsTime) {
    auto mid41 = [](uint32_t tow_ms, uint8_t second, uint16_t ms) {
        PayloadBuilder p(41);
        p.u16(0).u16(4).u16(1798).u32(tow_ms).u16(2014).u8(6).u8(24).u8(14).u8(21).u16(second * 1000 + ms);
        p.u32(0).i32(437248949).i32(157995832).i32(5550).i32(1420).zeros(91 - 39);
        return p.bytes();
    };
    auto time_of = [](const std::string& out) { return out.substr(out.find("GPGGA,") + 6, 10); };
    // 224511.757 s of week 1798 is 14:21:51.757 GPS time, 14:21:35.757 UTC.
    EXPECT_EQ(time_of(run_nmea({mid41(224511757, 36, 757)}).output), "142135.757");  // 15 s
    EXPECT_EQ(time_of(run_nmea({mid41(224511757, 35, 657)}).output), "142135.757");  // 16.1 s
    EXPECT_EQ(time_of(run_nmea({mid41(224511757, 35, 757)}).output), "142135.757");  // 16 s
    EXPECT_EQ(time_of(run_nmea({mid41(224511757, 34, 757)}).output), "142134.757");  // 17 s: kept
}
