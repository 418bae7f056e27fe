// The simulated receiver: tracks the satellites above the mask on up to twelve
// channels and writes, per measurement epoch, the messages a SiRF receiver sends.
#pragma once
#include <cstdint>

#include "simulate/constellation.h"
#include "simulate/log_writer.h"
#include "simulate/scenario.h"

namespace sim {

inline constexpr int kElevationBins = 9;  // 10 degrees each, 0 to 90

// What the receiver put into its measurements on purpose: the truth a quality check is
// measured against.
struct InjectedImpairments {
    uint64_t flagged_slips = 0;
    uint64_t unflagged_slips = 0;
    double multipath_squares[kElevationBins] = {};  // m^2, by the satellite's elevation
    uint64_t multipath_count[kElevationBins] = {};
};

struct ReceiverStats {
    uint64_t epochs = 0;
    uint64_t measurements = 0;
    uint64_t subframes = 0;
    uint64_t acquisitions = 0;
    uint64_t visible = 0;  // satellite-epochs at or above the elevation mask
    InjectedImpairments injected;
};

// Runs the scenario and writes the log through `log`. Returns false when the log
// could not be written.
bool simulate_receiver(const Scenario& scenario, const Constellation& constellation, LogWriter* log,
                       ReceiverStats* stats);

}  // namespace sim
