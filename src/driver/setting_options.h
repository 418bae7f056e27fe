// The long options that carry settings for the kinds: the station (--position,
// --antenna-delta, --antenna, --receiver, shared by the RINEX headers and the RTCM
// station messages) and the RINEX header texts (--marker, --marker-number,
// --marker-type, --observer, --agency, --comment).
#pragma once
#include <getopt.h>

#include "driver/run_context.h"

// One option: its getopt_long row and the function that takes its value into the run.
// A bad value is reported on standard error with the option's name; the result is then
// false.
struct SettingOption {
    option row;
    bool (*take)(RunContext* context, const char* value);
};

extern const SettingOption kSettingOptions[];
extern const int kSettingOptionCount;

// Codes of the rows are kFirstSettingCode and up, above every short option letter.
inline constexpr int kFirstSettingCode = 1000;
