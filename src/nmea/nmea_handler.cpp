#include <cstdio>

#include "nmea/message_sentences.h"
#include "nmea/nmea.h"
#include "nmea/nmea_context.h"
#include "nmea/sentence.h"
#include "nmea/sentence_range.h"

namespace skytrawl {

namespace {

void write_to_file(void* target, const char* sentence, uint32_t length) {
    if (sentence_length_allowed(sentence, length))
        std::fwrite(sentence, 1, length, static_cast<FILE*>(target));
}

}  // namespace

void* nmea_context_create(const KindSetup& setup) {
    NmeaSettings settings;
    // Without a given date the day becomes kNoDay, whatever setup.recording_day holds.
    settings.recording_day = setup.date_given ? setup.recording_day : kNoDay;
    settings.now = setup.now;
    settings.window = setup.window;
    settings.quiet = setup.quiet;
    return nmea_context_create(settings);
}

void nmea_context_release(void* context) {
    // The cast selects the overload for NmeaContext; without it this function would call itself.
    // The same holds for nmea_write_held.
    nmea_context_release(static_cast<NmeaContext*>(context));
}

void nmea_handle_message(void* context, const DecodedMessage& message, FILE* output) {
    if (context == nullptr)
        write_message_sentences(message.key, message.record, message.record_length, write_to_file, output);
    else
        nmea_take_message(static_cast<NmeaContext*>(context), message.key, message.record,
                          message.record_length, output);
}

void nmea_write_held(void* context, FILE* output) {
    nmea_write_held(static_cast<NmeaContext*>(context), output);
}

KindOutcome nmea_outcome(void* context) {
    const NmeaContext* c = static_cast<const NmeaContext*>(context);
    return {c->sentences_written, false, c->fix_times};
}

}  // namespace skytrawl
