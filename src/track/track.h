// The track kinds: gpx (GPX 1.1), kml (KML 2.2 with gx:Track) and geojson (RFC 7946),
// the points of track_steps.h written as they come; each document is closed in
// finish, also after a stop, so that every run leaves a whole one.
#pragma once
#include <cstdio>

#include "codec/decode_packet.h"
#include "kind/kind_outcome.h"
#include "kind/kind_setup.h"
#include "track/track_steps.h"

namespace skytrawl {

void* gpx_context_create(const KindSetup& setup);
void* kml_context_create(const KindSetup& setup);
void* geojson_context_create(const KindSetup& setup);

// For every track kind's context.
void track_handle_message(void* context, const DecodedMessage& message, FILE* output);
void track_finish(void* context, FILE* output);
KindOutcome track_outcome(void* context);  // the points written
void track_context_release(void* context);

}  // namespace skytrawl
