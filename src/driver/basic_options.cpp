#include "driver/basic_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/decode.h"
#include "driver/diagnostics.h"
#include "driver/output_kinds.h"
#include "driver/output_names.h"
#include "platform/terminal_device.h"

namespace skytrawl {

namespace {

// Replaces the path held in `slot` with a copy of `value`, or with none for "-".
OptionsOutcome replace_path(char*& slot, const char* value) {
    std::free(slot);
    slot = nullptr;
    if (std::strcmp(value, "-") == 0) return OptionsOutcome::Run;
    slot = strdup(value);
    return slot != nullptr ? OptionsOutcome::Run : OptionsOutcome::OutOfMemory;
}

// -b: a standard line speed in decimal digits alone.
bool read_line_speed(const char* text, uint32_t* baud) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > 10000000) return false;
        value = value * 10 + static_cast<uint32_t>(*c - '0');
    }
    if (!is_standard_line_speed(value)) return false;
    *baud = value;
    return true;
}

}  // namespace

OptionsOutcome take_infile(RunContext* context, const char* value) {
    return replace_path(context->options.input_path, value);
}

OptionsOutcome take_outfile(RunContext* context, const char* value) {
    if (!output_name_acceptable(context, "-F", value)) return OptionsOutcome::BadValue;
    return replace_path(context->options.output_path, value);
}

OptionsOutcome take_outtype(RunContext* context, const char* value) {
    const OutputKind* kind = find_output_kind(value);
    if (kind == nullptr) return OptionsOutcome::WrongOutputType;
    context->options.kind = kind;
    return OptionsOutcome::Run;
}

OptionsOutcome take_gsw230(RunContext* context, const char*) {
    context->options.setup.decode_options = kAlternateDoubleOrder;
    return OptionsOutcome::Run;
}

OptionsOutcome take_nav(RunContext* context, const char* value) {
    if (std::strcmp(value, "-") == 0) {
        std::fprintf(stderr, "%s: -n -: the navigation file needs a name of its own\n", kProgramName);
        return OptionsOutcome::BadValue;
    }
    if (!output_name_acceptable(context, "-n", value)) return OptionsOutcome::BadValue;
    return replace_path(context->options.nav_path, value);
}

OptionsOutcome take_baud(RunContext* context, const char* value) {
    if (read_line_speed(value, &context->options.line_speed)) return OptionsOutcome::Run;
    std::fprintf(stderr,
                 "%s: -b %s: not a standard line speed (4800, 9600, 19200, 38400, 57600, 115200, 230400, "
                 "460800 or 921600)\n",
                 kProgramName, value);
    return OptionsOutcome::BadLineSpeed;
}

OptionsOutcome take_raw(RunContext* context, const char* value) {
    if (!output_name_acceptable(context, "-r", value)) return OptionsOutcome::BadValue;
    return replace_path(context->options.raw_path, value);
}

OptionsOutcome take_help(RunContext*, const char*) {
    return OptionsOutcome::ShowUsage;
}

OptionsOutcome take_version(RunContext*, const char*) {
    return OptionsOutcome::ShowVersion;
}

}  // namespace skytrawl
