// The five output kinds: their names on the command line, their handlers and
// the contexts the driver creates for them.
#pragma once
#include <cstdio>

#include "codec/packet.h"
#include "driver/run_context.h"

// The messages a kind needs from a receiver, each set to once a second by --setup.
struct ReceiverMessages {
    uint8_t mids[4];
    uint8_t count;
};

struct OutputKind {
    const char* name;  // the -o value, case-sensitive
    OutputType type;
    PacketHandler handler;
    KindFinish finish;
    const char* needs;  // what a log must hold for the kind to write anything
    ReceiverMessages setup_messages;
};

// The kind named `name` exactly, or nullptr.
const OutputKind* find_output_kind(const char* name);

// Writes the kinds' names, comma-separated, in table order.
void print_output_kind_names(FILE* stream);

// Installs the handler of context->output_type and creates its context (rinex,
// rinex-nav, rtcm); sets the dump options word. False when the kind's context cannot
// be created.
bool start_output_kind(RunContext* context, int argc, char** argv);

// Writes what a kind writes only at the end of its input (the report's page).
void finish_output_kind(RunContext* context);

// After the last packet: the kind's end-of-run diagnostics and its outcome.
KindOutcome output_kind_outcome(RunContext* context);

// The kind selected for the run.
const OutputKind& selected_output_kind(const RunContext* context);

// Releases the kind's context without any further call into the kind.
void stop_output_kind(RunContext* context);
