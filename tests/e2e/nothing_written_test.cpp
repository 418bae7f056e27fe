// A run that reads input but converts nothing says why in one line and exits 3; an
// empty input stays silent with 0; an error outranks both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// Runs the converter as a separate process on inputs that give no output, and compares standard
// output, standard error and exit status with fixed expectations. Inputs are hand-written bytes,
// framed payloads or simulator logs; those passed by name live in a ScratchDir, and the messages
// quote their path. Two messages share status 3: one when no frame is found, one when frames are
// read but the chosen kind gets nothing from them. The text here is what the second one says is
// needed.
const char* kRawMeasurements = "MID 28 and MID 7, the receiver's raw measurements";

size_t count_lines_starting(const std::string& text, const std::string& start) {
    size_t count = 0;
    std::istringstream lines(text);
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // prefix test; its true or false adds 1 or 0.
    for (std::string line; std::getline(lines, line);) count += line.rfind(start, 0) == 0;
    return count;
}

std::string last_line(const std::string& text) {
    // One trailing newline is left out before the search, or the last line would come out empty:
    // for "a\nb\n" end is 3, the newline at 1 is found and "b" is returned, without its newline.
    const size_t end = text.size() && text.back() == '\n' ? text.size() - 1 : text.size();
    // At end 0 the expression end - 1 would wrap round to the largest size_t, so the search starts
    // at 0 instead.
    const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1));
}

// A simulated log of `seconds` seconds, in the alternate double order when `gsw230`.
std::string simulated_log(const TempDir& dir, const std::string& name, int seconds, bool gsw230) {
    return simulated_log(dir, "--duration " + std::to_string(seconds) + (gsw230 ? " -2" : ""), name);
}

TEST(NothingWritten, InputWithoutFramesSaysWhatItIs) {
    TempDir dir;
    const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                    0,    13,  'I', 'H', 'D',  'R',  0xA0, 0xA2, 0, 1};
    const std::string nmea_text =
        "$PSRF150,1*3E\r\n$GPGGA,120000.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,47.0,M,,*5A\r\n";
    const struct {
        const char* name;
        Bytes bytes;
        std::string hint;
    } cases[] = {
        {"image.png", png, ""},
        {"track.nmea", Bytes(nmea_text.begin(), nmea_text.end()), " (this is NMEA text, not SiRF binary)"},
        {"garbage.bin", Bytes(3000, 0x5A), ""},
        {"short.bin", Bytes{'$'}, ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        for (const char* kind : {"nmea", "rinex"}) {
            const ProgramRun run = run_program({"-o", kind, "-f", path});
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(run.err, "skytrawl: " + path + ": no SiRF binary frame found" + c.hint + "\n");
            EXPECT_EQ(run.status, 3) << c.name;
        }
    }
    // Through a pipe the input is called what it is.
    const ProgramRun piped = run_program({}, {Stdin::pipe, png, ""});
    EXPECT_EQ(piped.err, "skytrawl: standard input: no SiRF binary frame found\n");
    EXPECT_EQ(piped.status, 3);
}

TEST(NothingWritten, AnEmptyInputIsSilentAndSucceeds) {
    TempDir dir;
    const std::string empty = dir.write("empty.sirf", {});
    for (const char* kind : {"dump", "nmea", "rinex", "rinex-nav", "rtcm"}) {
        const ProgramRun run = run_program({"-o", kind, "-f", empty});
        EXPECT_EQ(run.out, "") << kind;
        EXPECT_EQ(run.err, "") << kind;
        EXPECT_EQ(run.status, 0) << kind;
    }
    const ProgramRun piped = run_program({}, {Stdin::pipe, {}, ""});
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.status, 0);
}

// Read in the wrong byte order, no MID 28 time fits its epoch: the diagnostics stop
// after ten lines and one line counts the rest; the last line says what to try.
TEST(NothingWritten, TheWrongByteOrderIsNamedAndItsDiagnosticsCut) {
    TempDir dir;
    const struct {
        bool log_gsw230;
        std::vector<std::string> option;
        const char* hint;
    } cases[] = {
        {false, {"-2"}, "; try without -2"},
        {true, {}, "; try -2"},
    };
    for (const auto& c : cases) {
        const std::string log =
            simulated_log(dir, c.log_gsw230 ? "gsw230.sirf" : "plain.sirf", 60, c.log_gsw230);
        // (rtcm still sends the ephemerides, which the byte order does not touch.)
        for (const char* kind : {"rinex"}) {
            SCOPED_TRACE(std::string(kind) + (c.log_gsw230 ? " on a -2 log" : " with -2"));
            std::vector<std::string> args{"-o", kind, "-f", log};
            args.insert(args.end(), c.option.begin(), c.option.end());
            const ProgramRun run = run_program(args);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(count_lines_starting(run.err, "Found mid28 from different epoch."), 10u) << run.err;
            EXPECT_EQ(count_lines_starting(run.err, "skytrawl: "), 2u) << run.err;
            const size_t summary = run.err.find("skytrawl: ");
            ASSERT_NE(summary, std::string::npos);
            EXPECT_NE(
                run.err.find(" more \"Found mid28 from different epoch\" messages not shown\n", summary),
                std::string::npos)
                << run.err;
            EXPECT_EQ(last_line(run.err), "skytrawl: " + log + ": -o " + kind + " wrote nothing: needs " +
                                              kRawMeasurements + c.hint);
            EXPECT_EQ(run.status, 3);
        }
        // The right order converts it.
        std::vector<std::string> right{"-o", "rinex", "-f", log};
        if (c.log_gsw230) right.push_back("-2");
        const ProgramRun good = run_program(right);
        EXPECT_EQ(good.err, "");
        EXPECT_EQ(good.status, 0);
    }
}

// A log without raw measurements has nothing for the observation kinds.
TEST(NothingWritten, ALogWithoutMeasurementsWritesNoObservationFile) {
    TempDir dir;
    std::vector<Bytes> payloads;
    for (uint32_t second = 0; second < 5; ++second) {
        payloads.push_back(
            PayloadBuilder(7).u16(2300).u32(34560000 + 100 * second).u8(7).u32(1500).u32(250000).u32(0));
        payloads.push_back(PayloadBuilder(2).i32(4027894).i32(711863).i32(4862320).zeros(6).u8(4).zeros(30));
    }
    const std::string log = dir.write("no28.sirf", sirf_frames(payloads));
    for (const char* kind : {"rinex", "rtcm"}) {
        const ProgramRun run = run_program({"-o", kind, "-f", log});
        EXPECT_EQ(run.out, "") << kind;
        EXPECT_EQ(run.err,
                  "skytrawl: " + log + ": -o " + kind + " wrote nothing: needs " + kRawMeasurements + "\n");
        EXPECT_EQ(run.status, 3) << kind;
    }
}

// A log with epochs whose settings keep none says which setting removed them and what
// the log holds, for every kind with a window.
TEST(NothingWritten, TheSettingThatKeptNothingIsNamed) {
    TempDir dir;
    // 20 s from 2024-02-08 00:00:12 GPS: too short for a whole ephemeris (no 1019), its
    // first clock message without a solution (epochs from 00:00:13, fixes from 00:00:12).
    const std::string log = simulated_log(dir, "--tow 345612 --duration 20", "short.sirf");
    const std::string apart =
        simulated_log(dir, "--duration 90 --rate 0.0333333333333 --measure-offset 0.3", "apart.sirf");
    const std::string single = simulated_log(dir, "--duration 2 --measure-offset 0.3", "single.sirf");
    ASSERT_FALSE(log.empty() || apart.empty() || single.empty());
    const std::string epochs = "the log's epochs run from 2024-02-08 00:00:13 to 2024-02-08 00:00:31 GPS";
    const std::string fixes = "the log's fixes run from 2024-02-08 00:00:12 to 2024-02-08 00:00:31 GPS";
    const struct {
        std::string log;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {log,
         {"-o", "rinex", "--start", "2024-02-08 01:00:00", "--end", "2024-02-08 02:00:00"},
         "no epoch between --start and --end (" + epochs + ")"},
        {log,
         {"-o", "rinex3", "--start", "2024-02-08 00:00:31.5"},
         "no epoch from --start on (" + epochs + ")"},
        {log, {"-o", "rtcm", "--end", "2024-02-08 00:00:13"}, "no epoch before --end (" + epochs + ")"},
        {log, {"-o", "nmea", "--start", "2024-02-09"}, "no fix from --start on (" + fixes + ")"},
        {log,
         {"-o", "rinex", "--interval", "60"},
         "--interval 60 kept no epoch (" + epochs +
             ", none within --tolerance 0.005 s of a multiple of 60 s)"},
        {log,
         {"-o", "rtcm", "--interval", "40", "--tolerance", "0.25", "--start", "2024-02-08 00:00:15"},
         "--interval 40 kept no epoch (" + epochs +
             ", none within --tolerance 0.25 s of a multiple of 40 s)"},
        {log,
         {"-o", "nmea", "--interval", "3600", "--start", "2024-02-08 00:00:01"},
         "--interval 3600 kept no fix (" + fixes +
             ", none within --tolerance 0.005 s of a multiple of 3600 s)"},
        {apart,
         {"-o", "rinex", "--align"},
         "--align left out every epoch: the log's epochs are 30 s apart, and --align needs measurements at "
         "most 10 s apart"},
        {apart,
         {"-o", "rinex3", "--align", "--interval", "30"},
         "--align left out every epoch: the log's epochs are 30 s apart, and --align needs measurements at "
         "most 10 s apart"},
        {single,
         {"-o", "rinex", "--align"},
         "--align left out every epoch: the log has one epoch, and --align needs measurements at most 10 s "
         "apart"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-f", c.log});
        const ProgramRun run = run_program(args);
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, "skytrawl: " + c.log + ": " + c.message + "\n");
        EXPECT_EQ(run.status, 3) << c.message;
    }
}

// A window that ends where it starts, or before, is refused before anything is read.
TEST(NothingWritten, AStartNotBeforeTheEndIsAUsageError) {
    for (const char* end : {"2024-02-08 12:00:00", "2024-02-08 11:59:59.5"}) {
        const ProgramRun run = run_program({"-o", "rinex", "--start", "2024-02-08 12:00:00", "--end", end},
                                           {Stdin::pipe, Bytes(10, 0xA0), ""});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "skytrawl: --start 2024-02-08 12:00:00 is not before --end " + std::string(end) +
                               ": the window keeps nothing\n");
        EXPECT_EQ(run.status, 2);
    }
}

// A read error outranks an empty result: its message alone, exit status 1.
TEST(NothingWritten, AnErrorOutranksNothingWritten) {
    const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const ProgramRun run = run_program({"-o", "dump"}, {Stdin::failing_socket, png, ""});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "skytrawl: standard input: Resource temporarily unavailable\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
