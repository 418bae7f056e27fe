// Outputs named from the data (name_template.h): a file whose name holds a keyword, or
// takes a standard name (--name rinex2 / rinex3, -n +), is written under a name of its
// own in the same folder ("skytrawl-XXXXXX.part", ".part.gz" when compressed) until the
// first epoch gives its name; it is then renamed, as every output is opened, only
// when the name reaches neither the input nor another output of the run. A name that
// needs the file's span (the standard names: the IGS period, the RINEX 2 daily
// session) is given when the file is closed.
#pragma once
#include <cstdint>

#include "codec/decode_packet.h"
#include "driver/run_context.h"

namespace skytrawl {

// Whether `value`, a file name for `option` (-F, -n, --report, -r), is one the data
// can complete: every keyword known and none in a folder of the path. False, with the
// message on standard error, when it is not. Marks the option rows its keywords use.
bool output_name_acceptable(RunContext* context, const char* option, const char* value);

// --name STYLE (rinex2, rinex3, each with ".gz" for compressed files) and -d DIR.
bool take_standard_names(RunContext* context, const char* value);
bool take_output_folder(RunContext* context, const char* value);

// Before the outputs are opened: puts -d's folder before every output name, gives the
// standard names, and turns each name to complete from the data into a part file.
// Returns 0, or the exit status after a message on standard error: 2 for names the
// options contradict (--name beside -F, -n + without --name), 1 when a part file cannot
// be made.
int plan_named_outputs(RunContext* context);

// For every MID 7 while a name waits: the epochs' times (MID 7 with 3 satellites or
// more, kept by the time window); the names that the first epoch completes are given.
void note_epoch_for_names(RunContext* context, const DecodedMessage& message);

// --split: gives the piece written on `stream` its name; forgets the epochs of the
// pieces before; makes the part file of the next piece on `stream` and returns its path
// (nullptr, said on standard error, when it cannot be made).
void name_piece(RunContext* context, FILE** stream);
// --split: the next piece is named from its own first epoch, moved up to `piece_start`
// (s since the GPS epoch, where the piece begins) when a clock stamped a moment before
// the boundary opened it.
void start_piece_names(RunContext* context, double piece_start);
// --split: where the piece in hand begins (start_piece_names tells it for the later
// pieces): a piece that holds something and no epoch (a navigation piece after --end)
// is named from it; one that holds nothing and no epoch is removed.
void note_piece_start(RunContext* context, double piece_start);
// Whether the output on `stream` waits for its name from the data; the raw copy's name as asked for.
bool names_wait_for_data(RunContext* context, FILE** stream);
const char* raw_copy_name(RunContext* context);
const char* next_piece_part(RunContext* context, FILE** stream);

// Makes the run end with status 1 (a failure said already).
void fail_naming(RunContext* context);

// After the outputs are closed: the names still to give. Returns 0, or an error
// number when a name could not be given (said on standard error).
int32_t name_outputs_at_end(RunContext* context);

// Releases what naming took (by run_context_release).
void release_output_names(RunContext* context);

}  // namespace skytrawl
