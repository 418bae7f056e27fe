/*
 * Checks the text of a single 2.10 navigation record and the table of accuracy values printed in
 * it. The record tests put subframes into the store of a context, look the satellite up and hand
 * the entry to the writer, without going through the message handler. The week in the context
 * completes the ten broadcast bits, so it has to be set before the record is written.
 */
#include <gtest/gtest.h>

#include <string>

#include "navmsg/ephemeris_store.h"
#include "rinex/nav_fixtures.h"
#include "rinex/nav_record.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// Stores one complete ephemeris of `prn` and returns the record the writer makes of it.
std::string record_text(RinexNavContext* context, uint8_t prn, const ClockParams& clock,
                        const OrbitParams& orbit = OrbitParams{}) {
    for (const NavWords& words : {subframe1_words(clock), subframe2_words(orbit), subframe3_words(orbit)}) {
        SubframeDataRecord record = subframe_record(prn, transmit(words));
        // A result of 1 means that the store took the subframe as new. A repeated ephemeris in the
        // same context would fail here.
        EXPECT_EQ(ephemeris_store_add(&record, &context->store), 1);
    }
    CapturedOutput out;
    EXPECT_EQ(write_nav_record(out.stream(), context, ephemeris_store_lookup(&context->store, prn)), 1);
    return out.text();
}

std::string line(const std::string& text, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(UraToMetres, Table) {
    const double expected[16] = {2.0,  2.8,   4.0,   5.7,   8.0,    11.3,   16.0,   32.0,
                                 64.0, 128.0, 256.0, 512.0, 1024.0, 2048.0, 4096.0, 6145.0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ura_to_metres(i), expected[i]) << i;
    // An index outside 0 to 15, on either side, gives the last and worst value.
    EXPECT_EQ(ura_to_metres(99), 6145.0);
    EXPECT_EQ(ura_to_metres(-1), 6145.0);
}

TEST(WriteNavRecord, EpochIsTheClockReferenceTimeInTheFullWeek) {
    struct EpochCase {
        int32_t current_week;
        uint32_t broadcast_week, toc_raw;
        const char* epoch;
    };
    // The broadcast week replaces the low ten bits of the current one: 2100 is 2048 + 52, and 2048
    // + 1023 = 3071. toc_raw counts 16 s units: 21600 is 345600 s, four days after Sunday 30
    // December 2012.
    const EpochCase cases[] = {
        {1721, 697, 21600, " 7 13  1  3  0  0  0.0"},  // toc 345600 s
        {1721, 697, 0, " 7 12 12 30  0  0  0.0"},
        {1024, 697, 21600, " 7 13  1  3  0  0  0.0"},  // no MID 7: 1024 + 697
        {2100, 0x3FF, 1, " 7 38 11 14  0  0 16.0"},    // 1023 OR bits 10-15 of 2100: week 3071
    };
    for (const EpochCase& c : cases) {
        NavContextPtr context = make_nav_context();
        // Set directly, in place of a MID 7 message.
        context->current_week = c.current_week;
        ClockParams clock;
        clock.week = c.broadcast_week;
        clock.toc_raw = c.toc_raw;
        std::string text = record_text(context.get(), 7, clock);
        EXPECT_EQ(line(text, 0).substr(0, 22), c.epoch);
    }
}

TEST(WriteNavRecord, WeekAndAccuracyInTheOrbitLines) {
    NavContextPtr context = make_nav_context();  // no MID 7 yet
    ClockParams clock;
    clock.week = 697;
    clock.ura_index = 15;
    std::string text = record_text(context.get(), 7, clock);
    // Fields are 19 wide after 3 blanks, so the third starts at 3 + 2 * 19 = 41.
    EXPECT_EQ(line(text, 5).substr(41, 19), " 1.721000000000E+03");
    EXPECT_EQ(line(text, 6).substr(3, 19), " 6.145000000000E+03");

    clock.ura_index = 0;
    // iodc and the iode of both orbit subframes must agree for a complete entry, so they change
    // together.
    clock.iodc = 18;
    OrbitParams orbit;
    orbit.iode = 18;
    text = record_text(context.get(), 9, clock, orbit);
    EXPECT_EQ(line(text, 6).substr(3, 19), " 2.000000000000E+00");
    EXPECT_EQ(line(text, 7), "    6.000000000000E+02");  // HOW time of subframe 1
    // A full line has 79 characters and a newline; the last has 3 + 19 and a newline, 23.
    EXPECT_EQ(text.size(), 7 * 80u + 23) << "epoch line and six full orbit lines, then the last";
}

TEST(WriteNavRecord, IncompleteEntryWritesNothing) {
    NavContextPtr context = make_nav_context();
    OrbitParams other;
    // Subframes 1 and 2 carry issue 17, so this subframe 3 belongs to another ephemeris and the
    // entry stays incomplete.
    other.iode = 18;
    for (const NavWords& words :
         {subframe1_words(ClockParams{}), subframe2_words(OrbitParams{}), subframe3_words(other)}) {
        SubframeDataRecord record = subframe_record(7, transmit(words));
        ephemeris_store_add(&record, &context->store);
    }
    CapturedOutput out;
    EXPECT_EQ(write_nav_record(out.stream(), context.get(), ephemeris_store_lookup(&context->store, 7)), 0);
    EXPECT_EQ(out.text(), "");
}

}  // namespace
