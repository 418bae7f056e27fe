// MID 67 SID 1: every field in wire order; the 64-bit clock bias, which no table
// conversion prints, is printed whole.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "codec/records_gnss.h"
#include "codec/status.h"
#include "dump/custom_lines.h"

namespace skytrawl {

// Copies the raw record into a typed local and prints it as one comma-separated line, scaling many
// fields to decimal units on the way. The unnamed int32_t parameter is ignored. No record length
// is passed in, so the caller must supply at least sizeof r readable bytes.
uint32_t gnss_solution_line(const uint8_t* record, int32_t, char* line, size_t size) {
    GnssNavigationSolutionRecord r;
    // Copying instead of casting the pointer keeps the field reads valid at any alignment of
    // `record`.
    std::memcpy(&r, record, sizeof r);
    // Conversions and arguments pair up by position alone, so adding or moving a field means
    // changing both lists together. Decimals match each scale: a raw latitude of 473977420 prints
    // as 47.3977420, a raw gdop of 7 as 1.4.
    std::snprintf(line, size,
                  "67,1,%" PRIu32 ",%08" PRIx32 ",%u,%" PRIu32 ",%" PRIu32
                  ",%d,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,"
                  "%" PRId64 ",%" PRIu32 ",%" PRId32 ",%" PRIu32
                  ",%.7f,%.7f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,"
                  "%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.1f,%.1f,%.1f,%.1f,%.1f,%u,"
                  "%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32,
                  r.solution_validity, r.solution_info, r.gps_week, r.gps_tow, r.sub_millisecond, r.time_bias,
                  r.time_accuracy, r.time_source, r.utc_year, r.utc_month, r.utc_day, r.utc_hour,
                  r.utc_minute, r.utc_second, r.leap_seconds, r.datum, gnss_clock_bias(r), r.clock_bias_error,
                  r.clock_offset, r.clock_offset_error, r.latitude * 1e-7, r.longitude * 1e-7,
                  r.altitude_ellipsoid * 0.01, r.altitude_msl * 0.01, r.speed_over_ground * 0.01,
                  r.course_over_ground * 0.01, r.climb_rate * 0.01, r.heading_rate * 0.01,
                  r.distance_travelled * 0.01, r.heading_error * 0.01, r.distance_error * 0.01,
                  r.horizontal_position_error * 0.01, r.vertical_position_error * 0.01,
                  r.horizontal_velocity_error * 0.01, r.gdop * 0.2, r.pdop * 0.2, r.hdop * 0.2, r.vdop * 0.2,
                  r.tdop * 0.2, r.satellites_in_solution, r.satellite_lists[0], r.satellite_lists[1],
                  r.satellite_lists[2], r.satellite_lists[3], r.satellite_lists[4], r.additional_info);
    // No field value is rejected, so this is the sole result.
    return kStatusOk;
}

}  // namespace skytrawl
