#include "rinex/rinex_obs_writer.h"

#include <cstdio>

#include "epoch/gps_time.h"
#include "rinex/rinex_obs_format.h"

namespace {

constexpr double kSpeedOfLight = 299792458.0;  // m/s
constexpr double kL1Frequency = 1575420000.0;  // Hz
// The largest and smallest values a 14-character field with three decimals holds.
constexpr double kUpperPrintable = 9999999999.999;
constexpr double kLowerPrintable = -999999999.999;
// A phase error count the receiver uses to mark an unusable carrier phase.
constexpr uint32_t kPhaseUnusable = 50;
// Sync flag bit 1 set: the carrier phase is tracked continuously (no loss of lock).
constexpr uint32_t kPhaseLockSyncBit = 0x2;

bool printable(double value) {
    return !(value > kUpperPrintable || value < kLowerPrintable);
}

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

// Appends the slot's observation line; false when the lines before a diagnostic could
// not be written.
bool append_observation_line(FILE* output, BlockText& block, const ObservationEpoch& epoch,
                             const ChannelSlot& slot, ReportCount* phase_reports) {
    double bias = epoch.clock_bias / 1000000000.0;
    double drift = epoch.clock_drift;

    double c1 = slot.pseudorange - bias * kSpeedOfLight;
    double l1 = slot.carrier_phase == 0.0 ? 0.0 : (slot.carrier_phase / kSpeedOfLight - bias) * kL1Frequency;
    double d1 = -(slot.carrier_frequency * kL1Frequency / kSpeedOfLight - drift);
    double s1 = slot.min_cno;

    bool locked = (slot.sync_flags & kPhaseLockSyncBit) != 0;
    char loss_of_lock = locked ? ' ' : '1';
    if (slot.phase_error_count != 0 && locked && (phase_reports == nullptr || report_shown(phase_reports))) {
        // The lines before it reach the output before the diagnostic does.
        if (!flush_block(output, block)) return false;
        std::fprintf(stderr, "%.5f sync_flags %x phase_err_cnt: %u\n", epoch.gps_tow, slot.sync_flags,
                     slot.phase_error_count);
    }
    char strength = strength_digit(slot.min_cno);

    if (!printable(l1) || slot.phase_error_count == kPhaseUnusable) l1 = 0.0;
    if (!printable(d1)) d1 = 0.0;
    if (!printable(c1)) {
        c1 = 0.0;
        strength = ' ';
    }
    if (l1 == 0.0) loss_of_lock = ' ';

    // "%14.3f%c%c%14.3f%c%c%14.3f%c%c%14.3f\n", assembled field by field.
    char* line = block.text + block.used;
    size_t used = format_obs_field(line, l1);
    line[used++] = loss_of_lock;
    line[used++] = ' ';
    used += format_obs_field(line + used, c1);
    line[used++] = ' ';
    line[used++] = strength;
    used += format_obs_field(line + used, d1);
    line[used++] = ' ';
    line[used++] = ' ';
    used += format_obs_field(line + used, s1);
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

}  // namespace

int32_t write_obs_header(FILE* output, const RinexObsContext& context) {
    std::fprintf(output, "%9.2f%-11s%-20s%-20s%-20s\n", 2.11, "", "OBSERVATION DATA", "G",
                 "RINEX VERSION / TYPE");
    std::fprintf(output, "%-20s%-20s%-20s%-20s\n", context.program_name, context.run_by,
                 context.creation_date, "PGM / RUN BY / DATE");
    write_comment_lines(output, context.header);
    write_marker_lines(output, context.header);
    write_equipment_lines(output, context);
    write_position_lines(output, context);
    std::fprintf(output, "%6i%6i%-48s%-20s\n", 1, 0, "", "WAVELENGTH FACT L1/2");
    std::fprintf(output, "%6i    %-50s%-20s\n", 4, "L1    C1    D1    S1  ", "# / TYPES OF OBSERV");
    const CalendarTime& first = context.first_obs;
    std::fprintf(output, "%6d%6d%6d%6d%6d%13.7f%-5s%12s%-20s\n", first.year, first.month, first.day,
                 first.hour, first.minute, first.seconds, "", "", "TIME OF FIRST OBS");
    write_header_line(output, "", "END OF HEADER");
    return 1;
}

int32_t write_obs_epoch(FILE* output, const ObservationEpoch& epoch, ReportCount* phase_reports) {
    if (epoch.match_count == 0) return -1;
    BlockText block;
    if (!append_epoch_line(block, epoch)) return -1;
    for (const ChannelSlot& slot : epoch.slots) {
        if (slot.in_use == 0) continue;
        if (!append_observation_line(output, block, epoch, slot, phase_reports)) return -1;
    }
    return flush_block(output, block) ? 0 : -1;
}
