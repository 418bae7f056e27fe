// The binary on files, pipes and standard streams: what it writes, what it reports,
// how it ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "support/binary.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// Raw-copy messages: their dump lines are the MID and every payload byte in hex.
Bytes raw_copy_log() {
    Bytes log{0x00, 0xA0, 0x17};  // garbage before the first frame
    for (const Bytes& frame : {sirf_frame(PayloadBuilder(190).raw({0x01, 0xAB})),
                               sirf_frame(PayloadBuilder(225).u8(0).raw({0x10, 0x20})),
                               Bytes{0xA0, 0xA2, 0x04, 0x00},  // over-long length: passed over
                               sirf_frame(PayloadBuilder(228).raw({0xFF})), sirf_frame({})}) {
        log.insert(log.end(), frame.begin(), frame.end());
    }
    return log;
}
const std::string kRawCopyDump = "190,01,AB\r\n225,00,10,20\r\n228,FF\r\n";

TEST(InputOutput, DumpIsTheSameFromAFilePathRedirectedStdinAndAPipe) {
    TempDir dir;
    const std::string log = dir.write("log.sirf", raw_copy_log());
    const ProgramRun runs[] = {
        run_program({"-o", "dump", "-f", log}),
        run_program({"--infile", "-", "--outtype", "dump"}, {Stdin::file, {}, log}),
        run_program({"-o", "dump"}, {Stdin::pipe, raw_copy_log(), ""}),
        run_program({"-f", "/nonexistent", "-f", "-", "-o", "dump"}, {Stdin::pipe, raw_copy_log(), ""}),
        run_program({"-o", "dump", log}),
        run_program({log, "--outtype=dump"}),
        run_program({"-o", "dump", "-"}, {Stdin::pipe, raw_copy_log(), ""}),
    };
    for (const ProgramRun& run : runs) {
        EXPECT_EQ(run.out, kRawCopyDump);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(InputOutput, OutfileReceivesTheOutputAndTheLastOutfileWins) {
    TempDir dir;
    const std::string log = dir.write("log.sirf", raw_copy_log());
    ProgramRun run = run_program({"-o", "dump", "-f", log, "-F", dir / "first.txt", "-F", dir / "out.txt"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir / "out.txt"), kRawCopyDump);
    EXPECT_FALSE(access((dir / "first.txt").c_str(), F_OK) == 0) << "an overridden -F must not be created";

    run = run_program({"-o", "dump", "-f", log, "-F", dir / "out.txt", "-F", "-"});
    EXPECT_EQ(run.out, kRawCopyDump);
    EXPECT_EQ(run.status, 0);
}

TEST(InputOutput, DefaultKindReadsStdinAndWritesStdout) {
    // The nmea kind has nothing to say about raw-copy messages, and says so.
    const ProgramRun run = run_program({}, {Stdin::pipe, raw_copy_log(), ""});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "skytrawl: standard input: -o nmea wrote nothing: needs MID 41, MID 2, MID 67 or MID 4\n");
    EXPECT_EQ(run.status, 3);
}

// Every kind reads to the end; a kind that found nothing to convert in the frames says
// what it needs, once, and exits 3.
TEST(InputOutput, EveryKindRunsToTheEndOfInputAndSaysWhatItNeeds) {
    const struct {
        const char* kind;
        const char* needs;  // nullptr: writes something
    } cases[] = {
        {"dump", nullptr},
        {"nmea", "MID 41, MID 2, MID 67 or MID 4"},
        {"rinex", "MID 28 and MID 7, the receiver's raw measurements"},
        {"rinex-nav", "complete subframes 1 to 3 in MID 8"},
        {"rtcm", "MID 28 and MID 7, the receiver's raw measurements"},
    };
    TempDir dir;
    const std::string log = dir.write("log.sirf", raw_copy_log());
    for (const auto& c : cases) {
        const ProgramRun run = run_program({"-o", c.kind, "-2", "-f", log});
        if (c.needs == nullptr) {
            EXPECT_EQ(run.err, "") << c.kind;
            EXPECT_EQ(run.status, 0) << c.kind;
            continue;
        }
        EXPECT_EQ(run.out, "") << c.kind;
        EXPECT_EQ(run.err, "skytrawl: " + log + ": -o " + c.kind + " wrote nothing: needs " + c.needs + "\n");
        EXPECT_EQ(run.status, 3) << c.kind;
    }
}

TEST(InputOutput, LargeInputThroughAPipeLosesNothing) {
    Bytes log;
    std::string expected;
    for (uint32_t i = 0; i < 20000; ++i) {
        const uint8_t a = static_cast<uint8_t>(i), b = static_cast<uint8_t>(i >> 8);
        const Bytes frame = sirf_frame(PayloadBuilder(190).raw({a, b}));
        log.insert(log.end(), frame.begin(), frame.end());
        if (i % 7 == 0) log.push_back(0xA0);  // a stray start byte now and then
        char line[32];
        std::snprintf(line, sizeof line, "190,%02X,%02X\r\n", a, b);
        expected += line;
    }
    const ProgramRun run = run_program({"-o", "dump"}, {Stdin::pipe, log, ""});
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 0);
}

TEST(InputOutput, FailuresToOpenNameTheFileAndExitOne) {
    TempDir dir;
    ProgramRun run = run_program({"-o", "dump", "-f", dir / "missing.sirf"});
    EXPECT_EQ(run.err, "skytrawl: " + dir / "missing.sirf" + ": No such file or directory\n");
    EXPECT_EQ(run.status, 1);

    const std::string log = dir.write("log.sirf", raw_copy_log());
    run = run_program({"-o", "dump", "-f", log, "-F", dir / "no/such/dir/out.txt"});
    EXPECT_EQ(run.err, "skytrawl: " + dir / "no/such/dir/out.txt" + ": No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

TEST(InputOutput, AReadErrorIsReportedWithExitOne) {
    TempDir dir;
    const ProgramRun run = run_program({"-o", "dump", "-f", dir / ""});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "skytrawl: " + dir / "" + ": Is a directory\n");
    EXPECT_EQ(run.status, 1);
}

// A MID 28 whose three doubles carry the same eight wire bytes.
Bytes measurement_log(std::initializer_list<uint8_t> double_bytes) {
    PayloadBuilder p(28);
    p.u8(3).u32(1000).u8(17).raw(double_bytes).raw(double_bytes).f32(-1234.5f).raw(double_bytes);
    p.u16(500).u8(0x17).repeat_u8(40, 10).u16(1).u16(2).i16(-3).u8(4).u8(5);
    return sirf_frame(p);
}

std::string measurement_line(double value) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "28,3,1000,17,%.10e,%.10e,-1.2345000000e+03,%.10e,500,23,"
                  "40,40,40,40,40,40,40,40,40,40,1,2,-3,4,5\r\n",
                  value, value, value);
    return line;
}

double double_of_bits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Without -2 the doubles arrive as two big-endian words, the less significant first;
// with -2 as plain big-endian doubles. The float between them is big-endian in both.
TEST(InputOutput, Gsw230SelectsTheByteOrderOfMid28Doubles) {
    const Bytes split_words = measurement_log({0x00, 0x00, 0x00, 0x00, 0x40, 0x59, 0x00, 0x00});
    const Bytes big_endian = measurement_log({0x40, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    const struct {
        std::vector<std::string> args;
        const Bytes& log;
        std::string out;
    } cases[] = {
        {{"-o", "dump"}, split_words, measurement_line(100.0)},
        {{"--gsw230", "-o", "dump"}, big_endian, measurement_line(100.0)},
        {{"-o", "dump"}, big_endian, measurement_line(double_of_bits(0x0000000040590000ull))},
        {{"-2", "-o", "dump"}, split_words, measurement_line(double_of_bits(0x0000000040590000ull))},
    };
    ASSERT_EQ(double_of_bits(0x4059000000000000ull), 100.0);
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.args, {Stdin::pipe, c.log, ""});
        EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1] << " " << c.args.back();
        EXPECT_EQ(run.status, 0);
    }
}

// A read that fails after good input: what was converted is written all the same.
TEST(InputOutput, AReadErrorAfterFramesKeepsTheirOutputAndExitsOne) {
    for (const char* outfile : {"-", "file"}) {
        TempDir dir;
        const std::string path = std::string(outfile) == "-" ? "-" : dir / "out.txt";
        const ProgramRun run =
            run_program({"-o", "dump", "-F", path}, {Stdin::failing_socket, raw_copy_log(), ""});
        EXPECT_EQ(path == "-" ? run.out : read_file(path), kRawCopyDump) << outfile;
        EXPECT_EQ(run.err, "skytrawl: standard input: Resource temporarily unavailable\n") << outfile;
        EXPECT_EQ(run.status, 1) << outfile;
    }
}

// After a read error the kinds still make their last writes, as at the end of the
// input: the report kind's page comes out whole.
TEST(InputOutput, AReadErrorStillEndsTheKindsOutputWhole) {
    const ProgramRun run = run_program({"-o", "report"}, {Stdin::failing_socket, raw_copy_log(), ""});
    EXPECT_NE(run.out.find("</html>"), std::string::npos);
    EXPECT_EQ(run.err, "skytrawl: standard input: Resource temporarily unavailable\n");
    EXPECT_EQ(run.status, 1);
}

// Every kind reports the system's own error of a failed write (rtcm too, whose
// frames leave in a flush before each read), naming the output.
TEST(InputOutput, AFailedWriteIsReportedWithExitOne) {
    const std::string sample_text = read_file(source_path("samples/sample.sirf"));
    const Bytes sample(sample_text.begin(), sample_text.end());
    for (const char* kind : {"dump", "rtcm"}) {
        SCOPED_TRACE(kind);
        const Bytes& log = std::string(kind) == "dump" ? raw_copy_log() : sample;
        ProgramRun run = run_program({"-o", kind, "-F", "/dev/full"}, {Stdin::pipe, log, ""});
        EXPECT_EQ(run.err, "skytrawl: /dev/full: No space left on device\n");
        EXPECT_EQ(run.status, 1);
        // Standard output on a full device.
        run = run_program({"-o", kind}, {Stdin::pipe, log, ""}, {Stdout::file, "/dev/full"});
        EXPECT_EQ(run.err, "skytrawl: standard output: No space left on device\n");
        EXPECT_EQ(run.status, 1);
    }
}

// A consumer that went away (| head) is no failure: the run ends quietly with the
// status of SIGPIPE, also when the program was started with SIGPIPE ignored.
TEST(InputOutput, AConsumerThatGoesAwayEndsTheRunQuietlyWith141) {
    for (const Stdin kind : {Stdin::pipe, Stdin::file}) {
        TempDir dir;
        const std::string log = dir.write("log.sirf", raw_copy_log());
        const ProgramRun run = run_program({"-o", "dump"}, {kind, raw_copy_log(), log}, {Stdout::gone});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 141);
    }
}

TEST(InputOutput, OutfileThatIsTheInputIsRefusedBeforeTruncating) {
    TempDir dir;
    const Bytes original = raw_copy_log();
    const std::string log = dir.write("log.sirf", original);
    ASSERT_EQ(link(log.c_str(), (dir / "hard-link.sirf").c_str()), 0);
    ASSERT_EQ(symlink(log.c_str(), (dir / "sym-link.sirf").c_str()), 0);
    const std::string same_by_other_name = dir / "./log.sirf";
    const std::string refusal_start = "skytrawl: ";

    const ProgramRun runs[] = {
        run_program({"-o", "dump", "-f", log, "-F", log}),
        run_program({"-o", "dump", "-f", log, "-F", same_by_other_name}),
        run_program({"-o", "dump", "-f", dir / "sym-link.sirf", "-F", dir / "hard-link.sirf"}),
        run_program({"-o", "dump", "-F", log}, {Stdin::file, {}, log}),
    };
    for (const ProgramRun& run : runs) {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(refusal_start, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("is the input file"), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 1);
    }
    EXPECT_EQ(read_file(log), std::string(original.begin(), original.end()));

    // A new output file next to the input is fine.
    const ProgramRun run = run_program({"-o", "dump", "-f", log, "-F", dir / "new.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir / "new.txt"), kRawCopyDump);
}

// The README's main command shows every sentence kind of the nmea output, and every
// other kind has something to write from the same log, all without a diagnostic.
TEST(InputOutput, ShippedSampleConvertsCleanly) {
    const std::string sample = source_path("samples/sample.sirf");
    const ProgramRun nmea = run_program({"-f", sample});
    EXPECT_EQ(nmea.err, "");
    EXPECT_EQ(nmea.status, 0);
    for (const char* kind :
         {"GPGGA", "GPRMC", "GPGLL", "GPGSA", "GPVTG", "GPGSV", "PSRF112", "PSRF108", "PSRF107"}) {
        const std::string start = std::string("$") + kind + ",";
        EXPECT_TRUE(nmea.out.rfind(start, 0) == 0 || nmea.out.find("\n" + start) != std::string::npos)
            << "no " << kind << " sentence";
    }

    for (const char* kind : {"dump", "rinex", "rinex-nav", "rtcm"}) {
        SCOPED_TRACE(kind);
        const ProgramRun run = run_program({"-o", kind, "-f", sample});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.out.empty());
        if (std::string(kind).rfind("rinex", 0) == 0) { EXPECT_RINEX_SOUND(run.out); }
    }
}

}  // namespace
