// The report over input no receiver would send, through the real reader and driver (and
// the sanitizers of the test command): every message with random payloads of every
// length, random bytes, frames cut at every byte. The page is always whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "support/frame_builder.h"
#include "support/pipeline_run.h"

namespace {

void expect_whole_page(const std::string& page) {
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>\n"), std::string::npos);
    // Valid UTF-8 needs no byte above 127 here: the page escapes every one it copies.
    for (char ch : page) ASSERT_LT(static_cast<unsigned char>(ch), 0x80u);
}

TEST(HostilePage, EveryMessageWithRandomPayloads) {
    std::mt19937 random(19);
    Bytes input;
    for (uint32_t mid = 0; mid < 256; ++mid) {
        for (uint32_t length : {1u, 2u, 5u, 17u, 41u, 91u, 188u, 300u, 1022u}) {
            Bytes payload(length);
            for (uint8_t& byte : payload) byte = static_cast<uint8_t>(random());
            payload[0] = static_cast<uint8_t>(mid);
            const Bytes frame = sirf_frame(payload);
            input.insert(input.end(), frame.begin(), frame.end());
        }
    }
    for (bool gsw230 : {false, true}) expect_whole_page(run_pipeline(input, "report", gsw230).out);
}

TEST(HostilePage, RandomBytesAndCutFrames) {
    std::mt19937 random(7);
    Bytes noise(1 << 16);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    expect_whole_page(run_pipeline(noise, "report", false).out);

    Bytes cut;
    Bytes payload(60, 0x55);
    payload[0] = 41;
    const Bytes frame = sirf_frame(payload);
    for (size_t keep = 0; keep < frame.size(); ++keep)
        cut.insert(cut.end(), frame.begin(), frame.begin() + keep);
    const PipelineRun whole = run_pipeline(cut, "report", false);
    expect_whole_page(whole.out);
    EXPECT_EQ(run_pipeline(cut, "report", false, Feed::byte_by_byte).out, whole.out);
}

}  // namespace
