// Options that do nothing for the kinds of a run are refused, so that a setting is
// never silently lost: each option row names the kinds it applies to.
#pragma once
#include "driver/run_context.h"

namespace skytrawl {

// Whether every option given applies to a kind of the run: the chosen kind or one of
// its side outputs (--report, -n), or is used by a name template of the outputs. The
// first that does not is reported on standard error with the kinds it applies to.
bool options_apply_to_run(const RunContext* context);

}  // namespace skytrawl
