// Text of a RINEX 2.11 observation file: the header and one block per epoch, with the
// observation types L1, C1, D1 and S1.
#pragma once
#include <cstdint>
#include <cstdio>

#include "epoch/observation_epoch.h"
#include "rinex/rinex_obs_context.h"

// Writes the 12 header lines. Write errors are not checked; returns 1.
int32_t write_obs_header(FILE* output, const RinexObsContext& context);

// Writes the epoch line and one observation line per matching slot of an epoch that
// `check_epoch_consistency` has just checked. Returns 0 when written, -1 when no slot
// matched (nothing written) or a write failed (the block may be incomplete). The phase
// error diagnostics are counted in `phase_reports` and shown while it allows; without
// it every one is shown.
int32_t write_obs_epoch(FILE* output, const ObservationEpoch& epoch, ReportCount* phase_reports = nullptr);

// The text of the phase error diagnostic, for the end-of-run summary.
inline constexpr const char* kPhaseErrorText = "sync_flags phase_err_cnt";
