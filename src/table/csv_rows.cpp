#include "table/csv_rows.h"

#include <cstdio>
#include <cstring>

#include "epoch/gps_time.h"
#include "epoch/week_resolution.h"
#include "table/decimal_cells.h"
#include "text/number_text.h"
#include "text/shortest_text.h"

namespace skytrawl {

namespace {

// UTC to the 100 ns the epoch times are written with; "" when it does not fit.
void format_utc(char* out, size_t room, int32_t week, double seconds_of_week) {
    CalendarTime t{};
    gps_time_to_calendar(week, seconds_of_week - leap_seconds_at(week, seconds_of_week), &t);
    const int n = std::snprintf(out, room, "%04d-%02d-%02dT%02d:%02d:%010.7fZ", t.year, t.month, t.day,
                                t.hour, t.minute, t.seconds);
    if (n <= 0 || static_cast<size_t>(n) >= room) out[0] = '\0';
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

char* put_row(char* out, const char* time_cells, size_t time_length, const ObservationRow& row) {
    const SlotObservables& o = row.observables;
    std::memcpy(out, time_cells, time_length);
    out += time_length;
    out = put_decimal(out, row.prn);
    *out++ = ',';
    *out++ = row.system;
    *out++ = ',';
    out = put_cell(out, o.pseudorange, o.has_pseudorange);
    out = put_cell(out, o.carrier_phase, o.has_phase);
    out = put_cell(out, o.doppler, o.has_doppler);
    out = put_cell(out, o.cn0, true);
    if (o.has_phase) *out++ = o.lost_lock ? '1' : '0';
    *out++ = ',';
    out = put_scaled(out, row.lock_time_ms, 3);
    *out++ = ',';
    *out++ = o.has_phase && o.phase_locked ? '1' : '0';
    *out++ = ',';
    out = put_angle(out, row.direction.elevation, row.direction.known);
    out = put_angle(out, row.direction.azimuth, row.direction.known);
    out = put_decimal(out, row.channel);
    *out++ = '\n';
    return out;
}

// A slot makes a row when it holds a measurement.
bool makes_row(const ChannelSlot& slot) {
    return slot.in_use != 0;
}

}  // namespace

uint32_t epoch_row_count(const ObservationEpoch& epoch) {
    uint32_t rows = 0;
    for (const ChannelSlot& slot : epoch.slots) rows += makes_row(slot) ? 1 : 0;
    return rows;
}

void take_epoch_rows(const ObservationEpoch& epoch, const SatelliteDirections& directions, EpochRows* rows) {
    rows->gps_week = epoch.gps_week;
    rows->tow = epoch.epoch_time;
    format_utc(rows->utc, sizeof rows->utc, epoch.gps_week, epoch.epoch_time);
    rows->count = 0;
    for (uint32_t channel = 0; channel < kEpochChannelCount; ++channel) {
        const ChannelSlot& slot = epoch.slots[channel];
        if (!makes_row(slot)) continue;
        ObservationRow& row = rows->rows[rows->count++];
        row.channel = channel;
        row.prn = slot.sv_id;
        row.system = slot.sv_id < 100 ? 'G' : 'S';
        row.observables = slot_observables(epoch, slot);
        row.lock_time_ms = slot.time_in_track;
        row.direction = directions.by_number[slot.sv_id & 0xFFu];
    }
}

size_t format_epoch_rows(char* text, const EpochRows& rows) {
    // The time cells are the same on every row of the epoch.
    char time_cells[96];
    char* t = put_decimal(time_cells, rows.gps_week);
    *t++ = ',';
    t = put_shortest(t, rows.tow);
    *t++ = ',';
    const size_t utc = std::strlen(rows.utc);
    std::memcpy(t, rows.utc, utc);
    t += utc;
    *t++ = ',';
    const size_t time_length = static_cast<size_t>(t - time_cells);

    char* out = text;
    for (uint32_t i = 0; i < rows.count; ++i) out = put_row(out, time_cells, time_length, rows.rows[i]);
    return static_cast<size_t>(out - text);
}

}  // namespace skytrawl
