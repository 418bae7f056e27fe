// Settings of the track kinds.
#pragma once

namespace skytrawl {

struct TrackSettings {
    bool points = false;  // --points: geojson also writes a Point feature per fix
};

}  // namespace skytrawl
