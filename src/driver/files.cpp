#include "driver/files.h"

#include <cerrno>
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/gzip_output.h"
#include "platform/file_access.h"
#include "platform/function_stream.h"
#include "platform/stop_signals.h"
#include "platform/terminal_device.h"

namespace skytrawl {

namespace {

// What `role` is told about the file taken already as `taken`.
const char* clash_message(OutputRole role, OutputRole taken) {
    switch (taken) {
    case OutputRole::Output:
        return role == OutputRole::RawCopy ? "the raw copy would overwrite the output; refusing"
                                           : "the file is the run's output; refusing";
    case OutputRole::RawCopy: return "the file is the run's raw copy; refusing";
    case OutputRole::SideOutput: return "the file is another output of the run; refusing";
    }
    return "the file is another output of the run; refusing";
}

// An output of the run as it is opened: where its stream goes once all are sound.
struct PlannedOutput {
    const char* path;  // nullptr for the standard output
    const char* name;  // in messages
    OutputRole role;
    FILE** stream;
    HeldOutput held;
};

// Opens `path` read-only for the run: a character device through terminal_open (no
// controlling terminal, no wait for modem lines), anything else as it is. A terminal
// is kept in context->input.terminal. Returns the descriptor, or -1 with errno set.
int32_t open_input_path(RunContext* context, const char* path) {
    if (names_terminal_device(path)) {
        // Receiver setup talks to the receiver too.
        const int32_t fd = terminal_open(path, context->options.receiver_setup != ReceiverSetup::None);
        if (fd >= 0 && is_terminal_device(fd)) context->input.terminal.fd = fd;
        return fd;
    }
    return open_for_reading(path);
}

// The last held first: a created file is removed once no other output holds it open
// (a file open elsewhere cannot be removed on every system).
void abandon_all(PlannedOutput* planned, uint32_t count) {
    for (uint32_t i = count; i-- > 0;) {
        if (planned[i].path != nullptr) abandon_output_file(&planned[i].held, planned[i].path);
    }
}

}  // namespace

bool open_input(RunContext* context) {
    if (context->options.input_path == nullptr) {
        context->input.fd = context->input.standard_input;
        return true;
    }
    context->input.fd = open_input_path(context, context->options.input_path);
    if (context->input.fd < 0) {
        if (errno != EINTR || stop_signal() == 0) report_error(context->options.input_path, errno);
        return false;
    }
    return true;
}

bool hold_output_file(const char* path, HeldOutput* held) {
    *held = HeldOutput{-1, FileIdentity{}, false};
    int32_t fd = open_for_writing(path, WriteOpen::Existing);
    if (fd < 0 && errno == ENOENT) {
        fd = open_for_writing(path, WriteOpen::CreateNew);
        held->created = fd >= 0;
        // A symbolic link to a file not there yet (or a file made meanwhile): opened
        // as fopen would, and not taken as the run's own to remove.
        if (fd < 0 && errno == EEXIST) fd = open_for_writing(path, WriteOpen::Create);
    }
    if (fd < 0) {
        if (errno != EINTR || stop_signal() == 0) report_error(path, errno);
        return false;
    }
    held->fd = fd;
    held->identity = identify_open_file(fd);
    return true;
}

const char* output_clash(OutputRole role, const FileIdentity& file, const FileIdentity& input,
                         const TakenFile* taken, uint32_t count) {
    if (same_file(file, input) && (!file.character_device || role == OutputRole::RawCopy)) {
        return role == OutputRole::RawCopy ? "the raw copy would overwrite the input; refusing"
                                           : "the output file is the input file; refusing to overwrite it";
    }
    if (file.character_device) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (same_file(file, taken[i].identity)) return clash_message(role, taken[i].role);
    }
    return nullptr;
}

FILE* commit_output_file(HeldOutput* held, const char* path) {
    const int fd = held->fd;
    held->fd = -1;
    if (held->identity.regular && !truncate_open_file(fd)) {
        report_error(path, errno);
        close_file(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        report_error(path, errno);
        close_file(fd);
        return nullptr;
    }
    if (names_gzip_file(path)) {
        stream = open_gzip_stream(stream);
        if (stream == nullptr) report_error(path, errno);
    }
    return stream;
}

void abandon_output_file(HeldOutput* held, const char* path) {
    if (held->fd < 0) return;
    // Closed first: a file open here cannot be removed on every system.
    close_file(held->fd);
    held->fd = -1;
    if (held->created) remove_file_named(path, held->identity);
}

FILE* open_output_file(const RunContext* context, const char* path, OutputRole role) {
    TakenFile taken[kMaxConsumers + 1];
    uint32_t count = 0;
    if (context->outputs.main != nullptr)
        taken[count++] = {identify_open_file(stream_descriptor(context->outputs.main)), OutputRole::Output};
    if (context->outputs.raw_copy != nullptr)
        taken[count++] = {identify_open_file(stream_descriptor(context->outputs.raw_copy)),
                          OutputRole::RawCopy};
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        const Consumer& side = context->outputs.consumers[i];
        if (side.output != nullptr && !side.counted_only)
            taken[count++] = {identify_open_file(stream_descriptor(side.output)), OutputRole::SideOutput};
    }
    HeldOutput held;
    if (!hold_output_file(path, &held)) return nullptr;
    const char* clash =
        output_clash(role, held.identity, identify_open_file(context->input.fd), taken, count);
    if (clash != nullptr) {
        report(path, clash);
        abandon_output_file(&held, path);
        return nullptr;
    }
    return commit_output_file(&held, path);
}

OutputsOpened open_run_outputs(RunContext* context) {
    PlannedOutput planned[kMaxConsumers + 1];
    uint32_t count = 0;
    planned[count++] = {
        context->options.output_path, output_name(context), OutputRole::Output, &context->outputs.main, {}};
    if (context->options.raw_path != nullptr)
        planned[count++] = {context->options.raw_path,
                            context->options.raw_path,
                            OutputRole::RawCopy,
                            &context->outputs.raw_copy,
                            {}};
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        Consumer& side = context->outputs.consumers[i];
        if (side.path != nullptr)
            planned[count++] = {side.path, side.path, OutputRole::SideOutput, &side.output, {}};
    }

    const FileIdentity input = identify_open_file(context->input.fd);
    TakenFile taken[kMaxConsumers + 1];
    for (uint32_t i = 0; i < count; ++i) {
        PlannedOutput& output = planned[i];
        output.held = HeldOutput{-1, FileIdentity{}, false};
        if (output.path == nullptr) {
            output.held.identity = identify_open_file(fileno(stdout));
        } else if (!hold_output_file(output.path, &output.held)) {
            abandon_all(planned, i);
            return stop_signal() != 0 ? OutputsOpened::Stopped : OutputsOpened::Refused;
        }
        if (const char* clash = output_clash(output.role, output.held.identity, input, taken, i)) {
            report(output.name, clash);
            abandon_all(planned, i + 1);
            return OutputsOpened::Refused;
        }
        taken[i] = {output.held.identity, output.role};
    }
    // A stop before anything is truncated ends the run with every file as it was.
    if (stop_signal_pending() != 0) {
        abandon_all(planned, count);
        return OutputsOpened::Stopped;
    }
    for (uint32_t i = 0; i < count; ++i) {
        PlannedOutput& output = planned[i];
        *output.stream = output.path == nullptr ? stdout : commit_output_file(&output.held, output.path);
        if (*output.stream == nullptr) {
            abandon_all(planned + i + 1, count - i - 1);
            return OutputsOpened::Refused;
        }
    }
    return OutputsOpened::Open;
}

int32_t close_stream(FILE* output, int32_t error) {
    errno = 0;
    const bool flushed = std::fflush(output) == 0 && !std::ferror(output);
    if (!flushed && error == 0) error = errno != 0 ? errno : EIO;
    if (output != stdout && close_stream_file(output) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error;
}

int32_t close_output(RunContext* context) {
    FILE* output = context->outputs.main;
    if (output == nullptr) return 0;
    context->outputs.main = nullptr;
    context->outputs.consumers[0].output = nullptr;
    return close_stream(output, context->outputs.main_errno);
}

}  // namespace skytrawl
