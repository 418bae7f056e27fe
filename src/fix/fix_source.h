// The fix of each GPS second from the best message that gives one: MID 67 SID 1 once the
// receiver sends it; else MID 41 with a fix; else MID 2 with a fix; else MID 41 as it is.
// Decided as the messages arrive (what waits for the rest of its second is given when
// the second is complete), never two for one second.
#pragma once
#include <cstdint>

#include "codec/message_key.h"
#include "codec/message_record.h"
#include "codec/records_navigation.h"
#include "epoch/week_resolution.h"
#include "fix/solution_fix.h"

namespace skytrawl {

enum class FixOrigin : uint8_t { Mid41, Mid2, Mid67 };

struct SecondFix {
    // MID 41: its record (the UTC corrected when it has a fix), no PDOP, VDOP or PRNs.
    SolutionFix solution;
    FixOrigin origin;
    bool has_fix;  // false: a MID 41 without a fix, or a MID 67 SID 1 without one
    // A fix whose position is a place on Earth: latitude and longitude in their ranges,
    // a MID 2 position within reach (position_within_reach); a damaged record is not.
    bool sound;
    // The second of a MID 41 without a fix that waited is decided by this one.
    bool ends_wait;
};

struct FixSink {
    void (*take)(void* target, const SecondFix& fix);
    void* target;
};

struct FixSourceSettings {
    int64_t recording_day = kNoDay;  // --date, days since 1970-01-01
    int64_t now = 0;                 // seconds since 1970-01-01
    bool quiet = false;              // no advice on standard error
};

inline constexpr int64_t kNoSecond = INT64_MIN;

struct FixSource {
    WeekResolution weeks;
    bool week_inference_reported;
    bool last_mid41_had_fix;
    bool seen_mid67_solution;  // MID 67 SID 1 is the source from then on
    int64_t given_second;      // GPS second (10-bit week) of the last fix given

    bool mid41_waits;  // a MID 41 without a fix waits for its second's MID 2
    int64_t waiting_second;
    GeodeticNavigationRecord waiting;

    bool mid2_held;  // a MID 2 with a fix waits for its second's MID 41
    int64_t held_second;
    MeasuredNavigationRecord held;
    uint32_t held_slots;
};

// The messages the source reads: MID 41, MID 2 and MID 67 SID 1, and MID 7 for the week.
inline constexpr MessageKey kFixSourceKeys[] = {message_key(41), message_key(2), message_key(67, 1),
                                                message_key(7)};

void fix_source_start(FixSource* source, const FixSourceSettings& settings);

// Takes a message of kFixSourceKeys (others are passed over); every second it decides
// goes to `sink`, in order.
void fix_source_take(FixSource* source, MessageKey key, const MessageRecord& record, int32_t record_length,
                     const FixSink& sink);

// Gives the MID 41 without a fix that waits, as it is (its sentences can wait no longer).
void fix_source_end_wait(FixSource* source, const FixSink& sink);

// At the end of input: gives what is still held.
void fix_source_finish(FixSource* source, const FixSink& sink);

// The time of a fix as the receiver's UTC fields give it, in milliseconds since
// 1970-01-01; false when they hold no date.
bool fix_utc_milliseconds(const GeodeticNavigationRecord& fix, int64_t* milliseconds);

}  // namespace skytrawl
