// KML 2.2: a Document with a Placemark per segment holding a gx:Track (its <when>s,
// then its <gx:coord>s, as the extension's schema orders them: the coordinates wait in
// the held text until the segment ends) and a Start and an End placemark; heights
// above mean sea level (altitudeMode absolute). A gx:Track pairs each coordinate with
// a time, so a point without one is left out.
#include <cstdio>

#include "track/track_context.h"
#include "track/track_text.h"

namespace skytrawl {

namespace {

void open_kml(TrackContext* c) {
    write_text(
        c,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
        "<Document>\n<name>skytrawl track</name>\n");
}

// "lon<separator>lat<separator>height"
char* put_position(char* out, const TrackPoint& p, char separator) {
    out = put_degrees(out, p.longitude);
    *out++ = separator;
    out = put_degrees(out, p.latitude);
    *out++ = separator;
    return put_metres(out, p.height);
}

void write_placemark(TrackContext* c, const char* name, const TrackPoint& p) {
    char text[kPointTextSize];
    char* out = put_literal(text, "<Placemark>\n<name>");
    out = put_literal(out, name);
    out = put_literal(out, "</name>\n<TimeStamp><when>");
    out = put_utc(out, p.time);
    out = put_literal(out, "</when></TimeStamp>\n<Point><altitudeMode>absolute</altitudeMode><coordinates>");
    out = put_position(out, p, ',');
    out = put_literal(out, "</coordinates></Point>\n</Placemark>\n");
    write_until(c, text, out);
}

void close_segment(TrackContext* c) {
    if (c->segment_points == 0) return;
    write_held(c);
    write_text(c, "</gx:Track>\n</Placemark>\n");
    c->segment_points = 0;
}

void kml_point(TrackContext* c, const TrackPoint& p, bool starts_segment) {
    if (!p.time.known) return;
    if (c->written == 0) write_placemark(c, "Start", p);
    if (starts_segment) close_segment(c);
    if (c->segment_points == 0) {
        ++c->segments_written;
        std::fprintf(
            c->output,
            "<Placemark>\n<name>Segment %u</name>\n<gx:Track>\n<altitudeMode>absolute</altitudeMode>\n",
            c->segments_written);
    }
    char when[kPointTextSize];
    char* out = put_literal(when, "<when>");
    out = put_utc(out, p.time);
    out = put_literal(out, "</when>\n");
    write_until(c, when, out);
    char coord[kPointTextSize];
    out = put_literal(coord, "<gx:coord>");
    out = put_position(out, p, ' ');
    out = put_literal(out, "</gx:coord>\n");
    const uint32_t length = static_cast<uint32_t>(out - coord);
    if (!hold_text(c, coord, length)) std::fwrite(coord, 1, length, c->output);
    ++c->segment_points;
    ++c->written;
    c->last = p;
}

void close_kml(TrackContext* c) {
    close_segment(c);
    if (c->written != 0) write_placemark(c, "End", c->last);
    write_text(c, "</Document>\n</kml>\n");
}

}  // namespace

const TrackFormat kKmlFormat = {true, open_kml, kml_point, close_kml};

}  // namespace skytrawl
