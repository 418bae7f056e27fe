#include "rinex/rinex_nav.h"

#include <cstdio>
#include <new>

#include "codec/message_record.h"
#include "codec/records_gnss.h"
#include "epoch/observation_epoch.h"
#include "epoch/week_resolution.h"
#include "navmsg/ephemeris_validity.h"
#include "rinex/creation_time.h"
#include "rinex/nav_header.h"
#include "rinex/nav_record.h"
#include "rinex/rinex_nav_context.h"

namespace skytrawl {

RinexNavContext* rinex_nav_context_create(uint32_t version, int64_t now) {
    RinexNavContext* context = new (std::nothrow) RinexNavContext{};
    if (context == nullptr) return nullptr;
    context->version = version;
    std::snprintf(context->program_name, sizeof context->program_name, "%s", "skytrawl");
    format_creation_date_of(version, now, context->creation_date, sizeof context->creation_date);
    context->current_week = kNoMid7Week;
    context->date_week = -1;
    ephemeris_store_init(&context->store);
    return context;
}

namespace {

void* context_for(const KindSetup& setup, uint32_t version) {
    RinexNavContext* context = rinex_nav_context_create(version, setup.now);
    if (context != nullptr && setup.date_given) context->date_week = gps_week_of_day(setup.recording_day);
    return context;
}

}  // namespace

void* rinex_nav_context_create(const KindSetup& setup) {
    return context_for(setup, 2u);
}

void* rinex3_nav_context_create(const KindSetup& setup) {
    return context_for(setup, 3u);
}

uint32_t full_broadcast_week(const RinexNavContext& context, uint32_t broadcast_week) {
    const uint32_t count = broadcast_week & 0x3FFu;
    // Only the bits above the count are taken from the receiver's week: 1797 & 0xFC00 = 1024, and
    // count 774 then gives 1798. A full week seen from the receiver overrules the date.
    if (context.full_week_seen || context.date_week < 0)
        return count | (static_cast<uint32_t>(context.current_week) & 0xFC00u);
    // The candidates of the count around the day's week; the nearest wins.
    const int32_t era = context.date_week - context.date_week % 1024;
    // Starts in the era of the date's week. With date_week 2050 and count 1020 that is 2048 + 1020
    // = 3068, 1018 weeks off; the candidate 2044 is 6 weeks off and wins. Both candidates are
    // computed before the loop changes best, and on equal distance the first choice stays.
    int32_t best = era + static_cast<int32_t>(count);
    for (const int32_t candidate : {best - 1024, best + 1024}) {
        const int32_t distance =
            candidate > context.date_week ? candidate - context.date_week : context.date_week - candidate;
        const int32_t best_distance =
            best > context.date_week ? best - context.date_week : context.date_week - best;
        if (candidate >= 0 && distance < best_distance) best = candidate;
    }
    return static_cast<uint32_t>(best);
}

void rinex_nav_context_release(void* context) {
    delete static_cast<RinexNavContext*>(context);
}

int32_t process_subframe(RinexNavContext* context, const SubframeDataRecord& record, FILE* output) {
    int32_t result = ephemeris_store_add(&record, &context->store);
    if (result <= kStoreNothingNew) return result;
    const SatelliteEphemeris* entry = ephemeris_store_lookup(&context->store, record.sv_id);
    if (entry == nullptr) return -1;
    if (context->record_sink.take != nullptr) {
        if (ephemeris_record_due(result, entry)) {
            context->record_sink.take(context->record_sink.target, *context, *entry);
            ++context->records_written;
        }
        return 0;
    }

    if (context->header_written == 0) {
        context->header_written = write_nav_header(output, context, entry);
    } else if (context->iono_written == 0 && result == kStoreIonoUtcTaken) {
        context->iono_written = write_iono_utc_lines(output, context, entry);
    }
    if (ephemeris_record_due(result, entry))
        context->records_written += write_nav_record(output, context, entry);
    return 0;
}

KindOutcome rinex_nav_outcome(void* context) {
    return {static_cast<const RinexNavContext*>(context)->records_written, false};
}

void rinex_nav_carry(void* previous, void* next, double piece_start, FILE* output) {
    const RinexNavContext& before = *static_cast<RinexNavContext*>(previous);
    RinexNavContext* context = static_cast<RinexNavContext*>(next);
    context->current_week = before.current_week;
    context->full_week_seen = before.full_week_seen;
    context->store = before.store;
    keep_current_ephemerides(&context->store, piece_start);
    for (const SatelliteEphemeris& entry : context->store.satellites) {
        if (!ephemeris_is_complete(&entry)) continue;
        if (context->header_written == 0) context->header_written = write_nav_header(output, context, &entry);
        context->records_written += write_nav_record(output, context, &entry);
    }
}

namespace {

constexpr uint32_t kWeekCounts = 1024;

// The flag is not cleared again during the run, so a later MID 7 with too few satellites cannot
// replace this week.
void take_week(RinexNavContext* context, uint16_t week) {
    context->current_week = week;
    context->full_week_seen = true;
}

}  // namespace

void rinex_nav_handle_message(void* opaque_context, const DecodedMessage& message, FILE* output) {
    RinexNavContext* context = static_cast<RinexNavContext*>(opaque_context);
    switch (message.key) {
    // Verified subframes of SiRFstarIV receivers come in MID 56 SID 5, the same record.
    case message_key(8):
    case message_key(56, 5):
        process_subframe(context, record_as<SubframeDataRecord>(message.record), output);
        break;
    case message_key(7): {
        // A MID 7 before the first fix may carry a firmware default (a phone says 1635
        // before its fix and 1797 after): it serves only until a full week is known.
        const ClockStatusRecord clock = record_as<ClockStatusRecord>(message.record);
        if (clock_has_gps_time(clock)) {
            take_week(context, clock.gps_week);
        } else if (!context->full_week_seen) {
            context->current_week = clock.gps_week;
        }
        break;
    }
    case message_key(41): {
        const uint16_t week = record_as<GeodeticNavigationRecord>(message.record).extended_week;
        if (week >= kWeekCounts) take_week(context, week);  // a 10-bit count is no full week
        break;
    }
    case message_key(67, 1):
        take_week(context, record_as<GnssNavigationSolutionRecord>(message.record).gps_week);
        break;
    default: break;
    }
}

}  // namespace skytrawl
