#include "nmea/message_sentences.h"

#include <cstring>
#include <new>

#include "codec/records_gnss.h"
#include "fix/solution_fix.h"
#include "nmea/gnss_sentences.h"
#include "nmea/sentence.h"
#include "nmea/sentence_range.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

struct Writer {
    NmeaContext* context;
    FILE* output;
};

// Every sentence that reaches the output is counted; outside the time window none does,
// nor a standard one that a damaged message made longer than NMEA allows.
void write_out(void* target, const char* sentence, uint32_t length) {
    Writer* w = static_cast<Writer*>(target);
    if (!w->context->window_open || !sentence_length_allowed(sentence, length)) return;
    std::fwrite(sentence, 1, length, w->output);
    ++w->context->sentences_written;
}

// A fix's time opens or closes the window for its sentences and those after it.
void take_fix_time(NmeaContext* c, const GeodeticNavigationRecord& fix) {
    if (!c->windowed) return;
    count_epoch_seen(&c->fix_times, fix.extended_week, fix.gps_tow / 1000.0);
    c->window_open = window_keeps_counted(&c->fix_times, c->window, fix.extended_week, fix.gps_tow / 1000.0);
}

void flush_deferred(NmeaContext* c, FILE* output) {
    if (c->deferred_length != 0 && c->window_open) {
        std::fwrite(c->deferred, 1, c->deferred_length, output);
        c->sentences_written += c->deferred_sentences;
    }
    c->deferred_length = 0;
    c->deferred_sentences = 0;
}

void write_mid41_set(NmeaContext* c, const GeodeticNavigationRecord& r, FILE* output) {
    MessageRecord record;
    std::memcpy(record.bytes, &r, sizeof r);
    take_fix_time(c, r);
    Writer w{c, output};
    write_message_sentences(message_key(41), record, sizeof r, write_out, &w);
}

// One sentence of a standard builder, with another talker and a closing text if given;
// none when its fields are out of range.
using GeodeticBuilder = uint32_t (*)(const GeodeticNavigationRecord*, char*, uint32_t*);
void emit_built(GeodeticBuilder build, GeodeticSentence sentence, const GeodeticNavigationRecord& g,
                const char* talker, const char* tail, const SentenceSink& sink) {
    if (!geodetic_sentence_in_range(sentence, g)) return;
    BodyText b;
    uint32_t capacity = kBodyTextSize;
    if (build(&g, b.text, &capacity) != 0) return;
    b.length = capacity;
    if (talker) std::memcpy(b.text, talker, 2);
    if (tail) put_text(b, tail);
    emit_body(b, sink);
}

void write_mid2_set(NmeaContext* c, const SolutionFix& fix, FILE* output) {
    take_fix_time(c, fix.geodetic);
    Writer w{c, output};
    const SentenceSink sink{write_out, &w};
    emit_built(build_gga, GeodeticSentence::Gga, fix.geodetic, nullptr, nullptr, sink);
    emit_built(build_rmc, GeodeticSentence::Rmc, fix.geodetic, nullptr, nullptr, sink);
    emit_built(build_gll, GeodeticSentence::Gll, fix.geodetic, nullptr, nullptr, sink);
    uint32_t numbers[kChannelsWide];
    for (uint32_t i = 0; i < fix.used_count; ++i)
        numbers[i] = fix.used[i] >= 120 ? fix.used[i] - 87 : fix.used[i];
    BodyText gsa;
    put_gsa(gsa, "GP", fix, numbers, fix.used_count, 0);
    emit_body(gsa, sink);
    emit_built(build_vtg, GeodeticSentence::Vtg, fix.geodetic, nullptr, nullptr, sink);
}

void write_mid67_set(NmeaContext* c, const SolutionFix& fix, FILE* output) {
    take_fix_time(c, fix.geodetic);
    Writer w{c, output};
    const SentenceSink sink{write_out, &w};
    const GnssSatellite* set = c->complete_seen ? c->complete : nullptr;
    const uint32_t count = c->complete_seen ? c->complete_count : 0;
    const char* talker = c->multi_gnss ? solution_talker(set, count) : nullptr;
    emit_built(build_gga, GeodeticSentence::Gga, fix.geodetic, talker, nullptr, sink);
    // NMEA 4.10 closes RMC with the navigational status: V, none given.
    emit_built(build_rmc, GeodeticSentence::Rmc, fix.geodetic, talker, c->multi_gnss ? ",V" : nullptr, sink);
    emit_built(build_gll, GeodeticSentence::Gll, fix.geodetic, talker, nullptr, sink);
    emit_set_gsa(fix, set, count, c->multi_gnss, sink);
    emit_built(build_vtg, GeodeticSentence::Vtg, fix.geodetic, talker, nullptr, sink);
}

// One second's fix as its sentence set; the sentences that waited behind it follow.
void write_second(void* target, const SecondFix& fix) {
    Writer* w = static_cast<Writer*>(target);
    switch (fix.origin) {
    case FixOrigin::Mid41: write_mid41_set(w->context, fix.solution.geodetic, w->output); break;
    case FixOrigin::Mid2: write_mid2_set(w->context, fix.solution, w->output); break;
    case FixOrigin::Mid67: write_mid67_set(w->context, fix.solution, w->output); break;
    }
    if (fix.ends_wait) flush_deferred(w->context, w->output);
}

// Sentences of other messages keep their place behind a MID 41 that waits.
void write_in_order(void* target, const char* sentence, uint32_t length) {
    Writer* w = static_cast<Writer*>(target);
    NmeaContext* c = w->context;
    if (c->fixes.mid41_waits) {
        if (!sentence_length_allowed(sentence, length)) return;  // as write_out would
        if (c->deferred_length + length <= kDeferredSize) {
            std::memcpy(c->deferred + c->deferred_length, sentence, length);
            c->deferred_length += length;
            ++c->deferred_sentences;
            return;
        }
        // No more room: the MID 41 goes as it is.
        fix_source_end_wait(&c->fixes, FixSink{write_second, w});
    }
    write_out(w, sentence, length);
}

// A MID 67 SID 16 message: gathered into its set; a complete set gives GSV.
void take_satellite_data(NmeaContext* c, const GnssSatelliteDataRecord& r, Writer* w) {
    const uint32_t number = r.message_info & 0xFu, total = r.message_info >> 4;
    if (number == 1 || number != c->set_next || total != c->set_total) {
        c->set_count = 0;
        c->set_total = number == 1 ? total : 0;  // a set is gathered from its first message on
        c->set_next = 1;
    }
    if (c->set_total == 0 || total == 0) return;
    for (const GnssSatellite& s : r.satellites) {
        if (s.info == 0 || c->set_count >= kSetSatellitesMax) continue;
        c->set[c->set_count++] = s;
        const GnssSystem system = gnss_system(s);
        if (system == GnssSystem::Glonass || system == GnssSystem::Galileo || system == GnssSystem::BeiDou)
            c->multi_gnss = true;
    }
    if (number < total) {
        c->set_next = number + 1;
        return;
    }
    std::memcpy(c->complete, c->set, c->set_count * sizeof(GnssSatellite));
    c->complete_count = c->set_count;
    c->complete_seen = true;
    c->set_total = 0;
    emit_set_gsv(c->complete, c->complete_count, c->multi_gnss, SentenceSink{write_in_order, w});
}

}  // namespace

void write_message_sentences(MessageKey key, const MessageRecord& record, int32_t record_length,
                             void (*write)(void* target, const char* sentence, uint32_t length),
                             void* target) {
    char sentence[kSentenceBufferSize];
    // The sentences of MID 232 SID 1 are numbered from 0, those of every other message from 1.
    uint32_t number = key == message_key(232, 1) ? 0u : 1u;
    for (uint32_t written = 1;; ++written) {
        uint32_t size = sizeof sentence;
        SentenceSequence sequence = number;
        // A failure ends the message's sentences; those already written stay written. A
        // sentence out of range is left out and the next one built.
        const uint32_t status = frame_sentence(key, &record, record_length, sentence, &size, &sequence);
        if (status != 0 && status != kNmeaOutOfRange) return;
        if (status == 0) write(target, sentence, size - 1);
        if (written >= sentence_total(sequence)) return;
        number = sentence_number(sequence) + 1;
    }
}

void nmea_take_message(NmeaContext* c, MessageKey key, const MessageRecord& record, int32_t record_length,
                       FILE* output) {
    Writer w{c, output};
    switch (key) {
    case message_key(41):
    case message_key(2):
    case message_key(7):
    case message_key(67, 1):
        fix_source_take(&c->fixes, key, record, record_length, FixSink{write_second, &w});
        return;
    case message_key(67, 16): take_satellite_data(c, record_as<GnssSatelliteDataRecord>(record), &w); return;
    case message_key(4):
        if (c->complete_seen) return;  // the MID 67 sets give the satellites in view
        break;
    default: break;
    }
    write_message_sentences(key, record, record_length, write_in_order, &w);
}

NmeaContext* nmea_context_create(const NmeaSettings& settings) {
    NmeaContext* c = new (std::nothrow) NmeaContext{};
    if (c == nullptr) return nullptr;
    FixSourceSettings fixes;
    fixes.recording_day = settings.recording_day;
    fixes.now = settings.now;
    fixes.quiet = settings.quiet;
    fix_source_start(&c->fixes, fixes);
    c->window = settings.window;
    c->windowed = settings.window.has_start || settings.window.has_end || settings.window.interval > 0.0;
    // Before the first fix the sentences go out unless the window has a start.
    c->window_open = !settings.window.has_start;
    return c;
}

void nmea_context_release(NmeaContext* context) {
    delete context;
}

void nmea_write_held(NmeaContext* c, FILE* output) {
    if (c == nullptr) return;
    Writer w{c, output};
    fix_source_finish(&c->fixes, FixSink{write_second, &w});
    flush_deferred(c, output);
}

}  // namespace skytrawl
