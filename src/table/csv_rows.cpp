#include "table/csv_rows.h"

#include <cstdio>
#include <cstring>

#include "epoch/gps_time.h"
#include "epoch/slot_observables.h"
#include "epoch/week_resolution.h"
#include "table/decimal_cells.h"
#include "text/number_text.h"
#include "text/shortest_text.h"

namespace skytrawl {

namespace {

// "2024-02-08T00:00:05.0000000Z": UTC to the 100 ns the epoch times are written with.
size_t format_utc(char* out, size_t room, int32_t week, double seconds_of_week) {
    CalendarTime t{};
    gps_time_to_calendar(week, seconds_of_week - leap_seconds_at(week, seconds_of_week), &t);
    const int n = std::snprintf(out, room, "%04d-%02d-%02dT%02d:%02d:%010.7fZ", t.year, t.month, t.day,
                                t.hour, t.minute, t.seconds);
    return n > 0 && static_cast<size_t>(n) < room ? static_cast<size_t>(n) : 0;
}

char* put_cell(char* out, double value, bool present) {
    if (present) out = put_shortest(out, value);
    *out++ = ',';
    return out;
}

char* put_angle(char* out, int32_t tenths, bool known) {
    if (known) out = put_scaled(out, tenths, 1);
    *out++ = ',';
    return out;
}

char* put_row(char* out, const char* time_cells, size_t time_length, uint32_t channel,
              const ChannelSlot& slot, const SlotObservables& o, const SatelliteDirection& direction) {
    std::memcpy(out, time_cells, time_length);
    out += time_length;
    out = put_decimal(out, slot.sv_id);
    *out++ = ',';
    *out++ = slot.sv_id < 100 ? 'G' : 'S';
    *out++ = ',';
    out = put_cell(out, o.pseudorange, o.has_pseudorange);
    out = put_cell(out, o.carrier_phase, o.has_phase);
    out = put_cell(out, o.doppler, o.has_doppler);
    out = put_cell(out, o.cn0, true);
    if (o.has_phase) *out++ = o.lost_lock ? '1' : '0';
    *out++ = ',';
    out = put_scaled(out, slot.time_in_track, 3);
    *out++ = ',';
    *out++ = o.has_phase && o.phase_locked ? '1' : '0';
    *out++ = ',';
    out = put_angle(out, direction.elevation, direction.known);
    out = put_angle(out, direction.azimuth, direction.known);
    out = put_decimal(out, channel);
    *out++ = '\n';
    return out;
}

}  // namespace

size_t format_epoch_rows(char* text, const ObservationEpoch& epoch, const SatelliteDirections& directions,
                         uint64_t* rows) {
    // The time cells are the same on every row of the epoch.
    char time_cells[96];
    char* t = put_decimal(time_cells, epoch.gps_week);
    *t++ = ',';
    t = put_shortest(t, epoch.epoch_time);
    *t++ = ',';
    const size_t utc =
        format_utc(t, sizeof time_cells - (t - time_cells) - 1, epoch.gps_week, epoch.epoch_time);
    t += utc;
    *t++ = ',';
    const size_t time_length = static_cast<size_t>(t - time_cells);

    char* out = text;
    for (uint32_t channel = 0; channel < kEpochChannelCount; ++channel) {
        const ChannelSlot& slot = epoch.slots[channel];
        if (slot.in_use == 0) continue;
        out = put_row(out, time_cells, time_length, channel, slot, slot_observables(epoch, slot),
                      directions.by_number[slot.sv_id & 0xFFu]);
        ++*rows;
    }
    return static_cast<size_t>(out - text);
}

}  // namespace skytrawl
