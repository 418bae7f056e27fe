// Runs the simulator in-process and takes its log apart frame by frame.
#pragma once
#include <cstdint>
#include <vector>

#include "codec/decode.h"
#include "simulate/scenario.h"
#include "support/frame_builder.h"

using namespace skytrawl;

// A short scenario: built-in constellation, 2.5 minutes at 1 Hz, starting 5 s before the
// frame that carries page 18 and 95 s before a new issue of every ephemeris.
sim::Scenario short_scenario();

// The bytes the simulator writes for `scenario` with the built-in constellation.
Bytes simulate_log(const sim::Scenario& scenario);

struct Frame {
    Bytes payload;
    uint16_t checksum;
};
// Splits a log that holds nothing but well-formed frames; fails the test otherwise.
std::vector<Frame> split_frames(const Bytes& log);

struct Decoded {
    MessageKey key;
    MessageRecord record;
};
// Decodes a payload; fails the test when the decoder reports an error.
Decoded decode(const Bytes& payload, uint32_t options = 0);
