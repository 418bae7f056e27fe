// The simulator's command line.
#pragma once
#include <string>

#include "simulate/live_receiver.h"
#include "simulate/scenario.h"

namespace sim {

struct Options {
    Scenario scenario;
    std::string output_path;   // empty: standard output
    bool start_given = false;  // --week/--tow were given
    bool verbose = false;
    bool serve_pty = false;  // a live receiver behind a pseudo-terminal instead of a log
    LiveReceiverSettings live;
};

enum class ParseResult { Run, Help, Error };

// Fills `options`; on error `error` holds the message.
ParseResult parse_options(int argc, char** argv, Options* options, std::string* error);
void print_usage(const char* program);

}  // namespace sim
