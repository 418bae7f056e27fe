// The csv output kind: the measurements as a table, one row per satellite per
// observation epoch (the epochs the rinex kind writes), or with --fixes one row per fix
// second.
#pragma once
#include <cstdio>

#include "codec/decode_packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// MID 7 (closes an epoch), MID 28 (measurements), MID 4 and MID 67 SID 16 (elevation and
// azimuth); with --fixes MID 41, MID 2 and MID 67 SID 1 (the fix source).
inline constexpr MessageKey kCsvKeyList[] = {message_key(7),      message_key(28), message_key(4),
                                             message_key(67, 16), message_key(41), message_key(2),
                                             message_key(67, 1)};
inline constexpr KeySet kCsvKeys{false, kCsvKeyList};

struct EpochRows;
struct FixRow;

// Where a csv context hands its rows instead of writing them as text (the Python
// module's tables): the same rows, window and order.
struct TableRowSink {
    void (*epoch)(void* target, const EpochRows& rows);
    void (*fix)(void* target, const FixRow& row);
    void* target;
};

void* csv_context_create(const KindSetup& setup);
// Sends the context's rows to `sink`; no text is written then.
void csv_send_rows(void* context, const TableRowSink& sink);
void csv_context_release(void* context);
void csv_handle_message(void* context, const DecodedMessage& message, FILE* output);
// At the end of the input: the header row of a table that got no row.
void csv_finish(void* context, FILE* output);
KindOutcome csv_outcome(void* context);
// --split: the fresh `next` piece goes on with the satellites' directions and the
// --align measurements of the `previous` one, so that its first rows are the rows the
// unsplit table has; the run's diagnostic counts move over.
void csv_carry(void* previous, void* next, double piece_start, FILE* output);

}  // namespace skytrawl
