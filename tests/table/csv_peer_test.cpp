// The csv kind's table read by pandas, against the rinex3 kind's file of the same log.
#include <gtest/gtest.h>

#include <string>

#include "support/external_tools.h"

namespace {

std::string binary() {
    const char* path = std::getenv("SKYTRAWL_BIN");
    return path != nullptr ? path : "";
}

bool pandas_available() {
    return run("/usr/bin/python3 -c 'import pandas' 2>/dev/null") == 0;
}

TEST(CsvPeer, PandasReadsTheTableAndItsValuesAreTheRinexKinds) {
    ASSERT_FALSE(binary().empty()) << "SKYTRAWL_BIN is not set";
    if (!pandas_available()) GTEST_SKIP() << "pandas (python3-pandas) is not installed";
    TempDir dir;
    const std::string script =
        std::string(std::getenv("SKYTRAWL_SOURCE")) + "/tests/table/csv_against_rinex.py";
    for (const std::string options : {"--duration 120", "--duration 60 --measure-offset 0.0003127 -2"}) {
        SCOPED_TRACE(options);
        const bool alternate = options.find("-2") != std::string::npos;
        ASSERT_EQ(run(quoted(simulator_path(binary())) + " " + options + " -o " + quoted(dir / "log.sirf")),
                  0);
        const std::string flag = alternate ? " -2" : "";
        ASSERT_EQ(run(quoted(binary()) + flag + " -f " + quoted(dir / "log.sirf") + " -o csv -F " +
                      quoted(dir / "log.csv")),
                  0);
        ASSERT_EQ(run(quoted(binary()) + flag + " -f " + quoted(dir / "log.sirf") + " -o rinex3 -F " +
                      quoted(dir / "log.rnx")),
                  0);
        EXPECT_EQ(run("/usr/bin/python3 " + quoted(script) + " " + quoted(dir / "log.csv") + " " +
                      quoted(dir / "log.rnx")),
                  0);
    }
}

}  // namespace
