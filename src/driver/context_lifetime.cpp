#include "driver/context_lifetime.h"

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
    context->options.kind = default_output_kind();
    context->input.fd = -1;
    context->input.terminal.fd = -1;
    context->outputs.consumer_count = 1;
    context->options.chosen_operand = -1;
    return context;
}

void run_context_release(RunContext* context) {
    if (context == nullptr) return;
    release_output_names(context);
    std::free(context->options.input_path);
    std::free(context->options.output_path);
    std::free(context->options.raw_path);
    std::free(context->options.nav_path);
    std::free(context->options.arguments);
    terminal_restore(&context->input.terminal);
    release_input_forms(context);
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        Consumer& side = context->outputs.consumers[i];
        if (side.output != nullptr) close_stream_file(side.output);
        std::free(side.path);
    }
    if (context->input.fd >= 0 && context->input.fd != context->input.standard_input)
        close_file(context->input.fd);
    if (context->outputs.main != nullptr && context->outputs.main != stdout)
        close_stream_file(context->outputs.main);
    if (context->outputs.raw_copy != nullptr) close_stream_file(context->outputs.raw_copy);
    context->~RunContext();
    ::operator delete(context, kContextAlignment);
}

}  // namespace skytrawl
