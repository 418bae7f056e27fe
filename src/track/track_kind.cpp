#include <cstring>
#include <new>

#include "track/track.h"
#include "track/track_context.h"

namespace skytrawl {

namespace {

// The temporary file of the held text, made once.
FILE* held_file(TrackContext* c) {
    if (!c->held_tried) {
        c->held_tried = true;
        c->held = std::tmpfile();
    }
    return c->held;
}

void take_point(void* target, const TrackPoint& point, bool starts_segment) {
    TrackContext* c = static_cast<TrackContext*>(target);
    if (!c->opened) {
        c->opened = true;
        c->format->open(c);
    }
    c->format->point(c, point, starts_segment);
}

void* create_with(const KindSetup& setup, const TrackFormat* format) {
    TrackContext* c = new (std::nothrow) TrackContext{};
    if (c == nullptr) return nullptr;
    c->format = format;
    c->points_as_features = setup.track.points;
    c->frames_delivered = setup.frames_delivered;
    track_steps_start(&c->steps, setup, PointSink{take_point, c});
    if (format->holds_text) held_file(c);
    return c;
}

}  // namespace

void* gpx_context_create(const KindSetup& setup) {
    return create_with(setup, &kGpxFormat);
}

void* kml_context_create(const KindSetup& setup) {
    return create_with(setup, &kKmlFormat);
}

void* geojson_context_create(const KindSetup& setup) {
    return create_with(setup, &kGeojsonFormat);
}

void track_handle_message(void* context, const DecodedMessage& message, FILE* output) {
    TrackContext* c = static_cast<TrackContext*>(context);
    if (c->closed) return;
    c->output = output;
    track_steps_take(&c->steps, message);
}

void track_finish(void* context, FILE* output) {
    TrackContext* c = static_cast<TrackContext*>(context);
    if (c->closed) return;
    c->output = output;
    track_steps_finish(&c->steps);
    const bool no_log = c->frames_delivered != nullptr && *c->frames_delivered == 0;
    if (!c->opened && no_log) return;
    if (!c->opened) {
        c->opened = true;
        c->format->open(c);
    }
    c->format->close(c);
    c->closed = true;
}

KindOutcome track_outcome(void* context) {
    return {static_cast<const TrackContext*>(context)->written, false};
}

void track_context_release(void* context) {
    TrackContext* c = static_cast<TrackContext*>(context);
    if (c->held != nullptr) std::fclose(c->held);
    delete c;
}

void write_text(TrackContext* c, const char* text) {
    std::fputs(text, c->output);
}

void write_until(TrackContext* c, const char* begin, const char* end) {
    std::fwrite(begin, 1, static_cast<size_t>(end - begin), c->output);
}

bool hold_text(TrackContext* c, const char* text, uint32_t length) {
    if (held_file(c) == nullptr) return false;
    std::fwrite(text, 1, length, c->held);
    c->held_length += length;
    return true;
}

void write_held(TrackContext* c) {
    if (c->held == nullptr) return;
    std::rewind(c->held);  // flushes what was written
    char block[8192];
    uint64_t left = c->held_length;
    while (left > 0) {
        const size_t n = std::fread(block, 1, left < sizeof block ? left : sizeof block, c->held);
        if (n == 0) break;
        std::fwrite(block, 1, n, c->output);
        left -= n;
    }
    // What comes next is written over what was copied; only held_length bytes count.
    std::rewind(c->held);
    c->held_length = 0;
}

}  // namespace skytrawl
