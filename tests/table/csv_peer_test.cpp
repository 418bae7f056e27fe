// The csv kind's table read by pandas, against the rinex3 kind's file of the same log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

bool pandas_available() {
    return run("/usr/bin/python3 -c 'import pandas' 2>/dev/null") == 0;
}

TEST(CsvPeer, PandasReadsTheTableAndItsValuesAreTheRinexKinds) {
    if (!pandas_available()) GTEST_SKIP() << "pandas (python3-pandas) is not installed";
    TempDir dir;
    const std::string script = source_path("tests/table/csv_against_rinex.py");
    for (const std::string options : {"--duration 120", "--duration 60 --measure-offset 0.0003127 -2"}) {
        SCOPED_TRACE(options);
        const bool alternate = options.find("-2") != std::string::npos;
        const std::string log = simulated_log(dir, options);
        const auto convert = [&](const char* kind, const std::string& file) {
            std::vector<std::string> args{"-f", log, "-o", kind, "-F", file};
            if (alternate) args.push_back("-2");
            return run_program(args).status;
        };
        ASSERT_EQ(convert("csv", dir / "log.csv"), 0);
        ASSERT_EQ(convert("rinex3", dir / "log.rnx"), 0);
        EXPECT_EQ(run("/usr/bin/python3 " + quoted(script) + " " + quoted(dir / "log.csv") + " " +
                      quoted(dir / "log.rnx")),
                  0);
    }
}

}  // namespace
