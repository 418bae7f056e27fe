#include "driver/consumers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/files.h"
#include "platform/function_stream.h"

namespace skytrawl {

namespace {

void finish_consumer(Consumer& consumer) {
    if (consumer.finished || consumer.output == nullptr) return;
    consumer.finished = true;
    if (consumer.kind->finish != nullptr) consumer.kind->finish(consumer.state, consumer.output);
}

}  // namespace

bool add_side_output(RunContext* context, const OutputKind* kind, const char* path) {
    if (context->outputs.consumer_count >= kMaxConsumers) return false;
    char* copy = strdup(path);
    if (copy == nullptr) return false;
    Consumer& side = context->outputs.consumers[context->outputs.consumer_count++];
    side = Consumer{};
    side.kind = kind;
    side.path = copy;
    return true;
}

bool hand_on_outputs_of_consumers(RunContext* context) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        const Consumer& consumer = context->outputs.consumers[i];
        if (consumer.output == nullptr || consumer.counted_only) continue;
        errno = 0;
        if (std::fflush(consumer.output) != 0) {
            int32_t& recorded = consumer_output_errno(context, i);
            if (recorded == 0) recorded = errno != 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

void finish_consumers(RunContext* context) {
    // The kinds run for their counts first, so that the page that reads them sees them whole.
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        Consumer& consumer = context->outputs.consumers[i];
        if (!consumer.counted_only || consumer.finished || consumer.output == nullptr) continue;
        finish_consumer(consumer);
        context->outputs.counted_kinds = {true, consumer.kind->outcome(consumer.state).records_written};
    }
    // Then the counts go to the kinds that read them, and every other kind finishes.
    const RunCounts counts{context->reader.frame_counts, context->outputs.counted_kinds};
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        Consumer& consumer = context->outputs.consumers[i];
        if (consumer.finished || consumer.output == nullptr) continue;
        if (consumer.kind->take_counts != nullptr) consumer.kind->take_counts(consumer.state, counts);
        finish_consumer(consumer);
    }
}

KindOutcome consumers_outcome(RunContext* context) {
    KindOutcome main{0, false};
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        const Consumer& consumer = context->outputs.consumers[i];
        if (consumer.state == nullptr || consumer.kind->outcome == nullptr || consumer.counted_only) continue;
        const KindOutcome outcome = consumer.kind->outcome(consumer.state);
        if (i == 0) {
            main = outcome;
            main.records_written += consumer.earlier_records;
        }
        // A side output left empty while the run goes on: said, not failed.
        if (i != 0 && outcome.records_written == 0 && context->reader.frames_delivered != 0) {
            std::fprintf(stderr, "skytrawl: %s: %s wrote nothing: needs %s\n", consumer.path,
                         consumer.kind->name, consumer.kind->needs);
        }
    }
    return main;
}

void end_consumer_piece(RunContext* context, uint32_t index) {
    Consumer& consumer = context->outputs.consumers[index];
    finish_consumer(consumer);
    // The state stays until the next piece's is made: it carries what is still current.
    FILE* output = consumer.output;
    consumer.output = nullptr;
    if (index == 0) context->outputs.main = nullptr;
    int32_t& recorded = consumer_output_errno(context, index);
    const int32_t error = output != nullptr ? close_stream(output, recorded) : 0;
    if (error != 0) {
        report_error(index == 0 ? output_name(context) : consumer.path, error);
        if (recorded == 0) recorded = error;
    }
}

bool begin_consumer_piece(RunContext* context, uint32_t index, FILE* output) {
    Consumer& consumer = context->outputs.consumers[index];
    consumer.output = output;
    if (index == 0) context->outputs.main = output;
    consumer.finished = false;
    if (consumer.kind->create == nullptr) return true;
    void* next = consumer.kind->create(context->options.setup);
    if (next == nullptr) {
        report_system_error(ENOMEM);
        return false;
    }
    void* previous = consumer.state;
    consumer.state = next;
    if (previous == nullptr) return true;
    if (consumer.kind->carry != nullptr) {
        const double piece_start =
            static_cast<double>(context->outputs.split.piece) * context->outputs.split.span;
        consumer.kind->carry(previous, next, piece_start, output);
    }
    if (consumer.kind->outcome != nullptr)
        consumer.earlier_records += consumer.kind->outcome(previous).records_written;
    if (consumer.kind->release != nullptr) consumer.kind->release(previous);
    return true;
}

void release_consumers(RunContext* context) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        Consumer& consumer = context->outputs.consumers[i];
        void* state = consumer.state;
        consumer.state = nullptr;
        if (state != nullptr && consumer.kind->release != nullptr) consumer.kind->release(state);
    }
}

int32_t close_side_outputs(RunContext* context) {
    int32_t first_error = 0;
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        Consumer& side = context->outputs.consumers[i];
        FILE* output = side.output;
        if (output == nullptr) continue;
        side.output = nullptr;
        if (side.counted_only) {
            close_stream_file(output);
            continue;
        }
        const int32_t error = close_stream(output, side.output_errno);
        if (error != 0) {
            report_error(side.path, error);
            if (first_error == 0) first_error = error;
        }
    }
    return first_error;
}

}  // namespace skytrawl
