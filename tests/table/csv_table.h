// The csv kind run over payloads through its handler, as a run feeds it.
#pragma once
#include <string>
#include <vector>

#include "support/capture.h"
#include "table/csv.h"

// The whole table written from `payloads` to the end of the input.
inline std::string csv_table_of(const std::vector<Bytes>& payloads, const KindSetup& setup = {}) {
    void* context = csv_context_create(setup);
    CapturedOutput out;
    for (const Bytes& p : payloads) feed(csv_handle_message, context, out.stream(), p);
    csv_finish(context, out.stream());
    std::string text = out.text();
    csv_context_release(context);
    return text;
}
