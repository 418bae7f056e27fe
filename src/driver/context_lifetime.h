// The run's context made and given back: the one place that knows what each part owns.
#pragma once
#include "driver/run_context.h"

namespace skytrawl {

// Returns a context with its initial values, or nullptr when memory is exhausted.
RunContext* run_context_create();
// Releases the paths, closes the input unless it is the standard input, closes the
// output unless it is the standard output, and frees the context.
void run_context_release(RunContext* context);

}  // namespace skytrawl
