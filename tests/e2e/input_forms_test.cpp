// A log in another form is converted as the binary log it stands for: gzip-compressed
// (a file, a pipe, several members), a hex-text capture of the maker's logging tools
// in each of its forms, and a compressed capture. Every kind's files are compared
// whole with those of the binary log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/output_files.h"
#include "support/program_run.h"

namespace {

// The kinds that write a file of their own from the log (the page names its input).
const char* const kKinds[] = {"dump", "nmea", "rinex", "rinex-nav", "rinex3", "rinex3-nav", "rtcm"};

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// What `kind` writes into a file from `input` (a path, or standard input from a pipe
// holding `piped` when the path is empty); the run must succeed without a word.
std::string converted(const TempDir& dir, const std::string& kind, const std::string& input,
                      const Bytes& piped = {}) {
    const std::string out = dir / ("out." + kind);
    std::vector<std::string> args{"-o", kind, "-F", out};
    if (!input.empty()) args.insert(args.end(), {"-f", input});
    const ProgramRun run =
        run_program(args, input.empty() ? ProgramInput{Stdin::pipe, piped, ""} : ProgramInput{});
    EXPECT_EQ(run.status, 0) << kind << " " << input;
    EXPECT_EQ(run.err, "") << kind << " " << input;
    return read_file(out);
}

// Each kind's file from `input` equals the one from the binary log `log`.
void expect_same_conversions(const TempDir& dir, const std::string& log, const std::string& input,
                             const Bytes& piped = {}) {
    for (const char* kind : kKinds) {
        const std::string expected = converted(dir, kind, log);
        ASSERT_FALSE(expected.empty()) << kind;
        EXPECT_TRUE(converted(dir, kind, input, piped) == expected) << kind << " from " << input;
    }
}

std::string gzip_of(const std::string& path) {
    const std::string compressed = path + ".gz";
    EXPECT_EQ(run("gzip -c " + quoted(path) + " > " + quoted(compressed)), 0);
    return compressed;
}

// The log's frames as hex text, one per line: with the logging tool's date, time and
// channel before it or not, the framing bytes or the payload alone. The simulated log
// must be sound (a frame after another from its first byte).
std::string hex_text_of(const Bytes& log, bool prefix, bool framed, const char* line_end = "\r\n") {
    std::string text;
    uint32_t line = 0;
    for (size_t i = 0; i + 8 <= log.size(); ++line) {
        const uint32_t length = static_cast<uint32_t>(log[i + 2]) << 8 | log[i + 3];
        char field[48];
        if (prefix) {
            std::snprintf(field, sizeof field, "06/21/2014 13:%02u:%02u.%03u (0)", line / 60000 % 60,
                          line / 1000 % 60, line % 1000);
            text += field;
        }
        const size_t first = framed ? i : i + 4, last = framed ? i + length + 8 : i + 4 + length;
        for (size_t b = first; b < last && b < log.size(); ++b) {
            std::snprintf(field, sizeof field, b == first && !prefix ? "%02X" : " %02X", log[b]);
            text += field;
        }
        text += line_end;
        i += length + 8;
    }
    return text;
}

// Every byte of a damaged log as framed lines: a line starts at each 0xA0 0xA2, so that
// the lines spell the log exactly, its damage too; a line of other text now and then.
std::string capture_of(const Bytes& log, uint32_t* other_lines) {
    std::string text = "SiRFLive log\r\n\r\n";
    *other_lines = 1;
    char pair[8];
    for (size_t i = 0, line = 0; i < log.size(); ++line) {
        text += "06/21/2014 13:44:18.468 (0)";
        do {
            std::snprintf(pair, sizeof pair, " %02X", log[i]);
            text += pair;
            ++i;
        } while (i < log.size() && !(log[i] == 0xA0 && i + 1 < log.size() && log[i + 1] == 0xA2));
        text += "\r\n";
        if (line % 500 == 0)
            text += "06/21/2014 13:44:18.468 (0) Development data follows\r\n", ++*other_lines;
    }
    return text;
}

}  // namespace

TEST(CompressedInput, FilePipeAndMembersConvertAsThePlainLog) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 120 --faults 300 --host-traffic");
    const FixedNow now;
    const std::string compressed = gzip_of(log);
    expect_same_conversions(dir, log, compressed);
    expect_same_conversions(dir, log, "", bytes_of(read_file(compressed)));
    // Two members, cut inside a frame, as `cat a.gz b.gz` makes them.
    const std::string members = dir / "members.gz";
    ASSERT_EQ(run("(head -c 100001 " + quoted(log) + " | gzip; tail -c +100002 " + quoted(log) +
                  " | gzip) > " + quoted(members)),
              0);
    expect_same_conversions(dir, log, members);
}

// A long log in members of every size, cut inside frames and between them, read a few
// buffers ahead of the conversion: from a file and through a pipe, every kind's file as
// the plain log's.
TEST(CompressedInput, ALongLogInManyMembersConvertsAsThePlainLog) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 3600 --faults 2000 --host-traffic");
    const FixedNow now;
    const std::string members = dir / "members.gz";
    const std::string in = quoted(log);
    // 1 MB + 3, 7 bytes, 2 MB at the best compression, 1 byte, the rest.
    ASSERT_EQ(run("(head -c 1000003 " + in + " | gzip; tail -c +1000004 " + in +
                  " | head -c 7 | gzip -1; tail -c +1000011 " + in +
                  " | head -c 2000000 | gzip -9; tail -c +3000011 " + in +
                  " | head -c 1 | gzip; tail -c +3000012 " + in + " | gzip) > " + quoted(members)),
              0);
    expect_same_conversions(dir, log, members);
    expect_same_conversions(dir, log, "", bytes_of(read_file(members)));
}

TEST(CompressedInput, DamageEndsTheInputAfterWhatInflated) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 60");
    const std::string whole = read_file(gzip_of(log));
    const std::string full_dump = run_program({"-o", "dump", "-f", log}).out;
    // Damage in a log is converted around, as a damaged frame is: said, and no failure.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
        bool all_converted;
    } cases[] = {
        {"cut.gz", whole.substr(0, whole.size() / 2), "the gzip data is cut short; converted up to the cut",
         false},
        {"check.gz", whole.substr(0, whole.size() - 8) + std::string(8, '\0'),
         "the gzip data is damaged (incorrect data check); converted up to the damage", true},
        {"trailing.gz", whole + "not compressed\n",
         "the bytes after the gzip data are not compressed; passed over", true},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, bytes_of(c.bytes));
        const ProgramRun run = run_program({"-o", "dump", "-f", path});
        EXPECT_EQ(run.err, "skytrawl: " + path + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        // What inflated before the damage is converted: the dump's lines up to there.
        EXPECT_TRUE(run.out.size() > full_dump.size() / 4 &&
                    full_dump.compare(0, run.out.size(), run.out) == 0)
            << c.name;
        if (c.all_converted) { EXPECT_TRUE(run.out == full_dump) << c.name; }
        // Through a pipe, the same bytes and the same line.
        const ProgramRun piped = run_program({"-o", "dump"}, {Stdin::pipe, bytes_of(c.bytes), ""});
        EXPECT_EQ(piped.err, std::string("skytrawl: standard input: ") + c.message + "\n") << c.name;
        EXPECT_EQ(piped.status, 0) << c.name;
        EXPECT_TRUE(piped.out == run.out) << c.name;
    }
    // The magic alone inflates to nothing: an empty log, said to be cut short.
    const std::string magic = dir.write("magic.gz", {0x1F, 0x8B});
    const ProgramRun run = run_program({"-o", "dump", "-f", magic});
    EXPECT_EQ(run.err, "skytrawl: " + magic + ": the gzip data is cut short; converted up to the cut\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(HexTextInput, EachFormOfACaptureConvertsAsTheBinaryLog) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 120 --host-traffic");
    const FixedNow now;
    const Bytes binary = bytes_of(read_file(log));
    const struct {
        const char* name;
        std::string text;
    } forms[] = {
        {"gp2.txt", hex_text_of(binary, true, true)},
        {"frames.txt", hex_text_of(binary, false, true, "\n")},
        {"payloads-timed.txt", hex_text_of(binary, true, false)},
        {"payloads.txt", hex_text_of(binary, false, false)},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        expect_same_conversions(dir, log, dir.write(form.name, bytes_of(form.text)));
    }
    // Through a pipe and compressed, too.
    expect_same_conversions(dir, log, "", bytes_of(forms[0].text));
    expect_same_conversions(dir, log, gzip_of(dir / "gp2.txt"));
}

// Damaged frames stay damaged in a capture: its framed lines go to the frame search as
// they stand. Other lines are passed over, and the report page counts them.
TEST(HexTextInput, DamageAndOtherLinesAreJudgedAsInTheBinaryLog) {
    const TempDir dir;
    const std::string log = simulated_log(dir, "--duration 90 --faults 200");
    const FixedNow now;
    uint32_t other_lines = 0;
    const std::string text = capture_of(bytes_of(read_file(log)), &other_lines);
    const std::string capture = dir.write("capture.gp2", bytes_of(text));
    for (const char* kind : {"dump", "rinex", "rinex-nav"})
        EXPECT_TRUE(converted(dir, kind, capture) == converted(dir, kind, log)) << kind;
    const std::string page = run_program({"-o", "report", "-f", capture}).out;
    EXPECT_NE(page.find("<dt>Text lines skipped</dt><dd id=\"text-lines-skipped\">" +
                        std::to_string(other_lines) + " (of a hex-text capture)</dd>"),
              std::string::npos);
    EXPECT_EQ(run_program({"-o", "report", "-f", log}).out.find("text-lines-skipped"), std::string::npos);
}

// Text that is not a capture stays what it was: nothing is converted and the hint says what it is.
TEST(HexTextInput, OtherTextIsNoCapture) {
    const TempDir dir;
    std::string nmea;
    for (int i = 0; i < 30; ++i)
        nmea += "$GPGGA,134418.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,47.0,M,,*5A\r\n";
    const std::string mostly_text =
        dir.write("notes.txt", bytes_of("# a b\r\n# c d\r\n02 FF D6 F7\r\n# e\r\n"));
    const std::string track = dir.write("track.nmea", bytes_of(nmea));
    EXPECT_EQ(run_program({"-f", track}).err,
              "skytrawl: " + track + ": no SiRF binary frame found (this is NMEA text, not SiRF binary)\n");
    EXPECT_EQ(run_program({"-f", mostly_text}).err,
              "skytrawl: " + mostly_text + ": no SiRF binary frame found\n");
}
