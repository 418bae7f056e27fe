// GeoJSON (RFC 7946): one FeatureCollection; with --points a Point feature per fix as
// it comes, and at the end the track: a LineString, or a MultiLineString when it has
// several segments (its positions wait in the held text until the number is known).
// Positions are longitude, latitude and height above the WGS-84 ellipsoid, as the RFC
// defines them; a segment of one point repeats it, since a line has two or more.
#include <cstdio>
#include <cstring>

#include "epoch/message_log.h"
#include "text/number_text.h"
#include "track/track_context.h"
#include "track/track_text.h"

namespace skytrawl {

namespace {

void open_geojson(TrackContext* c) {
    write_text(c, "{\"type\":\"FeatureCollection\",\"features\":[\n");
}

void start_feature(TrackContext* c) {
    if (c->features++ != 0) write_text(c, ",\n");
}

const char* fix_name(PointFix fix) {
    switch (fix) {
    case PointFix::TwoD: return "2d";
    case PointFix::ThreeD: return "3d";
    case PointFix::Differential: return "dgps";
    case PointFix::DeadReckoning: break;
    }
    return "dr";
}

char* put_time_member(char* out, const char* name, const PointTime& time) {
    *out++ = '"';
    out = put_literal(out, name);
    out = put_literal(out, "\":");
    if (!time.known) return put_literal(out, "null");
    *out++ = '"';
    out = put_utc(out, time);
    *out++ = '"';
    return out;
}

void write_point_feature(TrackContext* c, const TrackPoint& p, const char* position, uint32_t length) {
    start_feature(c);
    char text[kPointTextSize];
    char* out = put_literal(text, "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":");
    std::memcpy(out, position, length);
    out += length;
    out = put_literal(out, "},\"properties\":{");
    out = put_time_member(out, "time", p.time);
    out = put_literal(out, ",\"fix\":\"");
    out = put_literal(out, fix_name(p.fix));
    out = put_literal(out, "\",\"satellites\":");
    out = put_decimal(out, uint32_t{p.satellites});
    out = put_literal(out, ",\"hdop\":");
    out = dilution_known(p.hdop) ? put_dilution(out, p.hdop) : put_literal(out, "null");
    out = put_literal(out, "}}");
    write_until(c, text, out);
}

// A segment of one point gets it once more.
void end_segment(TrackContext* c) {
    if (c->segment_points != 1) return;
    hold_text(c, ",", 1);
    hold_text(c, c->last_text, c->last_length);
}

void geojson_point(TrackContext* c, const TrackPoint& p, bool starts_segment) {
    char position[sizeof c->last_text];
    char* out = position;
    *out++ = '[';
    out = put_degrees(out, p.longitude);
    *out++ = ',';
    out = put_degrees(out, p.latitude);
    *out++ = ',';
    out = put_metres(out, p.height_ellipsoid);
    *out++ = ']';
    const uint32_t length = static_cast<uint32_t>(out - position);
    if (c->points_as_features) write_point_feature(c, p, position, length);

    if (starts_segment && c->written != 0) {
        end_segment(c);
        hold_text(c, "],[", 3);
        c->segment_points = 0;
    } else if (c->written != 0) {
        hold_text(c, ",", 1);
    }
    if (!hold_text(c, position, length) && c->written == 0)
        std::fprintf(
            stderr,
            "skytrawl: %sgeojson: no temporary file for the track's line; only its points are written\n",
            message_log_prefix());
    std::memcpy(c->last_text, position, length);
    c->last_length = length;
    ++c->segment_points;
    ++c->written;
    if (c->segments_written == 0 || starts_segment) ++c->segments_written;
    if (p.time.known) {
        if (!c->first_time_known) c->first_time = p.time;
        c->first_time_known = true;
        c->last_time = p.time;
    }
}

void close_geojson(TrackContext* c) {
    if (c->written != 0 && c->held != nullptr) {
        end_segment(c);
        const bool several = c->segments_written > 1;
        start_feature(c);
        write_text(
            c, several ? "{\"type\":\"Feature\",\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[["
                       : "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[");
        write_held(c);
        PointTime none{};
        char text[kPointTextSize];
        char* out = put_literal(text, several ? "]]},\"properties\":{" : "]},\"properties\":{");
        out = put_time_member(out, "start", c->first_time_known ? c->first_time : none);
        *out++ = ',';
        out = put_time_member(out, "end", c->first_time_known ? c->last_time : none);
        out = put_literal(out, ",\"points\":");
        out += std::sprintf(out, "%llu", static_cast<unsigned long long>(c->written));
        out = put_literal(out, ",\"segments\":");
        out = put_decimal(out, c->segments_written);
        out = put_literal(out, "}}");
        write_until(c, text, out);
    }
    write_text(c, "\n]}\n");
}

}  // namespace

const TrackFormat kGeojsonFormat = {true, open_geojson, geojson_point, close_geojson};

}  // namespace skytrawl
