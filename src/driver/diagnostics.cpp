#include "driver/diagnostics.h"

#include <cstdio>
#include <cstring>

namespace skytrawl {

const char* input_name(const RunContext* context) {
    return context->options.input_path != nullptr ? context->options.input_path : "standard input";
}

const char* output_name(const RunContext* context) {
    return context->options.output_path != nullptr ? context->options.output_path : "standard output";
}

void report(const char* subject, const char* text) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, subject, text);
}

void report_error(const char* subject, int error_number) {
    report(subject, std::strerror(error_number));
}

void report_system_error(int error_number) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, std::strerror(error_number));
}

}  // namespace skytrawl
