#include "fix/fix_source.h"

#include <cstdio>

#include "codec/records_gnss.h"
#include "epoch/message_log.h"
#include "epoch/observation_epoch.h"

namespace skytrawl {

namespace {

constexpr int64_t kSecondsPerWeek = 604800;
constexpr uint32_t kWeekCounts = 1024;

int64_t gps_second(uint32_t week, uint32_t seconds_of_week) {
    return static_cast<int64_t>(week % kWeekCounts) * kSecondsPerWeek + seconds_of_week;
}

bool mid41_has_fix(const GeodeticNavigationRecord& r) {
    return (r.nav_type & 7u) != 0 && r.utc_year != 0;
}

constexpr int32_t kQuarterTurn = 900000000, kHalfTurn = 1800000000;  // degrees x 1e7

bool on_earth(const GeodeticNavigationRecord& g) {
    return g.latitude >= -kQuarterTurn && g.latitude <= kQuarterTurn && g.longitude >= -kHalfTurn &&
           g.longitude <= kHalfTurn;
}

void give_mid41(FixSource* s, const GeodeticNavigationRecord& r, int64_t second, bool ends_wait,
                const FixSink& sink) {
    SecondFix fix{};
    fix.solution.geodetic = r;
    fix.origin = FixOrigin::Mid41;
    fix.has_fix = mid41_has_fix(r);
    fix.sound = fix.has_fix && on_earth(r);
    fix.ends_wait = ends_wait;
    s->given_second = second;
    sink.take(sink.target, fix);
}

void give_mid2(FixSource* s, const MeasuredNavigationRecord& r, uint32_t slots, int64_t second,
               bool ends_wait, const FixSink& sink) {
    SecondFix fix{};
    fix.solution = fix_from_mid2(r, slots, &s->weeks);
    fix.origin = FixOrigin::Mid2;
    fix.has_fix = true;
    fix.sound = position_within_reach(r) && on_earth(fix.solution.geodetic);
    fix.ends_wait = ends_wait;
    if (s->weeks.inferred && !s->weeks.reference_is_date && !s->week_inference_reported) {
        s->week_inference_reported = true;
        std::fprintf(stderr,
                     "skytrawl: %sthe GPS week of MID 2 was inferred from its 10-bit count as the latest "
                     "such week not "
                     "after today; give --date YYYY-MM-DD (a day near the recording) if the dates are off\n",
                     message_log_prefix());
    }
    s->given_second = second;
    sink.take(sink.target, fix);
}

void give_mid67(FixSource* s, const GnssNavigationSolutionRecord& r, int64_t second, const FixSink& sink) {
    SecondFix fix{};
    fix.solution = fix_from_mid67(r);
    fix.origin = FixOrigin::Mid67;
    fix.has_fix = mid67_has_fix(r);
    fix.sound = fix.has_fix && on_earth(fix.solution.geodetic);
    s->given_second = second;
    sink.take(sink.target, fix);
}

// What is held for a second before `second` is given now: a MID 41 without a fix as it
// is, a MID 2 with a fix unless the receiver's MID 41s give fixes themselves.
void settle_before(FixSource* s, int64_t second, const FixSink& sink) {
    if (s->mid41_waits && s->waiting_second != second) {
        s->mid41_waits = false;
        give_mid41(s, s->waiting, s->waiting_second, true, sink);
    }
    if (s->mid2_held && s->held_second != second) {
        s->mid2_held = false;
        if (s->held_second != s->given_second && !s->last_mid41_had_fix)
            give_mid2(s, s->held, s->held_slots, s->held_second, false, sink);
    }
}

void take_mid41(FixSource* s, const GeodeticNavigationRecord& r, const FixSink& sink) {
    if (r.extended_week >= kWeekCounts) take_full_week(&s->weeks, r.extended_week);
    const int64_t second = gps_second(r.extended_week, r.gps_tow / 1000u);
    const bool fix = mid41_has_fix(r);
    s->last_mid41_had_fix = fix;
    settle_before(s, second, sink);
    // A MID 41 with a fix is given as it is, as every one the receiver sends.
    if (fix) {
        s->mid2_held = false;
        GeodeticNavigationRecord utc = r;
        correct_utc(&utc);
        give_mid41(s, utc, second, false, sink);
    } else if (s->mid2_held) {
        s->mid2_held = false;
        give_mid2(s, s->held, s->held_slots, second, false, sink);
    } else {
        s->mid41_waits = true;
        s->waiting_second = second;
        s->waiting = r;
    }
}

void take_mid2(FixSource* s, const MeasuredNavigationRecord& r, uint32_t slots, const FixSink& sink) {
    const int64_t second = gps_second(r.gps_week, r.gps_tow / 100u);
    settle_before(s, second, sink);
    if (s->mid41_waits) {  // of this second
        s->mid41_waits = false;
        if (mid2_has_fix(r) && second != s->given_second)
            give_mid2(s, r, slots, second, true, sink);
        else
            give_mid41(s, s->waiting, second, true, sink);
        return;
    }
    if (second == s->given_second || !mid2_has_fix(r)) return;
    if (s->mid2_held && s->held_second == second) return;  // the second's first MID 2 stands
    s->mid2_held = true;
    s->held_second = second;
    s->held = r;
    s->held_slots = slots;
}

}  // namespace

void fix_source_start(FixSource* s, const FixSourceSettings& settings) {
    *s = FixSource{};
    s->weeks = week_resolution_start(settings.recording_day, settings.now);
    s->given_second = kNoSecond;
    s->week_inference_reported = settings.quiet;  // as if given: a quiet run gives no advice
}

void fix_source_take(FixSource* s, MessageKey key, const MessageRecord& record, int32_t record_length,
                     const FixSink& sink) {
    switch (key) {
    case message_key(41):
        if (!s->seen_mid67_solution) take_mid41(s, record_as<GeodeticNavigationRecord>(record), sink);
        return;
    case message_key(2):
        if (!s->seen_mid67_solution)
            take_mid2(s, record_as<MeasuredNavigationRecord>(record),
                      measured_navigation_slots(record_length), sink);
        return;
    case message_key(7): {
        const ClockStatusRecord clock = record_as<ClockStatusRecord>(record);
        // A MID 7 before the receiver has its GPS time may carry a firmware default.
        if (clock_has_gps_time(clock)) take_full_week(&s->weeks, clock.gps_week);
        return;
    }
    case message_key(67, 1): {
        const GnssNavigationSolutionRecord r = record_as<GnssNavigationSolutionRecord>(record);
        if (!s->seen_mid67_solution) {
            settle_before(s, kNoSecond, sink);  // what MID 41 and MID 2 held goes first
            s->seen_mid67_solution = true;
        }
        take_full_week(&s->weeks, r.gps_week);
        const int64_t second = gps_second(r.gps_week, r.gps_tow / 1000u);
        if (second != s->given_second) give_mid67(s, r, second, sink);
        return;
    }
    default: return;
    }
}

void fix_source_end_wait(FixSource* s, const FixSink& sink) {
    if (!s->mid41_waits) return;
    s->mid41_waits = false;
    give_mid41(s, s->waiting, s->waiting_second, true, sink);
}

void fix_source_finish(FixSource* s, const FixSink& sink) {
    settle_before(s, kNoSecond, sink);
}

bool fix_utc_milliseconds(const GeodeticNavigationRecord& fix, int64_t* milliseconds) {
    int64_t day = 0;
    if (!day_of_date(fix.utc_year, fix.utc_month, fix.utc_day, &day)) return false;
    *milliseconds = ((day * 24 + fix.utc_hour) * 60 + fix.utc_minute) * int64_t{60000} + fix.utc_second;
    return true;
}

}  // namespace skytrawl
