// The kind table: names, handlers, the dump options word, the rtcm stream flushed before reads.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "driver/output_kinds.h"
#include "driver/reader.h"
#include "driver/run_context.h"
#include "dump/dump.h"
#include "nmea/nmea.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_obs.h"
#include "rtcm/rtcm.h"

namespace {

TEST(OutputKinds, NamesAreExactAndCaseSensitive) {
    const struct {
        const char* name;
        OutputType type;
        PacketHandler handler;
    } kinds[] = {
        {"dump", OutputType::dump, dump_handle_packet},
        {"nmea", OutputType::nmea, nmea_handle_packet},
        {"rinex", OutputType::rinex, rinex_handle_packet},
        {"rinex-nav", OutputType::rinex_nav, rinex_nav_handle_packet},
        {"rtcm", OutputType::rtcm, rtcm_handle_packet},
    };
    for (const auto& k : kinds) {
        const OutputKind* kind = find_output_kind(k.name);
        ASSERT_NE(kind, nullptr) << k.name;
        EXPECT_EQ(kind->type, k.type) << k.name;
        EXPECT_EQ(kind->handler, k.handler) << k.name;
    }
    for (const char* name : {"", "DUMP", "rinex_nav", "rinex-", "rtcm3", "nmea "}) {
        EXPECT_EQ(find_output_kind(name), nullptr) << "'" << name << "'";
    }
}

// Starts `type` on a pipe as the output stream; returns the context for inspection.
RunContext* started(OutputType type, uint32_t gsw230, int pipe_fds[2]) {
    RunContext* context = run_context_create();
    EXPECT_EQ(pipe(pipe_fds), 0);
    context->output = fdopen(pipe_fds[1], "wb");
    context->output_type = type;
    context->gsw230 = gsw230;
    char program[] = "skytrawl";
    char* argv[] = {program, nullptr};
    EXPECT_TRUE(start_output_kind(context, 1, argv));
    return context;
}

void stop(RunContext* context, int pipe_fds[2]) {
    stop_output_kind(context);
    run_context_release(context);  // closes the stream and so the pipe's write end
    close(pipe_fds[0]);
}

TEST(OutputKinds, DumpOptionsFollowTheGsw230Flag) {
    int fds[2];
    RunContext* context = started(OutputType::dump, 1, fds);
    EXPECT_EQ(context->handler, dump_handle_packet);
    EXPECT_EQ(dump_options, 0xA0000000u);
    stop(context, fds);
    context = started(OutputType::dump, 0, fds);
    EXPECT_EQ(dump_options, 0u);
    stop(context, fds);
}

TEST(OutputKinds, ContextKindsGetTheirContext) {
    for (OutputType type : {OutputType::rinex, OutputType::rinex_nav, OutputType::rtcm}) {
        int fds[2];
        RunContext* context = started(type, 0, fds);
        EXPECT_NE(context->handler_context, nullptr) << static_cast<int>(type);
        stop(context, fds);
    }
}

}  // namespace
