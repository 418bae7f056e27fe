// The output kinds: a row each, with the name the command line gives it, the message
// keys it uses and its entry points. The driver decodes a message only when a kind of
// the run uses its key, and hands it to every such kind.
#pragma once
#include <cstdio>

#include "codec/decode_packet.h"
#include "codec/packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// The messages a kind needs from a receiver, each set to once a second by --setup.
struct ReceiverMessages {
    uint8_t mids[4];
    uint8_t count;
};

struct OutputKind {
    const char* name;   // the -o value, case-sensitive
    KeySet keys;        // the messages it uses; no other message is decoded for it
    bool whole_record;  // reads the record's whole image: bytes no field fills must read 0
    // Reads the run's counts (take_counts): the driver runs the nmea kind beside it for its count.
    // Returns the kind's state (nullptr when memory is exhausted). Absent for a kind
    // that keeps no state; its other entry points are then given nullptr.
    void* (*create)(const KindSetup& setup);
    // Every frame the reader accepts, decoded or not, with the decoder's status (before
    // handle). For a kind that takes stock of the input; absent for the others.
    void (*count_frame)(void* state, const Packet& packet, uint32_t status);
    void (*handle)(void* state, const DecodedMessage& message, FILE* output);
    // Once, when the input ends or the run is stopped, before finish: the run's counts,
    // for a kind that reads them (one that has this gets the nmea kind run beside it for
    // its count). Never writes. May be absent.
    void (*take_counts)(void* state, const RunCounts& counts);
    // Once, when the input ends or the run is stopped: may still write. May be absent.
    void (*finish)(void* state, FILE* output);
    // After the last packet (and any finish): the kind's end-of-run diagnostics on
    // standard error and what it wrote. Never writes to the output.
    KindOutcome (*outcome)(void* state);
    // --split: the fresh state of the next piece takes from the state of the piece before
    // what is still current at `piece_start` (GPS seconds), and writes on `output` what
    // the piece starts with; counts of the whole run (the repeated diagnostics) move
    // over, so that the previous state's outcome says nothing of them. May be absent: the
    // piece starts as a run does.
    void (*carry)(void* previous, void* next, double piece_start, FILE* output);
    // Frees the state and never writes. Absent when there is no state.
    void (*release)(void* state);
    const char* needs;                // what a log must hold for the kind to write anything
    ReceiverMessages setup_messages;  // what --setup turns on for the kind
};

// The kind named `name` exactly, or nullptr.
const OutputKind* find_output_kind(const char* name);

// The rows of the kind table, in order.
uint32_t output_kind_count();
const OutputKind* output_kind_at(uint32_t index);

// Writes the kinds' names, comma-separated, in table order.
void print_output_kind_names(FILE* stream);

// The kind of a run without -o.
const OutputKind* default_output_kind();

}  // namespace skytrawl
