// Messages to the person running the program: each names the program and the file
// it is about, so that a message from a script still says where it came from.
#pragma once
#include "driver/run_context.h"

namespace skytrawl {

inline constexpr const char* kProgramName = "skytrawl";
inline constexpr const char* kRevision = "$Revision: 0.4 $";

// The input as messages name it: its path, or "standard input".
const char* input_name(const RunContext* context);
// The output as messages name it: its path, or "standard output".
const char* output_name(const RunContext* context);

// "skytrawl: SUBJECT: TEXT\n" on standard error.
void report(const char* subject, const char* text);
// "skytrawl: SUBJECT: the system's message for error_number\n" on standard error.
void report_error(const char* subject, int error_number);
// "skytrawl: the system's message for error_number\n" (no file concerned).
void report_system_error(int error_number);

}  // namespace skytrawl
