// Every input the fuzzer once found a fault with (fuzz/regressions) through the reader
// and every kind, in both byte orders, whole and read byte by byte. The sanitizer
// builds turn any fault back into a failure.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/binary.h"
#include "support/pipeline_run.h"
#include "support/program_run.h"
#include "support/run_variants.h"

namespace {

std::vector<std::filesystem::path> found_inputs() {
    const std::filesystem::path dir = source_path("fuzz/regressions");
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            paths.push_back(entry.path());
    }
    return paths;
}

}  // namespace

TEST(FuzzRegressions, EveryFoundInputRunsCleanlyThroughEveryKind) {
    ASSERT_TRUE(std::filesystem::is_directory(source_path("fuzz/regressions")));
    for (const std::filesystem::path& path : found_inputs()) {
        std::ifstream in(path, std::ios::binary);
        const Bytes input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(path.filename().string());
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

// The same inputs through the program as the fuzzer runs them: every kind with its
// settings, in both byte orders. A sanitizer report ends the run with a failure status.
TEST(FuzzRegressions, EveryFoundInputRunsCleanlyThroughEveryCommandLineOfTheFuzzer) {
    TempDir scratch;
    for (const std::filesystem::path& path : found_inputs()) {
        SCOPED_TRACE(path.filename().string());
        for (const std::vector<std::string>& variant : kRunVariants)
            for (bool gsw230 : {false, true}) {
                std::vector<std::string> args = {"-f", path.string(), "-F", scratch / "out"};
                if (gsw230) args.push_back("-2");
                for (const std::string& arg : with_side_files(variant, scratch / "nav", scratch / "page"))
                    args.push_back(arg);
                const ProgramRun run = run_program(args);
                EXPECT_TRUE(run.status == 0 || run.status == 3)
                    << variant[1] << (gsw230 ? " -2" : "") << ": status " << run.status << "\n"
                    << run.err;
            }
    }
}

// Every command line of the fuzzer is one the program takes: on a simulated log each
// writes its output.
TEST(FuzzRegressions, EveryCommandLineOfTheFuzzerConvertsASimulatedLog) {
    TempDir scratch;
    const std::string log = simulated_log(scratch, "--duration 60");
    for (const std::vector<std::string>& variant : kRunVariants) {
        std::vector<std::string> args = {"-f", log, "-F", scratch / "out"};
        for (const std::string& arg : with_side_files(variant, scratch / "nav", scratch / "page"))
            args.push_back(arg);
        const ProgramRun run = run_program(args);
        std::string joined;
        for (const std::string& arg : variant) joined += " " + arg;
        EXPECT_EQ(run.status, 0) << joined << "\n" << run.err;
    }
}
