#include "driver/receiver_setup_run.h"

#include <cstring>

#include "driver/diagnostics.h"
#include "driver/output_kinds.h"
#include "driver/raw_copy.h"
#include "platform/stop_signals.h"
#include "platform/terminal_device.h"
#include "setup/host_commands.h"
#include "setup/receiver_setup.h"

namespace skytrawl {

namespace {

// `device` is the &context->terminal that run_receiver_setup stores beside this function in
// SetupLine.
bool set_device_speed(void* device, uint32_t baud) {
    return terminal_set_speed(static_cast<const TerminalDevice*>(device), baud);
}

// The stop signals are blocked outside waits for input; setup's waits take them as
// pending.
bool stop_requested() {
    return stop_signal_pending() != 0;
}

SetupRunOutcome outcome_of(SetupResult result) {
    if (result == SetupResult::Stopped || stop_signal() != 0) return SetupRunOutcome::Stopped;
    return result == SetupResult::Ready ? SetupRunOutcome::Ready : SetupRunOutcome::Failed;
}

}  // namespace

SetupRunOutcome run_receiver_setup(RunContext* context) {
    const ReceiverMessages& messages = context->options.kind->setup_messages;
    const SetupLine line{
        context->input.terminal.fd, input_name(context), terminal_line_speed(&context->input.terminal),
        &context->input.terminal,   set_device_speed,    stop_requested};
    if (context->options.receiver_setup == ReceiverSetup::BackToNmea) {
        const uint32_t baud = context->options.line_speed != 0 ? context->options.line_speed : kNmeaLineSpeed;
        return outcome_of(return_receiver_to_nmea(line, baud, stderr));
    }
    const SetupRequest request{
        context->options.line_speed != 0 ? context->options.line_speed : kSetupLineSpeed, messages.mids,
        messages.count};
    uint8_t leftover[kSetupLeftoverCapacity];
    uint32_t leftover_length = 0;
    const SetupResult result = set_up_receiver(line, request, stderr, leftover, &leftover_length);
    if (outcome_of(result) != SetupRunOutcome::Ready) return outcome_of(result);
    static_assert(kSetupLeftoverCapacity <= kReadBufferSize);
    std::memcpy(context->reader.read_buffer, leftover, leftover_length);
    context->reader.read_pos = 0;
    context->reader.read_end = leftover_length;
    context->input.form = InputForm::Binary;  // the receiver answered in SiRF binary
    context->reader.bytes_read += leftover_length;
    if (leftover_length > 0 && !write_raw_copy(context, leftover, leftover_length))
        return SetupRunOutcome::Failed;
    return SetupRunOutcome::Ready;
}

}  // namespace skytrawl
