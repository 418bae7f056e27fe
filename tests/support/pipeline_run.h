// Runs the real reader and an output kind's handler in this process, on input fed in
// chosen ways, and returns what the kind wrote: for the hostile-input tests, which
// also run under the sanitizers, and as the reference of the live runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/frame_builder.h"

inline constexpr const char* kAllKinds[] = {"dump",   "nmea",       "rinex", "rinex-nav", "rtcm",
                                            "rinex3", "rinex3-nav", "gpx",   "kml",       "geojson"};

enum class Feed {
    whole,        // one file: reads as large as the reader asks for
    byte_by_byte  // every read returns one byte: every frame is split at every position
};

struct PipelineRun {
    std::string out;     // what the kind wrote to its (seekable) output
    int32_t read_errno;  // what read_packets returned
};

// The input through the reader and the kind (with -2 when gsw230), its output in a
// temporary file. The RINEX creation date is fixed, and the kind's diagnostics on
// standard error are dropped.
// With `as_base` the rtcm kind runs as a base station: every message, --align, the
// position from the fixes.
PipelineRun run_pipeline(const Bytes& input, const char* kind, bool gsw230, Feed feed = Feed::whole,
                         bool as_base = false);

// The input cut where each frame ends (bytes between frames go with the next frame; the
// last piece is what follows the last frame), and the output `kind` has written to a
// pipe once each piece is read: what a live run must have handed on before it waits.
struct FramedFeed {
    std::vector<Bytes> pieces;
    std::vector<size_t> output_after;  // output size once pieces[0..i] are read
    std::string output;                // the whole output
};
FramedFeed frame_by_frame(const Bytes& input, const char* kind);
