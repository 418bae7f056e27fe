#include "rinex/nav_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "epoch/gps_time.h"
#include "text/number_text.h"

namespace skytrawl {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

// Indices 1, 3 and 5 have rounded values of their own, the others up to 14 are powers of two, and
// those above share one value.
double ura_to_metres(int32_t ura_index) {
    uint32_t index = static_cast<uint32_t>(ura_index);
    switch (index) {
    case 1: return 2.8;
    case 3: return 5.7;
    case 5: return 11.3;
    default: break;
    }
    // Only even indices get here, so the integer division is exact: index 4 gives 2^(1 + 2) = 8 m.
    if (index <= 6) return std::pow(2.0, 1.0 + index / 2);
    // Index 7 gives 2^5 = 32 m, index 14 gives 2^12 = 4096 m.
    if (index <= 14) return std::pow(2.0, static_cast<double>(index) - 2.0);
    return 6145.0;
}

bool nav_record_values(const RinexNavContext* context, const SatelliteEphemeris* entry,
                       NavRecordValues* values) {
    if (!ephemeris_is_complete(entry)) return false;
    const SubframeRecord& first = entry->subframe1;
    const Subframe1Fields& clock = first.sf1;
    const Subframe2Fields& orbit2 = entry->subframe2.sf2;
    const Subframe3Fields& orbit3 = entry->subframe3.sf3;

    values->prn = first.sv_id;
    values->full_week = full_broadcast_week(*context, clock.week);
    values->epoch = CalendarTime{};
    gps_time_to_calendar(static_cast<int32_t>(values->full_week), static_cast<double>(clock.toc),
                         &values->epoch);
    values->clock[0] = clock.af0;
    values->clock[1] = clock.af1;
    values->clock[2] = clock.af2;
    const double orbit[25] = {static_cast<double>(orbit2.iode),
                              orbit2.crs,
                              orbit2.delta_n * kPi,
                              orbit2.m0,
                              orbit2.cuc,
                              orbit2.e,
                              orbit2.cus,
                              orbit2.sqrt_a,
                              static_cast<double>(orbit2.toe),
                              orbit3.cic,
                              orbit3.omega0 * kPi,
                              orbit3.cis,
                              orbit3.i0 * kPi,
                              orbit3.crc,
                              orbit3.omega * kPi,
                              orbit3.omega_dot * kPi,
                              orbit3.idot * kPi,
                              static_cast<double>(clock.l2_code),
                              static_cast<double>(values->full_week),
                              static_cast<double>(clock.l2p_flag),
                              ura_to_metres(clock.ura_index),
                              static_cast<double>(clock.health),
                              clock.tgd,
                              static_cast<double>(clock.iodc),
                              static_cast<double>(first.tow)};
    std::copy(orbit, orbit + 25, values->orbit);
    return true;
}

namespace {

constexpr int kNumberWidth = 19;

// "%19.12E", the field of every value of a record.
char* put_record_number(char* at, double v) {
    char digits[kNumberTextMax];
    const char* end = put_scientific(digits, v, 12);
    for (ptrdiff_t length = end - digits; length < kNumberWidth; ++length) *at++ = ' ';
    for (const char* d = digits; d != end; ++d)
        *at++ = *d >= 'a' && *d <= 'z' ? static_cast<char>(*d - 'a' + 'A') : *d;
    return at;
}

// Writes the line `head` + the numbers + a line end.
void write_record_line(FILE* output, const char* head, size_t head_length, const double* v, int count) {
    char line[kNumberTextMax * 4 + 32];
    std::memcpy(line, head, head_length);
    char* at = line + head_length;
    for (int i = 0; i < count; ++i) at = put_record_number(at, v[i]);
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(at - line), output);
}

}  // namespace

int32_t write_nav_record(FILE* output, const RinexNavContext* context, const SatelliteEphemeris* entry) {
    NavRecordValues values;
    if (!nav_record_values(context, entry, &values)) return 0;
    const CalendarTime& epoch = values.epoch;
    char head[64];
    int head_length = 0;
    if (context->version == 3) {
        // "G05 2013 01 03 00 00 00": the system, the PRN in two digits, a four-digit year.
        head_length = std::snprintf(head, sizeof head, "G%02u %04d %02d %02d %02d %02d %02d",
                                    values.prn % 100, epoch.year, epoch.month, epoch.day, epoch.hour,
                                    epoch.minute, static_cast<int>(epoch.seconds));
    } else {
        head_length = std::snprintf(
            head, sizeof head, "%2u%3u%3u%3u%3u%3u%5.1f", values.prn, static_cast<unsigned>(epoch.year % 100),
            static_cast<unsigned>(epoch.month), static_cast<unsigned>(epoch.day),
            static_cast<unsigned>(epoch.hour), static_cast<unsigned>(epoch.minute), epoch.seconds);
    }
    if (head_length <= 0 || static_cast<size_t>(head_length) >= sizeof head) return 0;
    write_record_line(output, head, static_cast<size_t>(head_length), values.clock, 3);
    // The orbit lines are indented by 3 columns in RINEX 2, by 4 in RINEX 3.
    const char* indent = context->version == 3 ? "    " : "   ";
    const size_t indent_length = context->version == 3 ? 4 : 3;
    for (int line = 0; line < 6; ++line)
        write_record_line(output, indent, indent_length, values.orbit + 4 * line, 4);
    write_record_line(output, indent, indent_length, values.orbit + 24, 1);
    return 1;
}

}  // namespace skytrawl
