#include "driver/consumers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "codec/status.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/output_names.h"
#include "driver/split_outputs.h"
#include "epoch/run_clock.h"
#include "platform/function_stream.h"

namespace skytrawl {

namespace {

// The first failed write of consumer i: the main output's is the run's output_errno.
int32_t& output_errno_of(RunContext* context, uint32_t i) {
    return i == 0 ? context->outputs.main_errno : context->outputs.consumers[i].output_errno;
}

// Sets bit `consumer` in mid_users for every MID of the keys the consumer's kind uses.
void note_keys(RunContext* context, uint32_t consumer) {
    const KeySet& keys = context->outputs.consumers[consumer].kind->keys;
    const uint8_t bit = static_cast<uint8_t>(1u << consumer);
    if (keys.every) {
        for (uint8_t& users : context->outputs.mid_users) users |= bit;
        return;
    }
    context->outputs.listing_consumers |= bit;
    for (MessageKey key : keys.keys) context->outputs.mid_users[key_mid(key)] |= bit;
}

// The consumers that use `key`, a bit each.
uint32_t users_of(const RunContext* context, MessageKey key) {
    uint32_t users = context->outputs.mid_users[key_mid(key)];
    if (!mid_carries_sid(key_mid(key))) return users;
    for (uint32_t i = 0, listing = users & context->outputs.listing_consumers; listing != 0;
         ++i, listing >>= 1) {
        if ((listing & 1u) != 0 && !key_set_has(context->outputs.consumers[i].kind->keys, key))
            users &= ~(1u << i);
    }
    return users;
}

// Hands the frame and its decoding status to every consumer that takes stock of frames.
void count_frame(RunContext* context, const Packet& packet, uint32_t status) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if ((context->outputs.frame_counters & (1u << i)) == 0) continue;
        const Consumer& consumer = context->outputs.consumers[i];
        consumer.kind->count_frame(consumer.state, packet, status);
    }
}

// The nmea kind beside a consumer that reads its count (the report page), its sentences
// written into /dev/null. Without a free slot or that stream the count stays unknown.
void add_counted_nmea(RunContext* context) {
    if (context->outputs.consumer_count >= kMaxConsumers) return;
    FILE* discard = std::fopen("/dev/null", "w");
    if (discard == nullptr) return;
    Consumer& counted = context->outputs.consumers[context->outputs.consumer_count++];
    counted = Consumer{};
    counted.kind = find_output_kind("nmea");
    counted.output = discard;
    counted.counted_only = true;
}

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

bool start_consumers(RunContext* context) {
    context->options.setup.input_path = context->options.input_path;
    context->options.setup.now = run_clock_now();
    context->options.setup.frames_delivered = &context->reader.frames_delivered;
    Consumer& main = context->outputs.consumers[0];
    main.kind = context->options.kind;
    main.output = context->outputs.main;
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        if (context->outputs.consumers[i].output == nullptr) return false;
    }
    bool counts_read = false;
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i)
        counts_read |= context->outputs.consumers[i].kind->reads_counted_kinds;
    if (counts_read) add_counted_nmea(context);
    // The count is of what -o nmea writes on the whole input (no --start, --end, --interval
    // or --date), and its advice on standard error is the nmea kind's to give, not the page's.
    KindSetup counting = context->options.setup;
    counting.window = TimeWindow{};
    counting.date_given = false;
    counting.quiet = true;
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        Consumer& consumer = context->outputs.consumers[i];
        if (consumer.kind->create != nullptr) {
            consumer.state = consumer.kind->create(consumer.counted_only ? counting : context->options.setup);
            if (consumer.state == nullptr) {
                report_system_error(ENOMEM);
                return false;
            }
        }
        if (consumer.kind->count_frame != nullptr) context->outputs.frame_counters |= 1u << i;
        if (consumer.kind->whole_record) context->outputs.clear_records = true;
        note_keys(context, i);
    }
    context->reader.packet_sink = deliver_packet;
    return true;
}

bool deliver_packet(RunContext* context, const Packet& packet) {
    MessageKey key = 0;
    const uint32_t users = payload_key(packet.payload, packet.length, &key) ? users_of(context, key) : 0;
    // The epochs' times, while --split or a name from the data watches them.
    const bool timed = (context->outputs.split.span > 0.0 || context->outputs.naming != nullptr) &&
                       (key == message_key(7) || key == message_key(28));
    if (users == 0 && context->outputs.frame_counters == 0 && !timed) return true;

    DecodedMessage message;
    const uint32_t status =
        decode_packet(packet.payload, packet.length, context->options.setup.decode_options,
                      context->outputs.clear_records, &message);
    if (timed && status == kStatusOk) {
        // A new piece begins before the frame is handed on; its names wait for its first epoch.
        if (context->outputs.split.span > 0.0 && split_looks_at(context->outputs.split, message.key) &&
            !split_at_message(context, packet, message))
            return false;
        if (context->outputs.naming != nullptr && message.key == message_key(7))
            note_epoch_for_names(context, message);
    }
    if (context->outputs.frame_counters != 0) count_frame(context, packet, status);
    if (status != kStatusOk) return true;
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if ((users & (1u << i)) == 0) continue;
        Consumer& consumer = context->outputs.consumers[i];
        errno = 0;
        consumer.kind->handle(consumer.state, message, consumer.output);
        if (std::ferror(consumer.output)) {
            // Nothing more can be written: stop rather than convert into a dead stream.
            int32_t& recorded = output_errno_of(context, i);
            if (recorded == 0) recorded = errno != 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

bool hand_on_outputs_of_consumers(RunContext* context) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        const Consumer& consumer = context->outputs.consumers[i];
        if (consumer.output == nullptr || consumer.counted_only) continue;
        errno = 0;
        if (std::fflush(consumer.output) != 0) {
            int32_t& recorded = output_errno_of(context, i);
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
    int32_t& recorded = output_errno_of(context, index);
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
    if (consumer.kind->outcome != nullptr)
        consumer.earlier_records += consumer.kind->outcome(previous).records_written;
    if (consumer.kind->carry != nullptr) {
        const double piece_start =
            static_cast<double>(context->outputs.split.piece) * context->outputs.split.span;
        consumer.kind->carry(previous, next, piece_start, output);
    }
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
