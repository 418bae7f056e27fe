#include <cstdio>
#include <cstdlib>

#include "qc/qc.h"

namespace skytrawl {

namespace {

struct QcContext {
    char input_name[256];
    QualityFigures figures;
};

}  // namespace

void* qc_context_create(const KindSetup& setup) {
    // Zeroed pages that only the satellites seen will touch.
    auto* c = static_cast<QcContext*>(std::calloc(1, sizeof(QcContext)));
    if (c == nullptr) return nullptr;
    std::snprintf(c->input_name, sizeof c->input_name, "%s",
                  setup.input_path != nullptr ? setup.input_path : "");
    quality_init(&c->figures, setup.qc.mask_degrees);
    return c;
}

void qc_handle_message(void* context, const DecodedMessage& message, FILE*) {
    quality_take_message(&static_cast<QcContext*>(context)->figures, message);
}

void qc_finish(void* context, FILE* output) {
    QcContext* c = static_cast<QcContext*>(context);
    quality_finish(&c->figures);
    write_quality_summary(output, c->figures, c->input_name);
}

// Epochs count as what was written: a summary of no epoch is a header alone.
KindOutcome qc_outcome(void* context) {
    const QualityFigures& q = static_cast<QcContext*>(context)->figures;
    return {q.epochs, byte_order_suspect(q.epoch.tally)};
}

void qc_context_release(void* context) {
    std::free(context);
}

}  // namespace skytrawl
