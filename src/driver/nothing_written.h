// The one line that tells why a run that read input converted nothing.
#pragma once
#include <cstdint>

#include "codec/packet.h"
#include "driver/run_context.h"
#include "kind/kind_outcome.h"

namespace skytrawl {

// " (this is NMEA text, not SiRF binary)" for input that starts with a '$' sentence
// (compressed input is looked at as it inflates), else "".
const char* input_format_hint(const uint8_t* head, uint64_t length);

// "skytrawl: INPUT: no SiRF binary frame found" with the format hint when no frame was
// found; when the kind had epochs (nmea: fixes) and the settings kept none, which
// setting removed them ("skytrawl: INPUT: no epoch between --start and --end (the
// log's epochs run from A to B GPS)", "--interval N kept no epoch (...)", "--align left
// out every epoch: ..."); else "skytrawl: INPUT: -o KIND wrote nothing: needs WHAT",
// with "; try -2" or "; try without -2" when the kind's measurement times look read
// in the wrong byte order.
void report_nothing_written(const RunContext* context, const KindOutcome& outcome);

}  // namespace skytrawl
