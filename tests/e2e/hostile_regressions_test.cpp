// Every input the fuzzer once found a fault with (fuzz/regressions) through the reader
// and every kind, in both byte orders, whole and read byte by byte. The sanitizer
// builds turn any fault back into a failure.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "binary_run.h"
#include "hostile_pipeline.h"

TEST(FuzzRegressions, EveryFoundInputRunsCleanlyThroughEveryKind) {
    const std::filesystem::path dir = source_path("fuzz/regressions");
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        for (const char* kind : kAllKinds)
            for (bool gsw230 : {false, true}) {
                const PipelineRun whole = run_pipeline(input, kind, gsw230, Feed::whole);
                const PipelineRun split = run_pipeline(input, kind, gsw230, Feed::byte_by_byte);
                EXPECT_EQ(whole.read_errno, 0) << kind;
                EXPECT_TRUE(split.out == whole.out) << kind << ": output depends on the read sizes";
            }
        const PipelineRun base = run_pipeline(input, "rtcm", false, Feed::whole, true);
        EXPECT_EQ(base.read_errno, 0) << "rtcm as a base station";
    }
}
