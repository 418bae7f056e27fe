// The simulated receiver: tracks the satellites above the mask on up to twelve
// channels and writes, per measurement epoch, the messages a SiRF receiver sends.
#pragma once
#include <cstdint>

#include "simulate/constellation.h"
#include "simulate/log_writer.h"
#include "simulate/scenario.h"

namespace sim {

struct ReceiverStats {
    uint64_t epochs = 0;
    uint64_t measurements = 0;
    uint64_t subframes = 0;
    uint64_t acquisitions = 0;
};

// Runs the scenario and writes the log through `log`. Returns false when the log
// could not be written.
bool simulate_receiver(const Scenario& scenario, const Constellation& constellation, LogWriter* log,
                       ReceiverStats* stats);

}  // namespace sim
