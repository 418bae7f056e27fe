// --report FILE beside any kind: the kind's output is what it is alone, and the page is
// the one -o report writes from the same log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

class SideReport : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        log_ = simulated_log(dir_, "--duration 120 --faults 30");
        // A fixed clock: the RINEX headers' creation dates agree between runs.
        setenv("SKYTRAWL_NOW", "1362492420", 1);
    }

    // The exit status of a run with `options`, its standard output in `out` and errors in `err`.
    int skytrawl(std::vector<std::string> options, std::string* out, std::string* err) {
        options.insert(options.begin(), {"-f", log_});
        const ProgramRun run = run_program(options);
        *out = run.out;
        *err = run.err;
        return run.status;
    }

    TempDir dir_;
    std::string log_;
};

TEST_P(SideReport, KindOutputUnchangedAndPageAsAlone) {
    const std::string kind = GetParam();
    std::string alone, alone_err, page, page_err, beside, beside_err;
    const int alone_status = skytrawl({"-o", kind}, &alone, &alone_err);
    ASSERT_EQ(skytrawl({"-o", "report"}, &page, &page_err), 0);
    const std::string side = dir_ / "page.html";
    EXPECT_EQ(skytrawl({"-o", kind, "--report", side}, &beside, &beside_err), alone_status);
    EXPECT_EQ(beside, alone);
    EXPECT_EQ(beside_err, alone_err);
    EXPECT_EQ(read_file(side), page);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SideReport,
                         ::testing::Values("dump", "nmea", "rinex", "rinex3", "rinex-nav", "rinex3-nav",
                                           "rtcm", "report"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST_F(SideReport, PageThatCannotBeOpenedFailsTheRunNamingIt) {
    std::string out, err;
    const std::string missing = dir_ / "no-such-dir/page.html";
    EXPECT_EQ(skytrawl({"-o", "nmea", "--report", missing}, &out, &err), 1);
    EXPECT_NE(err.find(missing), std::string::npos) << err;
}

}  // namespace
