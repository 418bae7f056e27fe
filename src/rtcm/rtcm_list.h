// The --rtcm LIST of messages and intervals, as the rtcm kind numbers them.
#pragma once
#include "kind/rtcm_settings.h"

namespace skytrawl {

// Reads a list such as "1074,1005(10),1019(60)" into `settings`, replacing the
// default selection. False for an unknown message number or a malformed list
// (`settings` is then unchanged).
bool parse_rtcm_list(const char* text, RtcmSettings* settings);

}  // namespace skytrawl
