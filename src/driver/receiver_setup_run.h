// --setup and --setup-only in the run: the receiver on the terminal device brought to
// SiRF binary at the speed of -b (57600 without it) with the selected kind's messages
// and its raw measurements on, before the conversion starts.
#pragma once
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// Line speed receiver setup leaves the receiver at without -b.
constexpr uint32_t kSetupLineSpeed = 57600;
// Line speed --setup-nmea leaves the receiver at without -b: NMEA's own.
constexpr uint32_t kNmeaLineSpeed = 4800;

enum class SetupRunOutcome : uint8_t {
    Ready,    // the conversion may start; bytes after the last answer are in the read buffer
    Failed,   // reported on standard error
    Stopped,  // a stop signal came during setup
};

// Runs receiver setup on context->input.terminal (open for reading and writing, raw). What the
// receiver sent after the last acknowledgement goes to the read buffer and the raw copy.
// With --setup-nmea it brings the receiver back to NMEA instead, and nothing is kept.
SetupRunOutcome run_receiver_setup(RunContext* context);

}  // namespace skytrawl
