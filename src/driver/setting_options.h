// The long options that carry settings for the kinds: the station (--position,
// --antenna-delta, --antenna, --receiver, shared by the RINEX headers and the RTCM
// station messages) and the RINEX header texts (--marker, --marker-number,
// --marker-type, --observer, --agency, --comment), the RTCM stream (--rtcm,
// --station-id), --align and the time window of the observation outputs (--start,
// --end, --interval, --tolerance).
#pragma once
#include <getopt.h>

#include "driver/run_context.h"

namespace skytrawl {

// One option: its getopt_long row and the function that takes its value into the run.
// A bad value is reported on standard error with the option's name; the result is then
// false.
struct SettingOption {
    option row;
    bool (*take)(RunContext* context, const char* value);
};

extern const SettingOption kSettingOptions[];
extern const int kSettingOptionCount;

// Whether the settings taken agree with each other and the output kind; a conflict is
// reported on standard error.
bool settings_agree(const RunContext* context);

// Codes of the rows are kFirstSettingCode and up, above every short option letter.
inline constexpr int kFirstSettingCode = 1000;

}  // namespace skytrawl
