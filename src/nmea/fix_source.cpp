#include "nmea/fix_source.h"

#include <cstring>
#include <new>

#include "codec/records_gnss.h"
#include "nmea/gnss_sentences.h"
#include "nmea/sentence.h"
#include "nmea/solution_fix.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

constexpr int64_t kSecondsPerWeek = 604800;
constexpr uint32_t kWeekCounts = 1024;
constexpr uint32_t kFullWeekSatellites = 3;  // a MID 7 with fewer may carry a firmware default

int64_t gps_second(uint32_t week, uint32_t seconds_of_week) {
    return static_cast<int64_t>(week % kWeekCounts) * kSecondsPerWeek + seconds_of_week;
}

bool mid41_has_fix(const GeodeticNavigationRecord& r) {
    return (r.nav_type & 7u) != 0 && r.utc_year != 0;
}

struct Writer {
    NmeaContext* context;
    FILE* output;
};

// Every sentence that reaches the output is counted; outside the time window none does.
void write_out(void* target, const char* sentence, uint32_t length) {
    Writer* w = static_cast<Writer*>(target);
    if (!w->context->window_open) return;
    std::fwrite(sentence, 1, length, w->output);
    ++w->context->sentences_written;
}

// A fix's time opens or closes the window for its sentences and those after it.
void take_fix_time(NmeaContext* c, const GeodeticNavigationRecord& fix) {
    if (!c->windowed) return;
    c->window_open = window_keeps(c->window, fix.extended_week, fix.gps_tow / 1000.0);
}

void flush_deferred(NmeaContext* c, FILE* output) {
    if (c->deferred_length != 0 && c->window_open) {
        std::fwrite(c->deferred, 1, c->deferred_length, output);
        c->sentences_written += c->deferred_sentences;
    }
    c->deferred_length = 0;
    c->deferred_sentences = 0;
}

void write_mid41_set(NmeaContext* c, const GeodeticNavigationRecord& r, FILE* output, int64_t second) {
    MessageRecord record;
    std::memcpy(record.bytes, &r, sizeof r);
    take_fix_time(c, r);
    Writer w{c, output};
    write_message_sentences(message_key(41), record, sizeof r, write_out, &w);
    c->written_second = second;
}

// One sentence of a standard builder, with another talker and a closing text if given.
using GeodeticBuilder = uint32_t (*)(const GeodeticNavigationRecord*, char*, uint32_t*);
void emit_built(GeodeticBuilder build, const GeodeticNavigationRecord& g, const char* talker,
                const char* tail, const SentenceSink& sink) {
    BodyText b;
    uint32_t capacity = kBodyTextSize;
    if (build(&g, b.text, &capacity) != 0) return;
    b.length = capacity;
    if (talker) std::memcpy(b.text, talker, 2);
    if (tail) put_text(b, tail);
    emit_body(b, sink);
}

void write_mid2_set(NmeaContext* c, const MeasuredNavigationRecord& r, uint32_t slots, FILE* output,
                    int64_t second) {
    const SolutionFix fix = fix_from_mid2(r, slots, &c->weeks);
    if (c->weeks.inferred && !c->weeks.reference_is_date && !c->week_inference_reported) {
        c->week_inference_reported = true;
        std::fputs(
            "skytrawl: the GPS week of MID 2 was inferred from its 10-bit count as the latest such week not "
            "after today; give --date YYYY-MM-DD (a day near the recording) if the dates are off\n",
            stderr);
    }
    take_fix_time(c, fix.geodetic);
    Writer w{c, output};
    const SentenceSink sink{write_out, &w};
    emit_built(build_gga, fix.geodetic, nullptr, nullptr, sink);
    emit_built(build_rmc, fix.geodetic, nullptr, nullptr, sink);
    emit_built(build_gll, fix.geodetic, nullptr, nullptr, sink);
    uint32_t numbers[kChannelsWide];
    for (uint32_t i = 0; i < fix.used_count; ++i)
        numbers[i] = fix.used[i] >= 120 ? fix.used[i] - 87 : fix.used[i];
    BodyText gsa;
    put_gsa(gsa, "GP", fix, numbers, fix.used_count, 0);
    emit_body(gsa, sink);
    emit_built(build_vtg, fix.geodetic, nullptr, nullptr, sink);
    c->written_second = second;
}

void write_mid67_set(NmeaContext* c, const GnssNavigationSolutionRecord& r, FILE* output) {
    const SolutionFix fix = fix_from_mid67(r);
    take_fix_time(c, fix.geodetic);
    Writer w{c, output};
    const SentenceSink sink{write_out, &w};
    const GnssSatellite* set = c->complete_seen ? c->complete : nullptr;
    const uint32_t count = c->complete_seen ? c->complete_count : 0;
    const char* talker = c->multi_gnss ? solution_talker(set, count) : nullptr;
    emit_built(build_gga, fix.geodetic, talker, nullptr, sink);
    // NMEA 4.10 closes RMC with the navigational status: V, none given.
    emit_built(build_rmc, fix.geodetic, talker, c->multi_gnss ? ",V" : nullptr, sink);
    emit_built(build_gll, fix.geodetic, talker, nullptr, sink);
    emit_set_gsa(fix, set, count, c->multi_gnss, sink);
    emit_built(build_vtg, fix.geodetic, talker, nullptr, sink);
    c->written_second = gps_second(r.gps_week, r.gps_tow / 1000u);
}

// What is held for a second before `second` is written now: a MID 41 without a fix as
// it is, a MID 2 with a fix unless the receiver's MID 41s give fixes themselves.
void settle_before(NmeaContext* c, int64_t second, FILE* output) {
    if (c->mid41_pending && c->pending_second != second) {
        c->mid41_pending = false;
        write_mid41_set(c, c->pending, output, c->pending_second);
        flush_deferred(c, output);
    }
    if (c->mid2_held && c->held_second != second) {
        c->mid2_held = false;
        if (c->held_second != c->written_second && !c->last_mid41_had_fix)
            write_mid2_set(c, c->held, c->held_slots, output, c->held_second);
    }
}

void take_mid41(NmeaContext* c, const GeodeticNavigationRecord& r, FILE* output) {
    if (r.extended_week >= kWeekCounts) take_full_week(&c->weeks, r.extended_week);
    const int64_t second = gps_second(r.extended_week, r.gps_tow / 1000u);
    const bool fix = mid41_has_fix(r);
    c->seen_mid41 = true;
    c->last_mid41_had_fix = fix;
    settle_before(c, second, output);
    // A MID 41 with a fix is written as it is, as every one the receiver sends.
    if (fix) {
        c->mid2_held = false;
        GeodeticNavigationRecord utc = r;
        correct_utc(&utc);
        write_mid41_set(c, utc, output, second);
    } else if (c->mid2_held) {
        c->mid2_held = false;
        write_mid2_set(c, c->held, c->held_slots, output, second);
    } else {
        c->mid41_pending = true;
        c->pending_second = second;
        c->pending = r;
    }
}

void take_mid2(NmeaContext* c, const MeasuredNavigationRecord& r, uint32_t slots, FILE* output) {
    const int64_t second = gps_second(r.gps_week, r.gps_tow / 100u);
    settle_before(c, second, output);
    if (c->mid41_pending) {  // of this second
        c->mid41_pending = false;
        if (mid2_has_fix(r) && second != c->written_second)
            write_mid2_set(c, r, slots, output, second);
        else
            write_mid41_set(c, c->pending, output, second);
        flush_deferred(c, output);
        return;
    }
    if (second == c->written_second || !mid2_has_fix(r)) return;
    if (c->mid2_held && c->held_second == second) return;  // the second's first MID 2 stands
    c->mid2_held = true;
    c->held_second = second;
    c->held = r;
    c->held_slots = slots;
}

// Sentences of other messages keep their place behind a MID 41 that waits.
void write_in_order(void* target, const char* sentence, uint32_t length) {
    Writer* w = static_cast<Writer*>(target);
    NmeaContext* c = w->context;
    if (c->mid41_pending) {
        if (c->deferred_length + length <= kDeferredSize) {
            std::memcpy(c->deferred + c->deferred_length, sentence, length);
            c->deferred_length += length;
            ++c->deferred_sentences;
            return;
        }
        c->mid41_pending = false;  // no more room: the MID 41 goes as it is
        write_mid41_set(c, c->pending, w->output, c->pending_second);
        flush_deferred(c, w->output);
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
        // A failure ends the message's sentences; those already written stay written.
        if (frame_sentence(key, &record, record_length, sentence, &size, &sequence) != 0) return;
        write(target, sentence, size - 1);
        if (written >= sentence_total(sequence)) return;
        number = sentence_number(sequence) + 1;
    }
}

void nmea_take_message(NmeaContext* c, MessageKey key, const MessageRecord& record, int32_t record_length,
                       FILE* output) {
    Writer w{c, output};
    switch (key) {
    case message_key(41):
        if (!c->seen_mid67_solution) take_mid41(c, record_as<GeodeticNavigationRecord>(record), output);
        return;
    case message_key(2):
        if (!c->seen_mid67_solution)
            take_mid2(c, record_as<MeasuredNavigationRecord>(record),
                      measured_navigation_slots(record_length), output);
        return;
    case message_key(7): {
        const ClockStatusRecord clock = record_as<ClockStatusRecord>(record);
        if (clock.sv_count >= kFullWeekSatellites) take_full_week(&c->weeks, clock.gps_week);
        return;
    }
    case message_key(67, 1): {
        const GnssNavigationSolutionRecord r = record_as<GnssNavigationSolutionRecord>(record);
        if (!c->seen_mid67_solution) {
            settle_before(c, kNoSecond, output);  // what MID 41 and MID 2 held goes first
            c->seen_mid67_solution = true;
        }
        take_full_week(&c->weeks, r.gps_week);
        if (gps_second(r.gps_week, r.gps_tow / 1000u) != c->written_second) write_mid67_set(c, r, output);
        return;
    }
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
    c->weeks = week_resolution_start(settings.recording_day, settings.now);
    c->written_second = kNoSecond;
    c->window = settings.window;
    c->week_inference_reported = settings.quiet;  // as if given: a quiet run gives no advice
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
    settle_before(c, kNoSecond, output);
    flush_deferred(c, output);
}

}  // namespace skytrawl
