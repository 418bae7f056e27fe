// The nmea kind through the built program: the -2 option, and a real NMEA parser's reading.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nmea_fixtures.h"
#include "support/binary.h"
#include "support/program_run.h"

using namespace skytrawl;

namespace {

// A file under the temporary directory, removed when the test ends.
class TempFile {
  public:
    // Falls back to /tmp when TMPDIR is unset or empty. mkstemp replaces the X characters inside
    // path_ itself, so path_ then holds the real name. Failures throw because gtest's ASSERT
    // macros cannot be used in a constructor.
    explicit TempFile(const std::string& contents) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/skytrawl-nmea-XXXXXX";
        int fd = mkstemp(path_.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
            throw std::runtime_error("write failed");
        close(fd);
    }
    // The file goes with the object, so a TempFile has to be a named local that outlives every
    // run() that is given its path.
    ~TempFile() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// status is the exit code, or -1 when the command could not be started or did not exit normally.
struct RunResult {
    int status;
    std::string output;
};

// A peer's command line through the shell; its status and standard output.
RunResult run_peer(const std::string& command) {
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.output.append(buf, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<Geodetic> fixes() {
    std::vector<Geodetic> out;
    // Degrees times 10^7, with both signs of each coordinate and zeros. 109999999 and -1799999999
    // lie one unit short of a whole degree, which leaves 59.999994 minutes, where careless
    // rounding would print 60.
    const int32_t positions[][2] = {{481173000, 115166667},
                                    {-338688000, 1512093000},
                                    {0, -1799999999},
                                    {109999999, -1131000000},
                                    {-5000000, 0}};
    uint16_t second = 0;
    for (const auto& p : positions) {
        Geodetic g;
        g.latitude = p[0];
        g.longitude = p[1];
        g.utc_second = second;
        // The field counts milliseconds, so the fixes fall at 0, 1.25, 2.5, 3.75 and 5 s, each in
        // a whole second of its own.
        second = static_cast<uint16_t>(second + 1250);
        out.push_back(g);
    }
    // The low three bits are 7, so this still counts as a fix under the mask used for the expected
    // values, with a higher bit set as well.
    out.back().nav_type = 0x87;
    return out;
}

// Every sentence kind, with messages around them that yield none.
Bytes sample_log(const std::vector<Geodetic>& geodetic) {
    std::vector<Bytes> payloads;
    payloads.push_back(PayloadBuilder(166).u8(0).u8(41).u8(1).zeros(4));
    PayloadBuilder ephemeris(232, 1);
    // With the two id bytes the message has 2 + 2 + 4 + 488 + 8 = 504 bytes.
    ephemeris.u16(7).u32(1).repeat_u8(0xFF, 61 * 8).raw({1, 2, 3, 4, 5, 6, 7, 0xF0});
    payloads.push_back(ephemeris);
    for (const Geodetic& g : geodetic) {
        // Five satellites are one more than a GSV sentence holds, so each of these messages gives
        // two sentences.
        payloads.push_back(
            mid4_payload(12, {tracked(3, 60, 90, 45), tracked(7, 120, 20, 38), tracked(19, 200, 170, 40),
                              tracked(22, 10, 2, 30), tracked(138, 255, 180, 51)}));
        PayloadBuilder measurement(28);  // doubles whose byte order -2 changes
        measurement.u8(1).u32(1000).u8(3).f64(1234.5).f64(2.1e7).f32(1.5f).f64(-7.25).u16(1000).u8(0xBF);
        measurement.repeat_u8(40, 10).u16(0).u16(0).i16(0).u8(0).u8(0);
        payloads.push_back(measurement);
        payloads.push_back(mid41_payload(g));
        payloads.push_back(PayloadBuilder(7).u16(2450).u32(100).u8(5).u32(1).u32(2).u32(3));
    }
    const Bytes frames = sirf_frames(payloads);
    return frames;
}

// The Debian package installs pynmea2 for the system's interpreter, which another python3
// earlier on the PATH may not see.

const char* kParserScript = R"PY(
import datetime, sys
import pynmea2

# With a second argument: the MID 41 latitude, longitude, seconds and fix flag of each epoch.
expected = [tuple(float(v) for v in line.split()) for line in open(sys.argv[2])] if len(sys.argv) > 2 else []
counts = {}
fixes = iter(expected)
current = None
for number, line in enumerate(open(sys.argv[1], newline=''), 1):
    if not line.endswith('\r\n'):
        sys.exit('line %d does not end with CR LF' % number)
    msg = pynmea2.parse(line[:-2], check=True)
    kind = msg.sentence_type if hasattr(msg, 'sentence_type') else type(msg).__name__
    if isinstance(msg, pynmea2.types.proprietary.srf.SRF):
        kind = 'P' + msg.sentence_type
        fields = {'PSRF112': 4, 'PSRF108': 9, 'PSRF107': 54}[kind]
        if len(msg.data) != fields:
            sys.exit('line %d: %d fields, expected %d' % (number, len(msg.data), fields))
    counts[kind] = counts.get(kind, 0) + 1
    if kind == 'GGA' and expected:
        current = next(fixes)
    lat, lon, seconds, has_fix = current if current else (0, 0, 0, 0)
    tolerance = 2e-6 if kind == 'GLL' else 1e-7
    def check(ok, what):
        if not ok:
            sys.exit('line %d (%s): %s' % (number, line.strip(), what))
    if kind in ('GGA', 'RMC', 'GLL') and current:
        check(msg.timestamp == datetime.time(14, 5, int(seconds), int(round(seconds % 1 * 1e6))),
              'time %s' % msg.timestamp)
        if kind == 'GLL' or has_fix:
            check(abs(msg.latitude - lat) <= tolerance, 'latitude %r, expected %r' % (msg.latitude, lat))
            check(abs(msg.longitude - lon) <= tolerance, 'longitude %r, expected %r' % (msg.longitude, lon))
    if kind == 'RMC' and current:
        check(msg.datestamp == datetime.date(2026, 12, 22), 'date %s' % msg.datestamp)
print(' '.join('%s=%d' % kv for kv in sorted(counts.items())))
)PY";

// Runs pynmea2 on the output; skips, saying so, when it is not installed.
class NmeaParser : public ::testing::Test {
  protected:
    void SetUp() override {
        python = python_with_pynmea2();
        if (python.empty())
            GTEST_SKIP() << "python3 with pynmea2 (Debian package python3-nmea2) is not installed: "
                            "the NMEA interoperability check did NOT run";
    }
    std::string python;
};

}  // namespace

TEST(NmeaBinary, AlternateDoubleOrderChangesNothing) {
    const Bytes log = sample_log(fixes());
    TempFile input(std::string(log.begin(), log.end()));
    const ProgramRun plain = run_program({"-f", input.path()});
    const ProgramRun alternate = run_program({"-2", "-f", input.path()});
    const ProgramRun explicit_kind = run_program({"-o", "nmea", "-2"}, {Stdin::file, {}, input.path()});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '$'), 4 + 5 * (2 + 5));
    EXPECT_EQ(alternate.status, 0);
    EXPECT_EQ(alternate.out, plain.out);
    EXPECT_EQ(explicit_kind.out, plain.out);
}

TEST_F(NmeaParser, ReadsEverySentence) {
    const std::vector<Geodetic> geodetic = fixes();
    const Bytes log = sample_log(geodetic);
    TempFile input(std::string(log.begin(), log.end()));
    const ProgramRun nmea = run_program({"-f", input.path()});
    ASSERT_EQ(nmea.status, 0);
    TempFile output(nmea.out);
    std::ostringstream expected;
    for (const Geodetic& g : geodetic) {
        char line[128];
        std::snprintf(line, sizeof line, "%.9f %.9f %.3f %d\n", g.latitude * 1e-7, g.longitude * 1e-7,
                      g.utc_second * 0.001, (g.nav_type & 7) != 0);
        expected << line;
    }
    TempFile fixes_file(expected.str());
    TempFile script(kParserScript);
    const RunResult parsed =
        run_peer(python + " " + script.path() + " " + output.path() + " " + fixes_file.path() + " 2>&1");
    EXPECT_EQ(parsed.status, 0) << parsed.output;
    EXPECT_EQ(parsed.output, "GGA=5 GLL=5 GSA=5 GSV=10 PSRF107=2 PSRF108=1 PSRF112=1 RMC=5 VTG=5\n");
}

TEST_F(NmeaParser, ReadsTheShippedSample) {
    const ProgramRun nmea = run_program({"-f", source_path("samples/sample.sirf")});
    ASSERT_EQ(nmea.status, 0);
    ASSERT_FALSE(nmea.out.empty());
    TempFile output(nmea.out);
    TempFile script(kParserScript);
    const RunResult parsed = run_peer(python + " " + script.path() + " " + output.path() + " 2>&1");
    EXPECT_EQ(parsed.status, 0) << parsed.output;
}
