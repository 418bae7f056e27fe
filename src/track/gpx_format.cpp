// GPX 1.1: one <trk>, a <trkseg> per segment, a <trkpt> per point with the elements in
// the order of the schema's wptType (ele, time, fix, sat, hdop, vdop, pdop).
#include <cstdio>

#include "text/number_text.h"
#include "track/track_context.h"
#include "track/track_text.h"

namespace skytrawl {

namespace {

void open_gpx(TrackContext* c) {
    write_text(c,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx version=\"1.1\" creator=\"skytrawl\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"http://www.topografix.com/"
               "GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n");
}

// GPX's fixType has no value for dead reckoning: such a point gives no <fix>.
const char* fix_text(PointFix fix) {
    switch (fix) {
    case PointFix::TwoD: return "<fix>2d</fix>";
    case PointFix::ThreeD: return "<fix>3d</fix>";
    case PointFix::Differential: return "<fix>dgps</fix>";
    case PointFix::DeadReckoning: break;
    }
    return "";
}

char* put_dilution_element(char* out, const char* name, uint8_t fifths) {
    if (!dilution_known(fifths)) return out;
    *out++ = '<';
    out = put_literal(out, name);
    *out++ = '>';
    out = put_dilution(out, fifths);
    out = put_literal(out, "</");
    out = put_literal(out, name);
    *out++ = '>';
    return out;
}

void gpx_point(TrackContext* c, const TrackPoint& p, bool starts_segment) {
    if (starts_segment) write_text(c, c->written == 0 ? "<trk>\n<trkseg>\n" : "</trkseg>\n<trkseg>\n");
    char line[kPointTextSize];
    char* out = put_literal(line, "<trkpt lat=\"");
    out = put_degrees(out, p.latitude);
    out = put_literal(out, "\" lon=\"");
    out = put_degrees(out, p.longitude);
    out = put_literal(out, "\"><ele>");
    out = put_metres(out, p.height);
    out = put_literal(out, "</ele>");
    if (p.time.known) {
        out = put_literal(out, "<time>");
        out = put_utc(out, p.time);
        out = put_literal(out, "</time>");
    }
    out = put_literal(out, fix_text(p.fix));
    out = put_literal(out, "<sat>");
    out = put_decimal(out, uint32_t{p.satellites});
    out = put_literal(out, "</sat>");
    out = put_dilution_element(out, "hdop", p.hdop);
    out = put_dilution_element(out, "vdop", p.vdop);
    out = put_dilution_element(out, "pdop", p.pdop);
    out = put_literal(out, "</trkpt>\n");
    write_until(c, line, out);
    ++c->written;
}

void close_gpx(TrackContext* c) {
    if (c->written != 0) write_text(c, "</trkseg>\n</trk>\n");
    write_text(c, "</gpx>\n");
}

}  // namespace

const TrackFormat kGpxFormat = {false, open_gpx, gpx_point, close_gpx};

}  // namespace skytrawl
