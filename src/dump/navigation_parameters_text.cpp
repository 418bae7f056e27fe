/*
 * Formats one navigation parameters record as a block of text, one labelled setting per line. The
 * record is copied out of the raw bytes, its mode values become words through tables indexed by
 * value, and its low-power settings are rendered first into a separate buffer. One final snprintf
 * joins them all with the low-power lines last, so a short output buffer cuts those first.
 */
#include "codec/status.h"
#include "dump/custom_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "codec/records_status.h"
#include "dump/append_text.h"

namespace skytrawl {

namespace {

// An entry's position in these tables is the value the record carries, so the order is the
// mapping: degraded mode 2 prints DirOnly. Inserting or reordering entries changes what existing
// records print.
constexpr const char* kAltitudeModes[] = {"auto", "always", "never use"};
constexpr const char* kAltitudeSources[] = {"last KF alt", "fixed", "dynamic"};
constexpr const char* kDegradedModes[] = {"DThenT", "TThenD", "DirOnly", "TimeOnly", "Disabled"};
constexpr const char* kOnOff[] = {"disabled", "enabled"};
constexpr const char* kDopMaskModes[] = {"auto", "PDOP", "HDOP", "GDOP", "disabled"};
constexpr const char* kDgpsSources[] = {"None", "WAAS", "Serial", "Internal Beacon", "Software"};
constexpr const char* kDgpsModes[] = {"auto", "exclusive", "never use", "mixed"};

// A field's name from its table; a value the table does not name prints as the number.
// Lives until the end of the full expression that prints it.
struct Name {
    const char* name = nullptr;
    // Room for the longest uint8_t value, 255, and its terminator.
    char number[4] = {};
    const char* text() const { return name ? name : number; }
};

// N is deduced from the array, so the range check follows a table as it grows: with three altitude
// modes, 2 prints "never use" and 3 prints "3".
template <size_t N>
Name name_of(const char* const (&names)[N], uint8_t value) {
    Name name;
    if (value < N)
        name.name = names[value];
    else
        std::snprintf(name.number, sizeof name.number, "%u", static_cast<unsigned>(value));
    return name;
}

// At most three pieces of 99 characters go in, 297 in all plus the terminator; a fourth piece or a
// larger piece buffer needs a larger total.
constexpr size_t kPowerTextSize = 300;
constexpr size_t kPowerPieceSize = 100;

// The low-power settings, a line each, every piece bounded by its own buffer.
void low_power_text(const NavigationParametersRecord& r, char (&text)[kPowerTextSize]) {
    char piece[kPowerPieceSize];
    text[0] = '\0';
    // Push-to-fix takes precedence: when it is set, the power cycling fields are not printed at
    // all.
    if (r.lp_push_to_fix) {
        std::snprintf(piece, sizeof piece, "Push-To-Fix enabled\n");
    } else if (r.lp_power_cycling == 0) {
        std::snprintf(piece, sizeof piece, "Continuous power enabled\n");
    } else {
        // Stays 0 when either field is zero, which also avoids dividing by a zero interval. An on
        // time of 200 with an interval of 1000 gives 20000 / 1000, printed as 20.000000%.
        float duty = 0;
        if (r.lp_on_time != 0 && r.lp_interval != 0) {
            // The receiver's own arithmetic: a 32-bit product (wrapping), a float quotient.
            int32_t on_time_percent = static_cast<int32_t>(static_cast<uint32_t>(r.lp_on_time) * 100u);
            duty = static_cast<float>(on_time_percent) / static_cast<float>(r.lp_interval);
        }
        std::snprintf(piece, sizeof piece, "TricklePower enabled with %" PRId32 " ms on, %f%% duty cycle\n",
                      r.lp_on_time, static_cast<double>(duty));
    }
    append_text(text, piece, sizeof text);
    if (r.lp_user_tasks)
        std::snprintf(piece, sizeof piece, "User tasks enabled, period = %" PRId32 "\n",
                      r.lp_user_task_interval);
    else
        std::snprintf(piece, sizeof piece, "User tasks disabled\n");
    append_text(text, piece, sizeof text);
    std::snprintf(piece, sizeof piece, "MaxAcqTime = %" PRIu32 " ms; MaxOffTime = %" PRIu32 " ms\n",
                  r.lp_max_acq_time, r.lp_max_off_time);
    append_text(text, piece, sizeof text);
}

}  // namespace

uint32_t navigation_parameters_line(const uint8_t* record, int32_t, char* line, size_t size) {
    NavigationParametersRecord r;
    std::memcpy(&r, record, sizeof r);
    char power_text[kPowerTextSize];
    low_power_text(r, power_text);
    std::snprintf(
        line, size,
        "Polling Navigation Parameters\nAltMode: %s\nAltSource: %s\nAltitude: %d\nDegradedMode: %s\n"
        "DegradedTimeout: %u s\nDRTimeout: %u s\nTrkSmoothMode: %x\nStaticNav: %s\n3SV LSQ: %s\n"
        "DOPMaskMode: %s\nElevMask:%.1f deg\nPwrMask: %u dBHz\nDGPSSrc: %s\nDGPSMode: %s\n"
        "DGPSTimeout: %u s\n%s",
        name_of(kAltitudeModes, r.alt_hold_mode).text(), name_of(kAltitudeSources, r.alt_hold_source).text(),
        r.altitude, name_of(kDegradedModes, r.degraded_mode).text(), unsigned{r.degraded_timeout},
        unsigned{r.dr_timeout}, unsigned{r.track_smooth_mode}, name_of(kOnOff, r.static_navigation).text(),
        name_of(kOnOff, r.three_sv_lsq).text(), name_of(kDopMaskModes, r.dop_mask_mode).text(),
        static_cast<double>(static_cast<float>(r.elevation_mask) / 10.0f), unsigned{r.power_mask},
        name_of(kDgpsSources, r.dgps_source).text(), name_of(kDgpsModes, r.dgps_mode).text(),
        unsigned{r.dgps_timeout}, power_text);
    return kStatusOk;
}

}  // namespace skytrawl
