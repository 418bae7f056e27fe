// Damaged and hostile logs through the reader and every output kind: nothing may crash,
// stall, grow without bound or lose the frames that can still be converted.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "codec/catalogue.h"
#include "codec/decode.h"
#include "driver/consumers.h"
#include "driver/context_lifetime.h"
#include "driver/frame_delivery.h"
#include "dump/dump.h"
#include "support/binary.h"
#include "support/capture.h"
#include "support/pipeline_run.h"
#include "support/program_run.h"

using namespace skytrawl;

namespace {

Bytes repeated(const Bytes& piece, size_t times) {
    Bytes all;
    for (size_t i = 0; i < times; ++i) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

void append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// A frame whose length field is 0xFFFF, with what would be its payload and end.
Bytes over_long_frame() {
    return Bytes{0xA0, 0xA2, 0xFF, 0xFF, 0x02, 0x00, 0x01, 0x00, 0x00, 0xB0, 0xB3};
}

}  // namespace

TEST(HostileInputs, EmptyStartPairsAndOverLongLengthsGiveNothing) {
    const Bytes inputs[] = {
        {},
        repeated({0xA0, 0xA2}, 32768),      // every candidate's length is 0xA0A2
        repeated(over_long_frame(), 4000),  // every length field 0xFFFF
        repeated({0xA0, 0xA2, 0xFF, 0xFF}, 8000),
    };
    for (const Bytes& input : inputs)
        for (const char* kind : kAllKinds)
            for (bool gsw230 : {false, true}) {
                PipelineRun run = run_pipeline(input, kind, gsw230);
                EXPECT_EQ(run.out, "") << kind << " on " << input.size() << " bytes";
                EXPECT_EQ(run.read_errno, 0);
            }
    // The program itself on an empty file.
    TempDir dir;
    const std::string empty = dir.write("empty.sirf", {});
    for (const char* kind : kAllKinds) {
        ProgramRun run = run_program({"-o", kind, "-f", empty});
        EXPECT_EQ(run.status, 0) << kind;
        EXPECT_EQ(run.out, "") << kind;
        EXPECT_EQ(run.err, "") << kind;
    }
}

TEST(HostileInputs, FramesAmongOverLongLengthsAreStillFound) {
    // Each rejected candidate is passed over by one byte: a frame right after one, and
    // a frame inside the span an over-long length claims, are both delivered.
    Bytes input = repeated(over_long_frame(), 50);
    append(input, sirf_frame(PayloadBuilder(190).raw({0x01})));
    append(input, {0xA0, 0xA2, 0xFF, 0xFF});
    append(input, sirf_frame(PayloadBuilder(190).raw({0x02})));
    append(input, repeated(over_long_frame(), 50));
    for (bool gsw230 : {false, true})
        EXPECT_EQ(run_pipeline(input, "dump", gsw230).out, "190,01\r\n190,02\r\n");
}

// The program on `chunks` times 64 KiB of zeros written into a pipe.
ProgramRun zeros_through_a_pipe(const char* kind, size_t chunks) {
    return run_program({"-o", kind}, {.kind = Stdin::pipe, .bytes = Bytes(65536, 0), .repeat = chunks},
                       {Stdout::pipe});
}

TEST(HostileInputs, TenMegabytesOfZerosThroughAPipeInConstantMemory) {
    for (const char* kind : kAllKinds) {
        const ProgramRun small = zeros_through_a_pipe(kind, 1);
        const ProgramRun large = zeros_through_a_pipe(kind, 160);
        EXPECT_EQ(large.status, 3) << kind << ": no frame found";
        EXPECT_EQ(large.out, "") << kind;
        // The same memory for 10 MB as for 64 KB: nothing is kept per byte read.
        EXPECT_LT(large.max_rss_kb - small.max_rss_kb, 1024)
            << kind << ": " << small.max_rss_kb << " KB for 64 KB, " << large.max_rss_kb << " KB for 10 MB";
    }
}

namespace {

// Every MID, and for MIDs with sub-IDs every catalogued SID and one that has none.
std::vector<std::pair<uint8_t, int>> every_message_id() {
    std::vector<std::pair<uint8_t, int>> ids;
    for (int mid = 0; mid < 256; ++mid) {
        if (!mid_carries_sid(mid)) {
            ids.push_back({static_cast<uint8_t>(mid), -1});
            continue;
        }
        std::set<int> sids{255};
        for (const CatalogueEntry* entry : catalogue_all())
            if (key_mid(entry->key) == static_cast<uint32_t>(mid))
                sids.insert(static_cast<int>(key_sid(entry->key)));
        for (int sid : sids) ids.push_back({static_cast<uint8_t>(mid), sid});
    }
    return ids;
}

// Payload bytes that make counts large and fields varied.
uint8_t pattern_byte(size_t at, size_t length) {
    return at % 3 == 0 ? 0xFF : static_cast<uint8_t>(at * 37 + length);
}

// A dump line is whole with its CR LF or absent; NMEA text is whole sentences.
void expect_whole_lines(const std::string& kind, const std::string& text, const std::string& what) {
    if (text.empty()) return;
    ASSERT_GE(text.size(), 4u) << what;
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << what;
    if (kind == "dump") {
        ASSERT_LE(text.size(), 1023u) << what;
        ASSERT_EQ(text.find("\r\n"), text.size() - 2) << what;
    } else {
        ASSERT_EQ(text[0], '$') << what;
    }
}

}  // namespace

// Payloads of every length from 0 to 1022 for every message ID, handed to each kind
// as the reader would (the lengths 1017 to 1022, which no frame in the read
// buffer can carry, included). Each payload ends where its allocation ends, so a read
// past it is caught by the address sanitizer.
TEST(HostileInputs, EveryLengthOfEveryMessageThroughEveryKind) {
    const std::vector<std::pair<uint8_t, int>> ids = every_message_id();
    std::vector<std::vector<uint8_t>> payloads(1023);
    for (size_t length = 0; length < payloads.size(); ++length) {
        payloads[length].resize(length);
        for (size_t i = 0; i < length; ++i) payloads[length][i] = pattern_byte(i, length);
    }
    setenv("SKYTRAWL_NOW", "1362492420", 1);
    CapturedStderr diagnostics;  // the observation kinds report the channels they skip
    for (const char* kind : kAllKinds) {
        for (bool gsw230 : {false, true}) {
            // The -2 byte order changes only what dump, rinex and rtcm decode.
            if (gsw230 && (kind == std::string("nmea") || kind == std::string("rinex-nav") ||
                           kind == std::string("rinex3-nav"))) {
                continue;
            }
            char* text = nullptr;
            size_t text_size = 0;
            FILE* memory = open_memstream(&text, &text_size);
            FILE* file = std::tmpfile();
            ASSERT_TRUE(memory && file);
            const bool lines = kind == std::string("dump") || kind == std::string("nmea");
            RunContext* context = run_context_create();
            context->options.kind = find_output_kind(kind);
            context->options.setup.decode_options = gsw230 ? kAlternateDoubleOrder : 0;
            context->outputs.main = lines ? memory : file;
            ASSERT_TRUE(start_consumers(context));
            for (const auto& [mid, sid] : ids) {
                for (size_t length = 0; length < payloads.size(); ++length) {
                    std::vector<uint8_t>& payload = payloads[length];
                    if (length > 0) payload[0] = mid;
                    if (length > 1 && sid >= 0) payload[1] = static_cast<uint8_t>(sid);
                    const Packet packet{payload.data(), static_cast<uint32_t>(length), 0, 0};
                    const size_t before = lines ? (std::fflush(memory), text_size) : 0;
                    EXPECT_TRUE(deliver_packet(context, packet)) << kind;
                    if (lines) {
                        std::fflush(memory);
                        expect_whole_lines(kind, std::string(text + before, text_size - before),
                                           std::string(kind) + " MID " + std::to_string(mid) + " SID " +
                                               std::to_string(sid) + " length " + std::to_string(length));
                        if (HasFatalFailure()) break;
                    }
                    if (length > 0) payload[0] = pattern_byte(0, length);
                    if (length > 1) payload[1] = pattern_byte(1, length);
                }
                if (HasFatalFailure()) break;
            }
            finish_consumers(context);
            release_consumers(context);
            context->outputs.main = nullptr;
            run_context_release(context);
            std::fclose(memory);
            std::free(text);
            std::fclose(file);
            if (HasFatalFailure()) break;
        }
    }
    unsetenv("SKYTRAWL_NOW");
}

namespace {

Bytes shipped_sample_prefix(size_t bytes) {
    std::ifstream in(source_path("samples/sample.sirf"), std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() > bytes) all.resize(bytes);
    return all;
}

}  // namespace

// A log read one byte per read splits every frame at every byte position at once:
// each kind's output must be the same as from whole reads.
TEST(HostileInputs, EveryFrameSplitAtEveryBytePositionGivesTheSameOutput) {
    Bytes input = shipped_sample_prefix(48 * 1024);
    ASSERT_GT(input.size(), 40000u) << "samples/sample.sirf is missing or short";
    // Start sequences split between reads, as garbage and inside a frame's span.
    append(input, {0xA0});
    append(input, sirf_frame(PayloadBuilder(190).raw({0xA0, 0xA2, 0xA0})));
    for (const char* kind : kAllKinds) {
        const std::string whole = run_pipeline(input, kind, false, Feed::whole).out;
        EXPECT_FALSE(whole.empty()) << kind << " writes nothing for the sample's first 48 KB";
        const std::string split = run_pipeline(input, kind, false, Feed::byte_by_byte).out;
        EXPECT_TRUE(split == whole) << kind << ": " << split.size() << " bytes from single-byte reads, "
                                    << whole.size() << " from whole reads";
    }
    const std::string base = run_pipeline(input, "rtcm", false, Feed::whole, true).out;
    EXPECT_GT(base.size(), run_pipeline(input, "rtcm", false, Feed::whole).out.size() / 2);
    EXPECT_TRUE(run_pipeline(input, "rtcm", false, Feed::byte_by_byte, true).out == base)
        << "rtcm as a base station";
}
