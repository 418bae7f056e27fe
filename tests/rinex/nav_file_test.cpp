#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "epoch/week_resolution.h"
#include "rinex/nav_fixtures.h"
#include "support/capture.h"
#include "support/rinex_check.h"

using namespace skytrawl;

namespace {

// Expected text written from the file's line formats for the fixture below.
const char* const kHeaderStart =
    "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
    "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n";
// Four lines of 80 characters and a newline, the same size as kPlaceholders. That equality is what
// lets them replace the placeholders without moving the records behind them.
const char* const kIonoUtcLines =
    "    1.1176E-08  7.4506E-09 -5.9605E-08 -5.9605E-08          ION ALPHA           \n"
    "    9.0112E+04  0.0000E+00 -1.9661E+05 -6.5536E+04          ION BETA            \n"
    "   -9.313225746155E-10-3.552713678801E-15   405504     1744 DELTA-UTC: A0,A1,T,W\n"
    "    16                                                      LEAP SECONDS        \n";
// Blank COMMENT lines keep the header valid while the ionosphere and UTC values are still unknown.
const char* const kPlaceholders =
    "                                                            COMMENT             \n"
    "                                                            COMMENT             \n"
    "                                                            COMMENT             \n"
    "                                                            COMMENT             \n";
const char* const kEndOfHeader =
    "                                                            END OF HEADER       \n";
const char* const kRecordPrn7 =
    " 7 13  1  3  0  0  0.0 5.748588591814E-06-5.684341886081E-13 0.000000000000E+00\n"
    "    1.700000000000E+01-3.856250000000E+01 4.285892810353E-09 4.468042876263E-01\n"
    "   -1.676380634308E-06 1.225970685482E-03 5.587935447693E-06 5.153583530426E+03\n"
    "    3.456000000000E+05 1.434236764908E-07-8.656833080074E-01-1.024454832077E-07\n"
    "    1.176351915070E+00 1.875000000000E+02 1.575410276790E+00-7.857470152314E-09\n"
    "   -1.071473202588E-10 1.000000000000E+00 1.721000000000E+03 0.000000000000E+00\n"
    "    2.000000000000E+00 0.000000000000E+00-5.122274160385E-09 1.700000000000E+01\n"
    "    6.000000000000E+02\n";
const char* const kRecordPrn12 =
    "12 13  1  3  4  0  0.0-1.862645149231E-06 7.958078640513E-13-2.775557561563E-17\n"
    "    3.300000000000E+01 1.562500000000E+01-3.214419607765E-09-1.570796325332E+00\n"
    "    2.235174179077E-06 2.222222159617E-03-1.303851604462E-06 5.153625000000E+03\n"
    "    3.600000000000E+05-5.587935447693E-08 2.541199389532E+00 1.676380634308E-07\n"
    "    9.817477042468E-01 2.187500000000E+02-2.454369260617E-02-8.928943354902E-09\n"
    "    7.143154683922E-11 1.000000000000E+00 1.721000000000E+03 1.000000000000E+00\n"
    "    4.000000000000E+00 0.000000000000E+00 1.862645149231E-09 3.300000000000E+01\n"
    "    6.000000000000E+02\n";

// A RINEX 2.10 record as RINEX 3.04 writes it: "G07 2013 01 03 00 00 00" in place of
// " 7 13  1  3  0  0  0.0", and the orbit lines one column further in.
std::string as_version_3(const std::string& record) {
    // Works on the fixed columns of the 2.10 line. The year is written with a leading 20, so it
    // suits records of 2000 to 2099 only.
    std::string out;
    size_t start = 0;
    for (size_t line = 0; start < record.size(); ++line) {
        // The newline stays part of the line. The record must end in one: without it find gives
        // npos, end wraps to 0 and the loop starts over.
        const size_t end = record.find('\n', start) + 1;
        const std::string text = record.substr(start, end - start);
        if (line == 0) {
            // The version 3 epoch is 23 characters long, which leaves one for the terminating
            // null.
            char epoch[24];
            std::snprintf(epoch, sizeof epoch, "G%02d 20%02d %02d %02d %02d %02d %02d",
                          std::stoi(text.substr(0, 2)), std::stoi(text.substr(2, 3)),
                          std::stoi(text.substr(5, 3)), std::stoi(text.substr(8, 3)),
                          std::stoi(text.substr(11, 3)), std::stoi(text.substr(14, 3)),
                          static_cast<int>(std::stod(text.substr(17, 5))));
            // The old epoch takes 22 columns (2 for the PRN, five fields of 3, and 5 for the
            // seconds), so the clock values start at column 22.
            out += epoch + text.substr(22);
        } else {
            out += " " + text;
        }
        start = end;
    }
    return out;
}

// Raw integers as broadcast, which kRecordPrn12 shows scaled: af0 is -4000 / 2^31 = -1.8626E-06 s,
// toc is 22500 * 16 = 360000 s, or 04:00 on the fifth day of the week, and accuracy index 2 prints
// as 4 m.
ClockParams clock_prn12() {
    ClockParams c;
    c.ura_index = 2;
    c.iodc = 33;
    c.l2p_flag = 1;
    c.tgd = 4;
    c.af2 = -1;
    c.af1 = 7;
    c.af0 = -4000;
    c.toc_raw = 22500;
    return c;
}
// Raw integers again, of both signs, so that sign handling shows in the text. For example crs is
// 500 / 32 = 15.625 m and sqrt_a is 0xA10D0000 / 2^19 = 5153.625.
OrbitParams orbit_prn12() {
    OrbitParams o;
    // Must agree with the iodc of clock_prn12, or the three subframes do not make one complete
    // ephemeris.
    o.iode = 33;
    o.crs = 500;
    o.delta_n = -9000;
    o.m0 = -0x3FFFFFFF;
    o.cuc = 1200;
    o.cus = -700;
    o.e = 0x01234567;
    o.sqrt_a = 0xA10D0000;
    o.toe_raw = 22500;
    o.cic = -30;
    o.omega0 = 0x6789ABCD;
    o.cis = 90;
    o.i0 = 0x28000000;
    o.crc = 7000;
    o.omega = -0x1000000;
    o.omega_dot = -25000;
    o.idot = 200;
    return o;
}

// MID 7, PRN 7 complete, page 18 from PRN 7, PRN 12 complete.
std::vector<Bytes> small_log() {
    // The week comes first so that it is known when the records and the UTC line are made. Page 18
    // stands between the two ephemerides, which shows on a pipe where its lines land.
    std::vector<Bytes> log = {mid7_payload(1721)};
    append(&log, ephemeris_payloads(7, ClockParams{}, OrbitParams{}));
    log.push_back(page18_payload(7));
    append(&log, ephemeris_payloads(12, clock_prn12(), orbit_prn12()));
    return log;
}

// The file written from `log`, which must pass the RINEX checker when not empty.
std::string run(const std::vector<Bytes>& log) {
    // A new context for each log, so no week, ephemeris or header state passes from one run to the
    // next.
    NavContextPtr context = make_nav_context();
    std::string text = run_handler(rinex_nav_handle_message, context.get(), log);
    // An empty text is a valid result for a log with nothing usable, and has no header for the
    // checker to read.
    if (!text.empty()) { EXPECT_RINEX_SOUND(text); }
    return text;
}

TEST(RinexNavFile, IonoUtcLinesOverwriteThePlaceholdersInPlace) {
    // Page 18 comes after the record of PRN 7, yet its lines are expected above it: they took the
    // place of the placeholders.
    EXPECT_EQ(run(small_log()),
              std::string(kHeaderStart) + kIonoUtcLines + kEndOfHeader + kRecordPrn7 + kRecordPrn12);
}

// MID 56 SID 5 carries the subframes of MID 8 and feeds the same store: the same file,
// also when the two kinds of message are mixed.
TEST(RinexNavFile, SubframesOfMid56Sid5AreTakenAsMid8) {
    std::vector<Bytes> all_56, mixed;
    for (const Bytes& p : small_log()) {
        all_56.push_back(p[0] == 8 ? as_mid56_sid5(p) : p);
        // The parity of the position picks the kind. MID 7 is at 0 and stays; positions 2, 4 and 6
        // become MID 56: subframe 2 of PRN 7, page 18, and subframe 2 of PRN 12. Both ephemerides
        // are thus completed from the two kinds together.
        mixed.push_back(p[0] == 8 && mixed.size() % 2 == 0 ? as_mid56_sid5(p) : p);
    }
    const std::string expected = run(small_log());
    EXPECT_EQ(run(all_56), expected);
    EXPECT_EQ(run(mixed), expected);
}

TEST(RinexNavFile, Version304HeaderAndRecords) {
    // The clock is read while the context is created, so the variable can be removed before the
    // first message and the header still carries the fixed date.
    setenv("SKYTRAWL_NOW", "1362492420", 1);
    NavContextPtr context(rinex_nav_context_create(3));
    unsetenv("SKYTRAWL_NOW");
    const std::string text = run_handler(rinex_nav_handle_message, context.get(), small_log());
    EXPECT_RINEX_SOUND(text);
    // Version 3 has its own labels and layout for the ionosphere and UTC lines, and writes the
    // creation date as year, month, day and time in UTC.
    EXPECT_EQ(text,
              "     3.04           N: GNSS NAV DATA    G: GPS              RINEX VERSION / TYPE\n"
              "skytrawl                                20130305 140700 UTC PGM / RUN BY / DATE \n"
              "GPSA   1.1176E-08  7.4506E-09 -5.9605E-08 -5.9605E-08       IONOSPHERIC CORR    \n"
              "GPSB   9.0112E+04  0.0000E+00 -1.9661E+05 -6.5536E+04       IONOSPHERIC CORR    \n"
              "GPUT -9.3132257462E-10-3.552713679E-15 405504 1744          TIME SYSTEM CORR    \n"
              "    16                                                      LEAP SECONDS        \n" +
                  std::string(kEndOfHeader) + as_version_3(kRecordPrn7) + as_version_3(kRecordPrn12));
}

// A checksum-valid damaged MID 7 with a week of 10 000 or more: TIME SYSTEM CORR's week
// no longer fits its four columns; the line is left out as if unknown (its reserved
// line stays a comment) instead of eating the first byte of END OF HEADER. RINEX 2's
// DELTA-UTC has room for it.
TEST(RinexNavFile, AWeekPastItsFieldLeavesItsLineOut) {
    const struct {
        uint32_t week;
        bool corr_line;
    } cases[] = {{1721, true}, {9000, true}, {10500, false}, {12345, false}, {65535, false}};
    for (const auto& c : cases) {
        std::vector<Bytes> log = small_log();
        log[0] = mid7_payload(c.week);
        for (uint32_t version : {2u, 3u}) {
            setenv("SKYTRAWL_NOW", kFixedNow, 1);
            NavContextPtr context(rinex_nav_context_create(version));
            unsetenv("SKYTRAWL_NOW");
            const std::string text = run_handler(rinex_nav_handle_message, context.get(), log);
            SCOPED_TRACE("week " + std::to_string(c.week) + ", version " + std::to_string(version));
            EXPECT_RINEX_SOUND(text);
            const size_t end = text.find("END OF HEADER");
            ASSERT_NE(end, std::string::npos);
            const std::string header = text.substr(0, end);
            EXPECT_EQ(header.find(version == 3 ? "TIME SYSTEM CORR" : "DELTA-UTC") != std::string::npos,
                      version == 2 || c.corr_line)
                << header;
            EXPECT_NE(header.find("LEAP SECONDS"), std::string::npos) << header;
            EXPECT_EQ(header.size() % 81, 60u) << header;  // whole lines up to the label
        }
    }
}

// What the kind writes of `log` into a pipe (the whole file fits in the pipe's buffer).
std::string written_to_a_pipe(RinexNavContext* context, const std::vector<Bytes>& log) {
    // Writing ends before reading begins, in one thread. A file larger than the pipe's buffer
    // would block the writer for good.
    int fds[2];
    if (pipe(fds) != 0) return "";
    FILE* writer = fdopen(fds[1], "wb");
    if (writer == nullptr) return "";
    for (const Bytes& payload : log) feed(rinex_nav_handle_message, context, writer, payload);
    // Flushes what stdio still holds and closes the write end. With that end open, the read loop
    // below would wait forever instead of seeing the end of the data.
    std::fclose(writer);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    return text;
}

TEST(RinexNavFile, Version304OnAPipeKeepsThePlaceholders) {
    // Created without the fixed clock, so the date in the header varies. The check below therefore
    // looks only for the text from the placeholders on.
    NavContextPtr context(rinex_nav_context_create(3));
    const std::string text = written_to_a_pipe(context.get(), small_log());
    EXPECT_RINEX_SOUND(text);
    EXPECT_NE(text.find(std::string(kPlaceholders) + kEndOfHeader + as_version_3(kRecordPrn7) +
                        as_version_3(kRecordPrn12)),
              std::string::npos)
        << text;
}

TEST(RinexNavFile, OnAPipeTheLinesFollowTheRecordsWrittenSoFar) {
    NavContextPtr context = make_nav_context();
    const std::string text = written_to_a_pipe(context.get(), small_log());
    // Counts as written even though the lines stand among the records; the placeholders above them
    // stay as they are.
    EXPECT_EQ(context->iono_written, 1);
    EXPECT_EQ(text, std::string(kHeaderStart) + kPlaceholders + kEndOfHeader + kRecordPrn7 + kIonoUtcLines +
                        kRecordPrn12);
    // Lines of the header among the records: what a reader sees on a pipe.
    EXPECT_EQ(rinex_faults(text).front(), "line 16: record epoch line: columns 1-2 \"  \" out of format");
}

TEST(RinexNavFile, Page18BeforeTheEphemerisIsCompleteFillsTheHeaderFirst) {
    // The page 18 arrives after subframe 1, before subframes 2 and 3.
    std::vector<Bytes> log = {mid7_payload(1721)};
    // Index 0 is subframe 1. It has to come before page 18, since page 18 from a satellite without
    // a subframe 1 leaves the placeholders standing.
    std::vector<Bytes> prn7 = ephemeris_payloads(7, ClockParams{}, OrbitParams{});
    log.push_back(prn7[0]);
    log.push_back(page18_payload(7));
    log.push_back(prn7[1]);
    log.push_back(prn7[2]);
    // Header at subframe 1 with placeholders, overwritten at the page 18, then the record.
    EXPECT_EQ(run(log), std::string(kHeaderStart) + kIonoUtcLines + kEndOfHeader + kRecordPrn7);
}

TEST(RinexNavFile, NothingUsableGivesAnEmptyOutput) {
    TransmittedWords damaged = transmit(subframe1_words(ClockParams{}));
    // One flipped bit breaks the parity of its word, and the subframe is refused.
    damaged[4] ^= 1u << 12;
    NavWords almanac;
    almanac.how(10, 5).page(3);
    // The week alone does not start the file either: the header waits for a usable subframe 1.
    EXPECT_EQ(run({mid7_payload(1721), mid8_payload(7, damaged), mid8_payload(7, transmit(almanac)),
                   PayloadBuilder(2).zeros(40).bytes()}),
              "");
}

TEST(RinexNavFile, HandlerResults) {
    NavContextPtr context = make_nav_context();
    CapturedOutput out;
    // A payload cut short is reported by the status. Damaged subframe words, further down, are
    // dropped with status 0.
    EXPECT_EQ(feed(rinex_nav_handle_message, context.get(), out.stream(), PayloadBuilder(8).zeros(5)),
              kStatusTooShort);
    EXPECT_EQ(feed(rinex_nav_handle_message, context.get(), out.stream(), mid7_payload(1999)), 0u);
    EXPECT_EQ(context->current_week, 1999);
    TransmittedWords damaged = transmit(subframe1_words(ClockParams{}));
    damaged[9] ^= 1;
    EXPECT_EQ(feed(rinex_nav_handle_message, context.get(), out.stream(), mid8_payload(7, damaged)), 0u);
    EXPECT_EQ(out.text(), "");
}

TEST(RinexNavFile, FirstSubframe1GivesAHeaderWithPlaceholdersOnly) {
    // Subframe 1 by itself is enough for the header, but not for a record.
    std::string text = run({ephemeris_payloads(7, ClockParams{}, OrbitParams{})[0]});
    EXPECT_EQ(text, std::string(kHeaderStart) + kPlaceholders + kEndOfHeader);
}

TEST(RinexNavFile, Page18FromASatelliteWithoutSubframe1KeepsThePlaceholders) {
    // PRN 9 has sent no subframe 1, so its page 18 reaches the store but not the header. The later
    // copy from PRN 7 brings nothing new and so does not fill the header either.
    std::vector<Bytes> log = {page18_payload(9)};
    // With no MID 7 in the log the record still shows week 1721: the broadcast week 697 is
    // completed from the starting week 1024.
    append(&log, ephemeris_payloads(7, ClockParams{}, OrbitParams{}));
    log.push_back(page18_payload(7));  // same coefficients: the store takes nothing
    std::string text = run(log);
    EXPECT_EQ(text, std::string(kHeaderStart) + kPlaceholders + kEndOfHeader + kRecordPrn7);
}

// The full week also comes from MID 41 (1024 or more) and MID 67 SID 1; a MID 7 with
// fewer than 3 satellites counts only until one of them is known.
TEST(RinexNavFile, FullWeekFromMid41Mid67AndSolvedMid7) {
    ClockParams clock;
    // The broadcast holds only ten bits: 2300 - 2 * 1024 = 252. In the starting era that reads as
    // 1024 + 252 = 1276, in 2004; only a full week moves it to 2024.
    clock.week = 2300 % 1024;
    const std::vector<Bytes> ephemeris = ephemeris_payloads(7, clock, OrbitParams{});
    // The messages under test go before the ephemeris, because the week must be known when the
    // record is written.
    auto record_year = [&](std::vector<Bytes> log) {
        log.insert(log.end(), ephemeris.begin(), ephemeris.end());
        const std::string text = run(log);
        // Without a header the inner find gives npos, the outer one too, and the result is an
        // empty string. Otherwise the record starts after this newline, and its year is past two
        // columns of PRN and a blank. 2004 reads " 4", padded with a blank.
        const size_t at = text.find('\n', text.find("END OF HEADER"));
        return at == std::string::npos ? std::string() : text.substr(at + 1 + 3, 2);
    };
    PayloadBuilder mid41(41);
    // The zeros fill the payload up to 91 bytes: the message number and the fields before them
    // take 1 + 2 + 2 + 2 + 4 = 11.
    mid41.u16(0).u16(4).u16(2300).u32(345600000).zeros(91 - 11);
    PayloadBuilder mid67(67, 1);
    // Here the total is 126 bytes, of which the two identifier bytes and the fields take 2 + 4 + 4
    // + 2 + 4 = 16.
    mid67.u32(0).u32(4).u16(2300).u32(345600000).zeros(126 - 16);
    PayloadBuilder early_clock(7);  // a firmware default before the first fix
    early_clock.u16(1635).u32(0).u8(2).zeros(12);
    EXPECT_EQ(record_year({}), " 4");  // week 1276 assumed before any full week
    EXPECT_EQ(record_year({mid41}), "24");
    EXPECT_EQ(record_year({mid67}), "24");
    // The early clock comes last and must not replace the known week; if it did, the year would
    // fall back to " 4".
    EXPECT_EQ(record_year({mid41, early_clock}), "24");
    EXPECT_EQ(record_year({early_clock}), " 4");  // as before: its 1024-week era
    EXPECT_EQ(record_year({mid7_payload(2300)}), "24");
}

// Without a full week, --date picks the 10-bit week's era: the week nearest the day's,
// also across a rollover; a full week from the log still decides over it.
TEST(RinexNavFile, DateCompletesTheBroadcastWeekBeforeAFullWeek) {
    struct Case {
        uint32_t broadcast_week;
        const char* date;  // --date
        bool full_week_in_log;
        const char* year;
    };
    // The date picks among weeks 1024 apart. For 252 these are 1276 in 2004 and 2300 in 2024, so a
    // day in February 2024 gives "24". In the last case the date alone would give 2004, and the
    // MID 7 overrules it.
    for (const Case& c : {Case{2300 % 1024, "2024-02-07", false, "24"}, Case{2300 % 1024, "", false, " 4"},
                          Case{1023, "2019-04-10", false, "19"},  // week 2047, seen on day 2050
                          Case{0, "2019-03-30", false, "19"},     // week 2048, seen on day 2047
                          Case{2300 % 1024, "2004-06-01", true, "24"}}) {
        ClockParams clock;
        clock.week = c.broadcast_week;
        std::vector<Bytes> log;
        if (c.full_week_in_log) log.push_back(mid7_payload(2300));
        const std::vector<Bytes> ephemeris = ephemeris_payloads(7, clock, OrbitParams{});
        log.insert(log.end(), ephemeris.begin(), ephemeris.end());
        KindSetup setup{};
        // An empty date stands for a run without the option, so date_given stays false from the
        // initialiser.
        if (*c.date != '\0') {
            setup.date_given = true;
            // atoi stops at the dash, so offsets 0, 5 and 8 of the text give year, month and day.
            ASSERT_TRUE(day_of_date(std::atoi(c.date), std::atoi(c.date + 5), std::atoi(c.date + 8),
                                    &setup.recording_day));
        }
        void* context = rinex_nav_context_create(setup);
        const std::string text = run_handler(rinex_nav_handle_message, context, log);
        // This context has no NavContextPtr to free it. The release stands before the assertions,
        // which may leave the test early.
        rinex_nav_context_release(context);
        const size_t at = text.find('\n', text.find("END OF HEADER"));
        ASSERT_NE(at, std::string::npos) << c.date;
        EXPECT_EQ(text.substr(at + 1 + 3, 2), c.year) << c.broadcast_week << " " << c.date;
    }
}

TEST(RinexNavFile, UtcWeekWithoutMid7) {
    // Broadcast week 700 (bits 8-9: 512), wnt 188, receiver week 1024: W = 1724.
    ClockParams clock;
    clock.week = 700;
    IonoUtcParams iono;
    iono.wnt = 188;
    // Subframe 1 goes first, because it supplies the upper bits that the 8-bit week of page 18
    // lacks. No complete ephemeris is needed for the header lines.
    std::vector<Bytes> log = {ephemeris_payloads(7, clock, OrbitParams{})[0], page18_payload(7, iono)};
    std::string text = run(log);
    size_t at = text.find("DELTA-UTC");
    ASSERT_NE(at, std::string::npos);
    // The label follows two 9-column numbers, the reference time and the week, and one blank: 19
    // characters in all.
    EXPECT_EQ(text.substr(at - 19, 19), "   405504     1724 ");
}

TEST(RinexNavFile, NewIonosphereAfterTheHeaderIsCompleteWritesNothingMore) {
    // The store takes the changed page 18 (result 2), but the header lines stand.
    IonoUtcParams changed;
    changed.beta[3] = 5;
    std::vector<Bytes> log = small_log();
    log.push_back(page18_payload(7, changed));
    // The first set of coefficients again, now from PRN 12: the header must stand against a change
    // and against the change back.
    log.push_back(page18_payload(12));
    EXPECT_EQ(run(log),
              std::string(kHeaderStart) + kIonoUtcLines + kEndOfHeader + kRecordPrn7 + kRecordPrn12);
}

TEST(RinexNavFile, SubframeActionReturnsTheStoreResultsOfNothingWritten) {
    NavContextPtr context = make_nav_context();
    CapturedOutput out;
    TransmittedWords subframe1 = transmit(subframe1_words(ClockParams{}));
    TransmittedWords damaged = subframe1;
    damaged[3] ^= 1u << 20;
    struct ActionCase {
        uint8_t prn;
        const TransmittedWords* words;
        int32_t result;
    };
    // The cases share one context and run in this order: failed parity, a PRN above 32, a first
    // subframe 1, and the same one again. The last two both return 0, but only the first of them
    // brings out the header, so the text below holds it once.
    const ActionCase cases[] = {
        {7, &damaged, -1},
        {33, &subframe1, -2},
        {7, &subframe1, 0},
        {7, &subframe1, 0},
    };
    for (const ActionCase& c : cases) {
        SubframeDataRecord record = subframe_record(c.prn, *c.words);
        EXPECT_EQ(process_subframe(context.get(), record, out.stream()), c.result) << int{c.prn};
    }
    EXPECT_EQ(out.text(), std::string(kHeaderStart) + kPlaceholders + kEndOfHeader);
}

TEST(RinexNavFile, RepeatedEphemerisWritesOneRecord) {
    std::vector<Bytes> log = {mid7_payload(1721)};
    std::vector<Bytes> prn7 = ephemeris_payloads(7, ClockParams{}, OrbitParams{});
    append(&log, prn7);
    // The second copy equals what the store already holds, so it does not complete the ephemeris
    // anew.
    append(&log, prn7);
    EXPECT_EQ(run(log), std::string(kHeaderStart) + kPlaceholders + kEndOfHeader + kRecordPrn7);
}

}  // namespace
