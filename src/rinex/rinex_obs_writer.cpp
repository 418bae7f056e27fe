#include "rinex/rinex_obs_writer.h"

#include <cstdio>
#include <initializer_list>

#include "epoch/gps_time.h"
#include "epoch/message_log.h"
#include "epoch/slot_observables.h"
#include "rinex/header_line.h"
#include "rinex/header_rewrite.h"
#include "rinex/rinex_obs_format.h"

namespace skytrawl {

namespace {

// "G" and the PRN for GPS satellites, "S" and the last two digits for SBAS (PRN 100+).
void append_satellite_name(char* text, uint32_t sv_id) {
    text[0] = sv_id < 100 ? 'G' : 'S';
    text[1] = sv_id < 10 ? ' ' : static_cast<char>('0' + (sv_id / 10) % 10);
    text[2] = static_cast<char>('0' + sv_id % 10);
}

// Signal strength 1 to 9 from the weakest C/N0 sample, 6 dB-Hz per step.
char strength_digit(double min_cno) {
    int32_t n = static_cast<int32_t>(min_cno / 6);
    if (n < 1) n = 1;
    if (n > 9) n = 9;
    return static_cast<char>('0' + n);
}

// The text of one epoch block, handed to the stream in one write (or in pieces where a
// diagnostic must follow the lines before it).
struct BlockText {
    static constexpr size_t kLineCapacity = 4 * kObsFieldCapacity + 8;
    char text[kEpochTimeCapacity + kEpochChannelCount * kLineCapacity];
    size_t used = 0;
};

// Writes what the block holds; false on a short write.
bool flush_block(FILE* output, BlockText& block) {
    const size_t length = block.used;
    block.used = 0;
    return std::fwrite(block.text, 1, length, output) == length;
}

// RINEX 2.11: " yy mm dd hh mm ss.sssssss  0 nn" and up to twelve satellites.
bool append_epoch_line(BlockText& block, const ObservationEpoch& epoch) {
    CalendarTime time{};
    gps_time_to_calendar(epoch.gps_week, epoch.epoch_time, &time);
    char* line = block.text + block.used;
    size_t used = format_epoch_time(line, time, 0, epoch.match_count % 1000);
    if (used == 0) return false;  // the C library failed to format it
    // Twelve names and the line end always fit behind the 32 characters of the time.
    for (const ChannelSlot& slot : epoch.slots) {
        if (slot.in_use == 0 || used + 3 >= kEpochTimeCapacity) continue;
        append_satellite_name(line + used, slot.sv_id);
        used += 3;
    }
    line[used++] = '\n';
    block.used += used;
    return true;
}

// RINEX 3.04: "> yyyy mm dd hh mm ss.sssssss  0 nn"; the satellites begin their lines.
bool append_epoch_record(BlockText& block, const ObservationEpoch& epoch) {
    CalendarTime time{};
    gps_time_to_calendar(epoch.gps_week, epoch.epoch_time, &time);
    const int length = std::snprintf(
        block.text + block.used, kEpochTimeCapacity, "> %04d %02d %02d %02d %02d%11.7f  %1u%3u\n", time.year,
        time.month, time.day, time.hour, time.minute, time.seconds, 0u, epoch.match_count % 1000);
    if (length < 0 || static_cast<size_t>(length) >= kEpochTimeCapacity) return false;
    block.used += static_cast<size_t>(length);
    return true;
}

// One satellite's L1 observations with their loss-of-lock and strength digits.
struct SlotObservations {
    double l1, c1, d1, s1;
    char loss_of_lock;
    char strength;
};

// The slot's observations; false when the lines before a diagnostic could not be
// written.
bool slot_observations(FILE* output, BlockText& block, const ObservationEpoch& epoch, const ChannelSlot& slot,
                       ReportCount* phase_reports, SlotObservations* o) {
    const SlotObservables v = slot_observables(epoch, slot);
    if (slot.phase_error_count != 0 && v.phase_locked &&
        (phase_reports == nullptr || report_shown(phase_reports))) {
        // The lines before it reach the output before the diagnostic does.
        if (!flush_block(output, block)) return false;
        std::fprintf(stderr, "%s%.5f sync_flags %x phase_err_cnt: %u\n", message_log_prefix(), epoch.gps_tow,
                     slot.sync_flags, slot.phase_error_count);
    }
    o->c1 = v.pseudorange;
    o->l1 = v.carrier_phase;
    o->d1 = v.doppler;
    o->s1 = v.cn0;
    o->strength = v.has_pseudorange ? strength_digit(slot.min_cno) : ' ';
    o->loss_of_lock = v.lost_lock ? '1' : ' ';
    return true;
}

// A field and its two digits, "%14.3f%c%c".
size_t put_field(char* line, double value, char first, char second) {
    size_t used = format_obs_field(line, value);
    line[used++] = first;
    line[used++] = second;
    return used;
}

// The slot's line: L1 C1 D1 S1 (2.11), or "G05" and C1C L1C D1C S1C (3.04).
bool append_observations(FILE* output, BlockText& block, const ObservationEpoch& epoch,
                         const ChannelSlot& slot, ReportCount* phase_reports, bool version3) {
    SlotObservations o;
    if (!slot_observations(output, block, epoch, slot, phase_reports, &o)) return false;
    char* line = block.text + block.used;
    size_t used = 0;
    if (version3) {
        const uint32_t prn = slot.sv_id < 100 ? slot.sv_id : slot.sv_id - 100;
        line[0] = slot.sv_id < 100 ? 'G' : 'S';
        line[1] = static_cast<char>('0' + prn / 10 % 10);
        line[2] = static_cast<char>('0' + prn % 10);
        used = 3;
        used += put_field(line + used, o.c1, ' ', o.strength);
        used += put_field(line + used, o.l1, o.loss_of_lock, ' ');
    } else {
        used += put_field(line + used, o.l1, o.loss_of_lock, ' ');
        used += put_field(line + used, o.c1, ' ', o.strength);
    }
    used += put_field(line + used, o.d1, ' ', ' ');
    used += format_obs_field(line + used, o.s1);
    line[used++] = '\n';
    block.used += used;
    return true;
}

void write_header_line(FILE* output, const char* content, const char* label) {
    std::fprintf(output, "%-60s%-20s\n", content, label);
}

void write_comment_lines(FILE* output, const RinexSettings& header) {
    for (uint32_t i = 0; i < header.comment_count; ++i)
        write_header_line(output, header.comments[i], "COMMENT");
}

void write_marker_lines(FILE* output, const RinexSettings& header) {
    write_header_line(output, header.marker_name, "MARKER NAME");
    if (header.marker_number[0] != '\0') {
        std::fprintf(output, "%-20s%-40s%-20s\n", header.marker_number, "", "MARKER NUMBER");
    }
}

void write_equipment_lines(FILE* output, const RinexObsContext& context) {
    const StationSettings& station = context.station;
    const RinexSettings& header = context.header;
    std::fprintf(output, "%-20s%-40s%-20s\n", header.observer, header.agency, "OBSERVER / AGENCY");
    if (station.has_receiver) {
        std::fprintf(output, "%-20s%-20s%-20s%-20s\n", station.receiver_number, station.receiver_type,
                     station.receiver_version, "REC # / TYPE / VERS");
    } else {
        std::fprintf(output, "%-20s%-20s%-20s%-20s\n", "", "", context.receiver_version,
                     "REC # / TYPE / VERS");
    }
    if (station.has_antenna) {
        // The IGS antenna name: the type in 16 columns, the radome in the next 4.
        const char* radome = station.antenna_radome[0] != '\0' ? station.antenna_radome : "NONE";
        std::fprintf(output, "%-20s%-16s%-4s%-20s%-20s\n", station.antenna_number, station.antenna_type,
                     radome, "", "ANT # / TYPE");
    } else {
        write_header_line(output, "", "ANT # / TYPE");
    }
}

void write_position_lines(FILE* output, const RinexObsContext& context) {
    const StationSettings& station = context.station;
    double position[3];
    for (int i = 0; i < 3; ++i) {
        position[i] =
            station.has_position ? station.position[i] : static_cast<double>(context.approx_position[i]);
    }
    std::fprintf(output, "%14.4f%14.4f%14.4f%18s%-20s\n", position[0], position[1], position[2], "",
                 "APPROX POSITION XYZ");
    const double* delta = station.antenna_delta;
    std::fprintf(output, "%14.4f%14.4f%14.4f%18s%-20s\n", delta[0], delta[1], delta[2], "",
                 "ANTENNA: DELTA H/E/N");
}

// "TIME OF FIRST OBS" and "TIME OF LAST OBS": the time system is written in 3.04 only.
// Each keeps its columns or is left out (`in_place`: over its reserved line).
void write_time_line(FILE* output, bool in_place, const RinexObsContext& context, const CalendarTime& t,
                     const char* label) {
    write_fitting_line(output, in_place, "%6d%6d%6d%6d%6d%13.7f%-5s%-3s%9s%-20s\n", t.year, t.month, t.day,
                       t.hour, t.minute, t.seconds, "", context.version == 3 ? "GPS" : "", "", label);
}

void write_interval_line(FILE* output, bool in_place, double seconds) {
    write_fitting_line(output, in_place, "%10.3f%50s%-20s\n", seconds, "", "INTERVAL");
}

// With --interval, INTERVAL is known at once; on a file the lines filled at the end
// (INTERVAL otherwise, TIME OF LAST OBS) are reserved as blank comments.
void write_interval_and_reserve(FILE* output, RinexObsContext* context) {
    if (context->window.interval > 0.0) write_interval_line(output, false, context->window.interval);
    if (!header_can_be_rewritten(output) || std::fflush(output) != 0 ||
        std::fgetpos(output, &context->tail_pos) != 0) {
        return;
    }
    context->tail_reserved = 1;
    const int lines = context->window.interval > 0.0 ? 1 : 2;
    for (int i = 0; i < lines; ++i) write_header_line(output, "", "COMMENT");
}

// RINEX VERSION / TYPE, PGM / RUN BY / DATE, the comments, MARKER NAME and NUMBER.
void write_opening_lines(FILE* output, const RinexObsContext& context, double version, const char* system) {
    std::fprintf(output, "%9.2f%-11s%-20s%-20s%-20s\n", version, "", "OBSERVATION DATA", system,
                 "RINEX VERSION / TYPE");
    std::fprintf(output, "%-20s%-20s%-20s%-20s\n", context.program_name, context.run_by,
                 context.creation_date, "PGM / RUN BY / DATE");
    write_comment_lines(output, context.header);
    write_marker_lines(output, context.header);
}

void write_header_2(FILE* output, RinexObsContext* context) {
    write_opening_lines(output, *context, 2.11, "G");
    write_equipment_lines(output, *context);
    write_position_lines(output, *context);
    std::fprintf(output, "%6i%6i%-48s%-20s\n", 1, 0, "", "WAVELENGTH FACT L1/2");
    std::fprintf(output, "%6i    %-50s%-20s\n", 4, "L1    C1    D1    S1  ", "# / TYPES OF OBSERV");
    write_time_line(output, false, *context, context->first_obs, "TIME OF FIRST OBS");
    write_interval_and_reserve(output, context);
    write_header_line(output, "", "END OF HEADER");
}

// RINEX 3.04. SBAS satellites may appear among the GPS ones, so the file is mixed and
// both systems have their observation types and phase shifts. The GLONASS records that
// 3.04 lists as mandatory say "no GLONASS satellite" and "no biases".
void write_header_3(FILE* output, RinexObsContext* context) {
    write_opening_lines(output, *context, 3.04, "M: MIXED");
    const char* marker_type =
        context->header.marker_type[0] != '\0' ? context->header.marker_type : "NON_GEODETIC";
    std::fprintf(output, "%-20s%-40s%-20s\n", marker_type, "", "MARKER TYPE");
    write_equipment_lines(output, *context);
    write_position_lines(output, *context);
    for (const char* system : {"G", "S"}) {
        std::fprintf(output, "%-1s  %3d %-53s%-20s\n", system, 4, "C1C L1C D1C S1C", "SYS / # / OBS TYPES");
    }
    for (const char* system : {"G", "S"}) {
        std::fprintf(output, "%-1s %-3s %8.5f%-46s%-20s\n", system, "L1C", 0.0, "", "SYS / PHASE SHIFT");
    }
    write_time_line(output, false, *context, context->first_obs, "TIME OF FIRST OBS");
    write_interval_and_reserve(output, context);
    std::fprintf(output, "%3d%-57s%-20s\n", 0, "", "GLONASS SLOT / FRQ #");
    write_header_line(output, "", "GLONASS COD/PHS/BIS");
    write_header_line(output, "", "END OF HEADER");
}

}  // namespace

int32_t write_obs_header(FILE* output, RinexObsContext* context) {
    if (context->version == 3) {
        write_header_3(output, context);
    } else {
        write_header_2(output, context);
    }
    return 1;
}

void fill_reserved_lines(FILE* output, RinexObsContext* context) {
    if (context->tail_reserved == 0 || std::fflush(output) != 0) return;
    if (std::fsetpos(output, &context->tail_pos) != 0) return;
    if (context->window.interval <= 0.0) {
        const int64_t spacing = span_most_common_spacing(context->span);
        if (spacing > 0) {
            write_interval_line(output, true, static_cast<double>(spacing) / 1000.0);
        } else {
            write_header_line(output, "", "COMMENT");
        }
    }
    CalendarTime last{};
    gps_time_to_calendar(context->span.last_week, context->span.last_seconds, &last);
    write_time_line(output, true, *context, last, "TIME OF LAST OBS");
    std::fseek(output, 0, SEEK_END);
    context->tail_reserved = 0;
}

int32_t write_obs_epoch(FILE* output, const RinexObsContext& context, const ObservationEpoch& epoch,
                        ReportCount* phase_reports) {
    if (epoch.match_count == 0) return -1;
    const bool version3 = context.version == 3;
    BlockText block;
    if (!(version3 ? append_epoch_record(block, epoch) : append_epoch_line(block, epoch))) return -1;
    for (const ChannelSlot& slot : epoch.slots) {
        if (slot.in_use == 0) continue;
        if (!append_observations(output, block, epoch, slot, phase_reports, version3)) return -1;
    }
    return flush_block(output, block) ? 0 : -1;
}

}  // namespace skytrawl
