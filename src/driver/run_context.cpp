#include "driver/run_context.h"

#include <cstdlib>
#include <new>

#include "driver/input_forms.h"
#include "driver/output_names.h"
#include "platform/file_access.h"
#include "platform/function_stream.h"

namespace skytrawl {

namespace {

// The context starts a page, so that its read buffer and the blocks allocated after it
// keep their places in their pages when fields are added: 32 bytes more in the context
// once made the nmea kind 7 % slower on the 24-hour log, with no other change, and
// page-aligned it ran as before.
constexpr std::align_val_t kContextAlignment{4096};

}  // namespace

RunContext* run_context_create() {
    RunContext* context = new (kContextAlignment, std::nothrow) RunContext{};
    if (context == nullptr) return nullptr;
    context->kind = default_output_kind();
    context->input_fd = -1;
    context->terminal.fd = -1;
    context->consumer_count = 1;
    context->chosen_operand = -1;
    return context;
}

void run_context_release(RunContext* context) {
    if (context == nullptr) return;
    release_output_names(context);
    std::free(context->input_path);
    std::free(context->output_path);
    std::free(context->raw_path);
    std::free(context->nav_path);
    std::free(context->arguments);
    terminal_restore(&context->terminal);
    release_input_forms(context);
    for (uint32_t i = 1; i < context->consumer_count; ++i) {
        Consumer& side = context->consumers[i];
        if (side.output != nullptr) close_stream_file(side.output);
        std::free(side.path);
    }
    if (context->input_fd >= 0 && context->input_fd != context->standard_input) close_file(context->input_fd);
    if (context->output != nullptr && context->output != stdout) close_stream_file(context->output);
    if (context->raw_copy != nullptr) close_stream_file(context->raw_copy);
    context->~RunContext();
    ::operator delete(context, kContextAlignment);
}

}  // namespace skytrawl
