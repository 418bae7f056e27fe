// --report FILE beside any kind: the kind's output is what it is alone, and the page is
// the one -o report writes from the same log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "support/external_tools.h"

namespace {

class SideReport : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("SKYTRAWL_BIN");
        ASSERT_NE(bin, nullptr) << "SKYTRAWL_BIN must name the built program";
        binary_ = bin;
        const std::string simulator = simulator_path(binary_);
        ASSERT_EQ(access(simulator.c_str(), X_OK), 0) << "no simulator at " << simulator;
        ASSERT_FALSE(dir_.path.empty());
        log_ = dir_ / "receiver.sirf";
        ASSERT_EQ(run(::quoted(simulator) + " --duration 120 --faults 30 -o " + ::quoted(log_)), 0);
        // A fixed clock: the RINEX headers' creation dates agree between runs.
        setenv("SKYTRAWL_NOW", "1362492420", 1);
    }

    // The exit status of a run with `options`, its standard output in `out` and errors in `err`.
    int skytrawl(const std::string& options, std::string* out, std::string* err) {
        const std::string out_path = dir_ / "stdout", err_path = dir_ / "stderr";
        const int status = run(::quoted(binary_) + " -f " + ::quoted(log_) + " " + options + " >" +
                               ::quoted(out_path) + " 2>" + ::quoted(err_path));
        *out = read_file(out_path);
        *err = read_file(err_path);
        return status;
    }

    TempDir dir_;
    std::string binary_, log_;
};

TEST_P(SideReport, KindOutputUnchangedAndPageAsAlone) {
    const std::string kind = GetParam();
    std::string alone, alone_err, page, page_err, beside, beside_err;
    const int alone_status = skytrawl("-o " + kind, &alone, &alone_err);
    ASSERT_EQ(skytrawl("-o report", &page, &page_err), 0);
    const std::string side = dir_ / "page.html";
    EXPECT_EQ(skytrawl("-o " + kind + " --report " + ::quoted(side), &beside, &beside_err), alone_status);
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
    EXPECT_EQ(skytrawl("-o nmea --report " + ::quoted(missing), &out, &err), 1);
    EXPECT_NE(err.find(missing), std::string::npos) << err;
}

}  // namespace
