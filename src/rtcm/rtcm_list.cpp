/*
 * Parses a comma-separated list of message numbers, each with an optional interval in parentheses,
 * into the message choices of the settings. "1002,1074(5)" selects 1002 at its default interval
 * and 1074 every 5 seconds. Choices are collected in a local array and copied only once the whole
 * text has parsed, so a rejected list leaves the settings as they were.
 */
#include "rtcm/rtcm_list.h"

#include <cstdlib>

namespace skytrawl {

namespace {

constexpr uint32_t kMaxInterval = 86400;  // s

struct Known {
    uint32_t number;
    RtcmMessage message;
    uint32_t default_interval;
};

constexpr Known kKnown[] = {
    {1002, RtcmMessage::Msg1002, 0},
    {1005, RtcmMessage::Msg1005, kDefaultStationInterval},
    {1006, RtcmMessage::Msg1006, kDefaultStationInterval},
    {1008, RtcmMessage::Msg1008, kDefaultStationInterval},
    {1019, RtcmMessage::Msg1019, 0},
    {1033, RtcmMessage::Msg1033, kDefaultStationInterval},
    {1074, RtcmMessage::Msg1074, 0},
    {1077, RtcmMessage::Msg1077, 0},
};

// Whole decimal digits at `p`, at most `max`; advances `p`. False when there are none
// or the number is too large.
bool read_number(const char*& p, uint32_t max, uint32_t* value) {
    if (*p < '0' || *p > '9') return false;
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<uint32_t>(*p++ - '0');
        // Checking after each digit keeps the value small, so a long run of digits cannot
        // overflow. On failure the output is left unwritten.
        if (v > max) return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

bool parse_rtcm_list(const char* text, RtcmSettings* settings) {
    RtcmMessageChoice chosen[static_cast<uint32_t>(RtcmMessage::Count)] = {};
    const char* p = text;
    for (;;) {
        uint32_t number = 0;
        // An empty list, a space or a trailing comma fails here, as a digit must come next.
        if (!read_number(p, 9999, &number)) return false;
        const Known* known = nullptr;
        for (const Known& k : kKnown) {
            if (k.number == number) known = &k;
        }
        if (known == nullptr) return false;
        RtcmMessageChoice& c = chosen[static_cast<uint32_t>(known->message)];
        c.selected = true;
        // A repeated number starts again from its default, so the last mention decides.
        c.interval = known->default_interval;
        if (*p == '(') {
            ++p;
            // An explicit interval of 0 is refused, though it can be a default.
            if (!read_number(p, kMaxInterval, &c.interval) || c.interval == 0 || *p++ != ')') return false;
        }
        if (*p == '\0') break;
        if (*p++ != ',') return false;
    }
    // Messages not in the list are deselected, as the whole array is replaced.
    for (uint32_t i = 0; i < static_cast<uint32_t>(RtcmMessage::Count); ++i)
        settings->messages[i] = chosen[i];
    return true;
}

}  // namespace skytrawl
