// The exit status of a run that got as far as reading: an error outranks a stop by a
// signal, which outranks success; a consumer gone is a quiet stop by SIGPIPE.
#include "driver/run_end.h"

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

#include "driver/context_lifetime.h"
#include "driver/live_input.h"
#include "driver/run_context.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

TEST(RunEnd, AnErrorOutranksAStopWhichOutranksSuccess) {
    const struct {
        RunEnd end;
        int status;
        bool says_something;
    } cases[] = {
        {{0, 0, 0, 0}, 0, false},
        {{0, 0, 0, SIGINT}, 130, false},
        {{0, 0, 0, SIGTERM}, 143, false},
        {{0, 0, 0, SIGHUP}, 129, false},
        {{0, EPIPE, 0, 0}, 141, false},
        {{0, 0, EPIPE, 0}, 141, false},
        {{0, EPIPE, 0, SIGINT}, 130, false},
        {{EIO, 0, 0, SIGINT}, 1, true},
        {{kDeviceHungUp, 0, 0, 0}, 1, true},
        {{0, ENOSPC, 0, SIGTERM}, 1, true},
        {{0, EPIPE, ENOSPC, 0}, 1, true},
        {{0, 0, EBADF, SIGHUP}, 1, true},
    };
    RunContext* context = run_context_create();
    char raw[] = "raw.sirf";
    context->options.raw_path = raw;
    for (const auto& c : cases) {
        CapturedStderr errors;
        EXPECT_EQ(report_run_end(context, c.end), c.status) << c.end.read_error << " " << c.end.write_error;
        EXPECT_EQ(!errors.text().empty(), c.says_something) << c.status;
    }
    context->options.raw_path = nullptr;
    run_context_release(context);
}

}  // namespace
