#include "driver/live_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/consumers.h"
#include "driver/diagnostics.h"
#include "driver/raw_copy.h"
#include "platform/file_access.h"
#include "platform/stop_signals.h"
#include "platform/terminal_device.h"

namespace skytrawl {

namespace {

// Between waits the pending stop signals are asked for once per this many reads or
// bytes read, whichever comes first: an input that never makes the program wait (a
// regular file, /dev/zero, a pipe fed faster than it is read) is stopped within a
// MiB of conversion, and a system call per read (a tenth of a file's run) is spared.
constexpr uint32_t kReadsPerSignalCheck = 64;
constexpr uint64_t kBytesPerSignalCheck = 1u << 20;

// True when a stop signal has come: one received, or one pending at an interval's end.
bool stop_due(RunContext* context) {
    if (stop_signal() != 0) return true;
    if (context->input.unchecked_reads < kReadsPerSignalCheck &&
        context->input.unchecked_bytes < kBytesPerSignalCheck)
        return false;
    context->input.unchecked_reads = 0;
    context->input.unchecked_bytes = 0;
    return stop_signal_pending() != 0;
}

// What was converted so far goes out before the program may wait for more input.
bool hand_on_outputs(RunContext* context) {
    return hand_on_outputs_of_consumers(context) && flush_raw_copy(context);
}

}  // namespace

bool line_speed_applies(const RunContext* context) {
    if (context->options.line_speed == 0 || context->input.terminal.fd >= 0) return true;
    if (context->options.input_path == nullptr) {
        std::fprintf(stderr,
                     "skytrawl: -b %u: sets the speed of a terminal device named with -f; standard "
                     "input is left as it is\n",
                     context->options.line_speed);
    } else {
        std::fprintf(stderr, "skytrawl: -b %u: %s is not a terminal device\n", context->options.line_speed,
                     context->options.input_path);
    }
    return false;
}

bool receiver_setup_applies(const RunContext* context) {
    if (context->options.receiver_setup == ReceiverSetup::None || context->input.terminal.fd >= 0)
        return true;
    std::fprintf(stderr, "skytrawl: %s: %s is not a terminal device\n",
                 receiver_setup_option(context->options.receiver_setup), input_name(context));
    return false;
}

bool start_live_input(RunContext* context) {
    InputWaits waits;
    if (!input_waits(context->input.fd, &waits)) {
        report_error(input_name(context), errno);
        return false;
    }
    switch (waits) {
    case InputWaits::Never: context->input.kind = InputKind::RegularFile; break;
    case InputWaits::MayWait: context->input.kind = InputKind::MayWait; break;
    case InputWaits::NonBlocking: context->input.kind = InputKind::NonBlocking; break;
    }
    if (!hold_stop_signals()) {
        report_system_error(errno);
        return false;
    }
    // With receiver setup, -b is the speed setup leaves the receiver at; setup finds the
    // one it has.
    const uint32_t speed =
        context->options.receiver_setup != ReceiverSetup::None ? 0 : context->options.line_speed;
    if (context->input.terminal.fd >= 0 && !terminal_enter_raw(&context->input.terminal, speed)) {
        if (errno == EINVAL && context->options.line_speed != 0) {
            std::fprintf(stderr, "skytrawl: %s: the device does not take a line speed of %u baud\n",
                         input_name(context), context->options.line_speed);
        } else {
            report_error(input_name(context), errno);
        }
        return false;
    }
    return true;
}

void end_live_input(RunContext* context) {
    terminal_restore(&context->input.terminal);
}

bool input_stop_due(RunContext* context, uint64_t bytes) {
    ++context->input.unchecked_reads;
    context->input.unchecked_bytes += bytes;
    return stop_due(context);
}

int32_t hand_on_and_wait(RunContext* context) {
    const int32_t fd = context->input.fd;
    if (context->input.kind != InputKind::MayWait && context->input.kind != InputKind::NonBlocking) return 1;
    if (input_ready_now(fd)) return 1;
    if (!hand_on_outputs(context)) return 0;
    if (context->input.kind == InputKind::MayWait && wait_for_input(fd) <= 0) {
        if (stop_signal() == 0) {
            context->reader.read_errno = errno != 0 ? errno : EIO;
            return -1;
        }
        return 0;
    }
    return 1;
}

int64_t read_input(RunContext* context, uint8_t* into, size_t room) {
    const int32_t fd = context->input.fd;
    if (context->input.kind != InputKind::Plain && stop_due(context)) return 0;
    const int32_t ready = hand_on_and_wait(context);
    if (ready <= 0) return ready;
    const bool terminal = context->input.terminal.fd == fd;
    int64_t count;
    do {
        count = terminal ? terminal_read(fd, into, room) : read_bytes(fd, into, room);
    } while (count < 0 && errno == EINTR && stop_signal() == 0);
    if (count < 0) {
        if (errno == EINTR || stop_signal() != 0) return 0;
        context->reader.read_errno = errno;
        return -1;
    }
    if (count == 0 && terminal && room > 0) {
        context->reader.read_errno = kDeviceHungUp;
        return -1;
    }
    ++context->input.unchecked_reads;
    context->input.unchecked_bytes += static_cast<uint64_t>(count);
    if (count > 0 && !write_raw_copy(context, into, static_cast<size_t>(count))) return 0;
    return count;
}

const char* read_error_text(int32_t read_errno) {
    if (read_errno == kDeviceHungUp) return "the device hung up (unplugged, or its other side closed)";
    return std::strerror(read_errno);
}

}  // namespace skytrawl
