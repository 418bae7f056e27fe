#include "track/track_steps.h"

namespace skytrawl {

namespace {

constexpr int64_t kShortestGap = 10000;  // ms

PointTime point_time(const GeodeticNavigationRecord& g) {
    PointTime t{};
    int64_t milliseconds = 0;
    const bool clock = g.utc_hour < 24 && g.utc_minute < 60 && g.utc_second < 61000;
    if (!clock || g.utc_year < 1980 || g.utc_year > 9999 || !fix_utc_milliseconds(g, &milliseconds)) return t;
    t.known = true;
    t.milliseconds = milliseconds;
    t.year = g.utc_year;
    t.month = g.utc_month;
    t.day = g.utc_day;
    t.hour = g.utc_hour;
    t.minute = g.utc_minute;
    t.millisecond_of_minute = g.utc_second;
    return t;
}

TrackPoint point_of(const SecondFix& fix) {
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    TrackPoint p{};
    p.latitude = g.latitude;
    p.longitude = g.longitude;
    p.height = g.altitude_msl;
    p.height_ellipsoid = g.altitude_ellipsoid;
    p.time = point_time(g);
    p.fix = fix_kind_of(g.nav_type);
    p.satellites = g.svs_in_fix;
    p.hdop = g.hdop;
    p.pdop = fix.solution.pdop;
    p.vdop = fix.solution.vdop;
    return p;
}

// Counts a spacing and keeps the most frequent one (the first to reach a count on ties).
void count_spacing(TrackSteps* s, int64_t milliseconds) {
    const int64_t seconds = (milliseconds + 500) / 1000;
    if (seconds < 1 || seconds >= kSpacingBins) return;
    const uint32_t bin = static_cast<uint32_t>(seconds);
    ++s->spacing_counts[bin];
    if (s->usual_spacing == 0 || s->spacing_counts[bin] > s->spacing_counts[s->usual_spacing])
        s->usual_spacing = bin;
}

// Whether a point at this time starts a new segment; a point without a time does not.
bool starts_segment(TrackSteps* s, const PointTime& time) {
    if (!time.known) return false;
    const bool first = !s->has_last_time;
    const int64_t spacing = time.milliseconds - s->last_milliseconds;
    s->has_last_time = true;
    s->last_milliseconds = time.milliseconds;
    if (first) return false;
    if (spacing <= 0) return true;
    count_spacing(s, spacing);
    const int64_t usual_gap = int64_t{2000} * s->usual_spacing;
    return spacing > (usual_gap > kShortestGap ? usual_gap : kShortestGap);
}

void take_second(void* target, const SecondFix& fix) {
    TrackSteps* s = static_cast<TrackSteps*>(target);
    if (!fix.sound) return;
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    if (s->windowed && !window_keeps(s->window, g.extended_week, g.gps_tow / 1000.0)) return;
    const TrackPoint point = point_of(fix);
    const bool new_segment = starts_segment(s, point.time) || s->points == 0;
    if (new_segment) ++s->segments;
    ++s->points;
    s->sink.take(s->sink.target, point, new_segment);
}

}  // namespace

void track_steps_start(TrackSteps* s, const KindSetup& setup, PointSink sink) {
    *s = TrackSteps{};
    FixSourceSettings settings;
    settings.recording_day = setup.date_given ? setup.recording_day : kNoDay;
    settings.now = setup.now;
    settings.quiet = setup.quiet;
    fix_source_start(&s->fixes, settings);
    s->window = setup.window;
    s->windowed = setup.window.has_start || setup.window.has_end || setup.window.interval > 0.0;
    s->sink = sink;
}

void track_steps_take(TrackSteps* s, const DecodedMessage& message) {
    fix_source_take(&s->fixes, message.key, message.record, message.record_length, FixSink{take_second, s});
}

void track_steps_finish(TrackSteps* s) {
    fix_source_finish(&s->fixes, FixSink{take_second, s});
}

}  // namespace skytrawl
