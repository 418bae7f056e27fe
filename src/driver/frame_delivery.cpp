#include "driver/frame_delivery.h"

#include <cerrno>
#include <cstdio>

#include "codec/status.h"
#include "driver/consumers.h"
#include "driver/diagnostics.h"
#include "driver/output_names.h"
#include "driver/split_outputs.h"
#include "epoch/run_clock.h"

namespace skytrawl {

namespace {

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

}  // namespace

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
        counts_read |= context->outputs.consumers[i].kind->take_counts != nullptr;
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
            int32_t& recorded = consumer_output_errno(context, i);
            if (recorded == 0) recorded = errno != 0 ? errno : EIO;
            return false;
        }
    }
    return true;
}

}  // namespace skytrawl
