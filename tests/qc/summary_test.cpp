// The -o qc summary as a whole, and the runs around it: a log with a gap, a log without
// raw measurements, a mask refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

Bytes log_of(const TempDir& dir, const std::string& name, const std::string& options) {
    const std::string text = read_file(simulated_log(dir, options, name));
    return Bytes(text.begin(), text.end());
}

// Two recordings 81 s apart in one stream: the gap is the log's, and a slip of every
// satellite that stayed above the mask across it (not of those that rose or stayed
// below); satellites below the mask are seen but never expected.
TEST(QualitySummary, LogWithAGapAsAWhole) {
    TempDir dir;
    Bytes log = log_of(dir, "a.sirf", "--duration 120 --noise 0 --multipath 1");
    const Bytes later = log_of(dir, "b.sirf", "--tow 345800 --duration 120 --noise 0 --multipath 1");
    log.insert(log.end(), later.begin(), later.end());
    const ProgramRun r = run_program({"-o", "qc"}, {Stdin::pipe, log});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "skytrawl quality figures\n"
              "input                 standard input\n"
              "epochs                240\n"
              "first epoch           2024-02-08 00:00:00.000 GPS\n"
              "last epoch            2024-02-08 00:05:19.000 GPS\n"
              "span                  319.000 s\n"
              "interval              1.000 s\n"
              "gaps                  1 over twice the interval, longest 81.000 s\n"
              "clock resets          0\n"
              "mask                  10.0 degrees\n"
              "expected from         ephemerides and fixes for 8 satellites, MID 4 elevations for 7\n"
              "seen, never expected  G02 G09 G15\n"
              "expected, never seen  none\n"
              "\n"
              "elevation         obs    cn0   mp_rms    mp_obs\n"
              " 0-10             901   32.7    1.201       897\n"
              "10-20             294   34.3    0.705       293\n"
              "20-30               0      -        -         0\n"
              "30-40             478   40.1    0.337       476\n"
              "40-50             239   42.0    0.271       238\n"
              "50-60             478   45.0    0.195       476\n"
              "60-70               0      -        -         0\n"
              "70-80               5   48.0    0.227         5\n"
              "80-90             234   48.0    0.178       233\n"
              "\n"
              "G01 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.322 cn0=40.7 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G02 obs=240 phase=238 expected=0 completeness=- arcs=2 slips=0 slips_per_1000=0.00 "
              "mp_rms=1.140 cn0=33.0 lli=0 jumps=0 gaps=0 from=-\n"
              "G05 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.350 cn0=39.5 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G06 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.179 cn0=48.0 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G07 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.271 cn0=42.0 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G09 obs=240 phase=238 expected=0 completeness=- arcs=2 slips=0 slips_per_1000=0.00 "
              "mp_rms=1.057 cn0=33.0 lli=0 jumps=0 gaps=0 from=-\n"
              "G10 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.187 cn0=45.0 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G11 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.204 cn0=45.0 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G15 obs=240 phase=238 expected=0 completeness=- arcs=2 slips=0 slips_per_1000=0.00 "
              "mp_rms=1.498 cn0=32.0 lli=0 jumps=0 gaps=0 from=-\n"
              "G16 obs=240 phase=238 expected=240 completeness=100.0 arcs=2 slips=1 slips_per_1000=4.20 "
              "mp_rms=0.648 cn0=34.6 lli=0 jumps=0 gaps=1 from=orbit+mid4\n"
              "G32 obs=240 phase=238 expected=55 completeness=100.0 arcs=2 slips=0 slips_per_1000=0.00 "
              "mp_rms=0.982 cn0=33.0 lli=0 jumps=0 gaps=0 from=orbit\n"
              "TOTAL satellites=11 obs=2640 phase=2618 expected=1735 completeness=100.0 arcs=22 slips=7 "
              "slips_per_1000=2.67 mp_rms=0.766 cn0=38.7 lli=0 jumps=0 gaps=7 from=orbit+mid4\n");
}

// A receiver that sets its clock during the log (a week and more away): the span, the
// interval and the arcs start again at the new time; no gap and no slip is made of it.
TEST(QualitySummary, ClockSetDuringTheLogStartsTheSpanAgain) {
    TempDir dir;
    Bytes log = log_of(dir, "early.sirf", "--week 2290 --duration 30");
    const Bytes later = log_of(dir, "later.sirf", "--duration 120");
    log.insert(log.end(), later.begin(), later.end());
    const ProgramRun r = run_program({"-o", "qc"}, {Stdin::pipe, log});
    EXPECT_EQ(r.status, 0);
    for (const char* line :
         {"\nepochs                150\n", "\nclock set in the log  1, the span from the last\n",
          "\nfirst epoch           2024-02-08 00:00:00.000 GPS\n", "\nspan                  119.000 s\n",
          "\ngaps                  0 over twice the interval\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    const std::string total = r.out.substr(r.out.find("\nTOTAL "));
    EXPECT_NE(total.find(" slips=0 "), std::string::npos) << r.out;
}

TEST(QualitySummary, LogWithoutRawMeasurementsWritesAnEmptySummaryAndSaysWhy) {
    TempDir dir;
    const std::string path = simulated_log(dir, "--generation sirf2 --duration 30");
    const ProgramRun r = run_program({"-o", "qc", "-f", path});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "skytrawl: " + path +
                         ": -o qc wrote nothing: needs MID 28 and MID 7, the receiver's raw measurements\n");
    EXPECT_NE(r.out.find("\nepochs                0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nTOTAL satellites=0 obs=0 phase=0 expected=0 completeness=- "), std::string::npos)
        << r.out;
}

TEST(QualitySummary, MaskOutsideTheSkyIsRefused) {
    for (const char* mask : {"90", "-1", "ten", "", "nan"}) {
        const ProgramRun r = run_program({"-o", "qc", "--mask", mask});
        EXPECT_EQ(r.status, 2) << mask;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("skytrawl: --mask ") + mask +
                             ": expected degrees of elevation from 0 below 90\n");
    }
}

}  // namespace
