// The state of a track kind over a run: the points' steps, where the document stands
// and what its format holds back (the coordinates of a KML segment, the GeoJSON line).
#pragma once
#include <cstdint>
#include <cstdio>

#include "track/track_steps.h"

namespace skytrawl {

struct TrackContext;

// One row per format: the document's opening, a point, and its closing.
struct TrackFormat {
    bool holds_text;  // its temporary file is made before the input (not on a live path)
    void (*open)(TrackContext* c);
    void (*point)(TrackContext* c, const TrackPoint& point, bool starts_segment);
    void (*close)(TrackContext* c);
};

struct TrackContext {
    TrackSteps steps;
    const TrackFormat* format;
    bool points_as_features;  // geojson --points
    // The reader's count of frames: an input without any gets no document (it is no log).
    const uint64_t* frames_delivered;
    FILE* output;  // the run's, while a message or the finish is handled
    bool opened;
    bool closed;
    uint64_t written;  // points in the document
    // Text held back until its place comes, in a temporary file (a KML segment's
    // coordinates, the GeoJSON line); nullptr when none could be made: the KML
    // coordinates then go beside their times.
    FILE* held;
    bool held_tried;
    uint64_t held_length;
    uint32_t segment_points;  // points of the open segment
    uint32_t segments_written;
    uint64_t features;    // GeoJSON features written
    char last_text[128];  // the last point's coordinates as the format writes them
    uint32_t last_length;
    TrackPoint first;  // the first and last points written
    TrackPoint last;
    bool first_time_known;
    PointTime first_time;  // the first and last known times
    PointTime last_time;
};

void write_text(TrackContext* c, const char* text);
void write_until(TrackContext* c, const char* begin, const char* end);  // [begin, end)

// Holds text back; false when no temporary file could be made.
bool hold_text(TrackContext* c, const char* text, uint32_t length);
// Copies what was held to the output and empties the store.
void write_held(TrackContext* c);

extern const TrackFormat kGpxFormat;
extern const TrackFormat kKmlFormat;
extern const TrackFormat kGeojsonFormat;

}  // namespace skytrawl
