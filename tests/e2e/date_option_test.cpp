// --date through the binary: a day of the calendar, else exit status 2 with a message;
// it dates a log of 10-bit weeks, and without it one line says the week was inferred.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/frame_builder.h"
#include "support/program_run.h"

namespace {

// A SiRF-II MID 2 fix of 2005-06-09 (10-bit week 302), twice.
Bytes sirf2_log() {
    std::vector<Bytes> payloads;
    for (uint32_t tow : {39810328u, 39810428u}) {
        PayloadBuilder p(2);
        p.i32(4360953).i32(579351).i32(4604559).i16(-1).i16(0).i16(0).u8(4).u8(12).u8(2).u16(302).u32(tow).u8(
            5);
        p.raw({8, 10, 4, 2, 27}).zeros(7);
        payloads.push_back(p.bytes());
    }
    return sirf_frames(payloads);
}

TEST(DateOption, MalformedDaysAreRefusedWithExitTwo) {
    for (const char* value :
         {"2005-6-09", "2005-06-31", "2023-02-29", "20050609", "2005-06-09x", "yyyy-mm-dd"}) {
        const ProgramRun run = run_program({"--date", value}, {Stdin::pipe, {}, ""});
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_NE(run.err.find(std::string("skytrawl: --date ") + value + ": "), std::string::npos)
            << run.err;
    }
}

TEST(DateOption, DatesTenBitWeeks) {
    const ProgramRun dated = run_program({"--date", "2005-06-09"}, {Stdin::pipe, sirf2_log(), ""});
    EXPECT_EQ(dated.status, 0);
    EXPECT_EQ(dated.err, "");
    EXPECT_NE(dated.out.find("$GPRMC,143450.280,A,4629.897603,N,00734.044700,E,0.2,10.4,090605,,,A*"),
              std::string::npos)
        << dated.out;
    EXPECT_NE(dated.out.find("$GPGGA,143451.280,"), std::string::npos);  // the last, at the end of input

    const ProgramRun inferred = run_program({}, {Stdin::pipe, sirf2_log(), ""});
    EXPECT_EQ(inferred.status, 0);
    EXPECT_NE(inferred.err.find("skytrawl: the GPS week of MID 2 was inferred"), std::string::npos);
    EXPECT_EQ(std::count(inferred.err.begin(), inferred.err.end(), '\n'), 1);
}

}  // namespace
