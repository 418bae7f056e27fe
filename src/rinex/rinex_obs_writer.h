// Text of a RINEX 2.11 or 3.04 observation file: the header and one block per epoch,
// with the observation types L1, C1, D1 and S1 (2.11) or C1C, L1C, D1C and S1C (3.04).
#pragma once
#include <cstdint>
#include <cstdio>

#include "epoch/observation_epoch.h"
#include "rinex/rinex_obs_context.h"

namespace skytrawl {

// Writes the header of the context's version. On a regular file the lines of INTERVAL
// (unless --interval gave it) and TIME OF LAST OBS are reserved. Write errors are not
// checked; returns 1.
int32_t write_obs_header(FILE* output, RinexObsContext* context);

// Writes INTERVAL (the most common spacing; a blank comment stays while there is none)
// and TIME OF LAST OBS over the reserved lines, then returns to the end of the file.
void fill_reserved_lines(FILE* output, RinexObsContext* context);

// Writes the epoch line and one observation line per matching slot of an epoch that
// `check_epoch_consistency` has just checked. Returns 0 when written, -1 when no slot
// matched (nothing written) or a write failed (the block may be incomplete). The phase
// error diagnostics are counted in `phase_reports` and shown while it allows; without
// it every one is shown.
int32_t write_obs_epoch(FILE* output, const RinexObsContext& context, const ObservationEpoch& epoch,
                        ReportCount* phase_reports = nullptr);

// The text of the phase error diagnostic, for the end-of-run summary.
inline constexpr const char* kPhaseErrorText = "sync_flags phase_err_cnt";

}  // namespace skytrawl
