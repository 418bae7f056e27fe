// The takers of the long options that carry settings for the kinds: the station
// (--position, --antenna-delta, --antenna, --receiver, shared by the RINEX headers and
// the RTCM station messages) and the RINEX header texts (--marker, --marker-number,
// --marker-type, --observer, --agency, --comment), the RTCM stream (--rtcm,
// --station-id), --align, the time window of the observation outputs (--start, --end,
// --interval, --tolerance), --date, receiver setup and the report beside the output.
// A bad value is reported on standard error with the option's name; the result is then
// false.
#pragma once
#include "driver/run_context.h"

namespace skytrawl {

bool take_position(RunContext* context, const char* value);
bool take_antenna_delta(RunContext* context, const char* value);
bool take_antenna(RunContext* context, const char* value);
bool take_receiver(RunContext* context, const char* value);
bool take_marker(RunContext* context, const char* value);
bool take_marker_number(RunContext* context, const char* value);
bool take_marker_type(RunContext* context, const char* value);
bool take_observer(RunContext* context, const char* value);
bool take_agency(RunContext* context, const char* value);
bool take_comment(RunContext* context, const char* value);
bool take_mask(RunContext* context, const char* value);
bool take_rtcm(RunContext* context, const char* value);
bool take_station_id(RunContext* context, const char* value);
bool take_align(RunContext* context, const char* value);
bool take_fixes(RunContext* context, const char* value);
bool take_start(RunContext* context, const char* value);
bool take_end(RunContext* context, const char* value);
bool take_interval(RunContext* context, const char* value);
bool take_tolerance(RunContext* context, const char* value);
bool take_date(RunContext* context, const char* value);
bool take_setup(RunContext* context, const char* value);
bool take_setup_only(RunContext* context, const char* value);
bool take_setup_nmea(RunContext* context, const char* value);
bool take_report(RunContext* context, const char* value);
// --points: the geojson kind also writes a Point feature per fix.
bool take_points(RunContext* context, const char* value);

// Whether the settings taken agree with each other and the output kind; a conflict is
// reported on standard error.
bool settings_agree(const RunContext* context);

}  // namespace skytrawl
