/*
 * Turns filled-in message records into payload bytes, one function per message, each beginning
 * with the message id. The functions share a small writer that empties the caller's payload and
 * then appends to it, so the order of the calls is the wire layout itself. Integers are split by
 * shifting, most significant byte first, which makes the result independent of the host's byte
 * order. Values are neither scaled nor checked, so a record must already hold them in the units of
 * the message. Framing and checksum are not added here.
 */
#include "simulate/sirf_payload.h"

#include <cstring>

namespace sim {

namespace {

// Each call returns the writer so that fields can be chained in wire order. The payload belongs to
// the caller, and a whole message must fit in kMaxPayload bytes.
class Writer {
  public:
    Writer(Payload* out, uint8_t mid) : out_(out) {
        // Resetting the length lets one Payload be reused for message after message; a second
        // Writer on the same payload would discard what the first wrote.
        out_->length = 0;
        u8(mid);
    }
    Writer& u8(uint32_t v) {
        // The cast keeps the low eight bits, which the wider writers rely on when they pass a
        // value down without masking it.
        out_->bytes[out_->length++] = static_cast<uint8_t>(v);
        return *this;
    }
    // 0x1234 goes out as 12 34: the first call sends the high byte, the second drops it.
    Writer& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Writer& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    // Conversion to unsigned is modulo 2^32, so negative numbers go out in two's complement:
    // i16(-2) writes FF FE.
    Writer& i8(int32_t v) { return u8(static_cast<uint32_t>(v)); }
    Writer& i16(int32_t v) { return u16(static_cast<uint32_t>(v)); }
    Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Writer& f32(float v) {
        uint32_t bits;
        // Copies the float's bit pattern, where a cast to an integer would convert the value.
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    Writer& f64(double v, bool alternate) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const uint32_t high = static_cast<uint32_t>(bits >> 32), low = static_cast<uint32_t>(bits);
        // 1.0 has the bits 3FF00000 00000000: the default order writes 00 00 00 00 3F F0 00 00,
        // the alternate 3F F0 00 00 00 00 00 00. Bytes within a word are big-endian either way.
        return alternate ? u32(high).u32(low) : u32(low).u32(high);
    }

  private:
    Payload* out_;
};

}  // namespace

// The fixed part takes 29 bytes and each slot one more, giving 41 bytes for 12 slots and 47 for
// 18. The record must have at least `slots` entries.
void encode_mid2(const MeasuredNavigationRecord& r, Payload* out, uint32_t slots) {
    Writer w(out, 2);
    w.i32(r.x_position).i32(r.y_position).i32(r.z_position);
    w.i16(r.x_velocity).i16(r.y_velocity).i16(r.z_velocity);
    w.u8(r.mode1).u8(r.hdop).u8(r.mode2).u16(r.gps_week).u32(r.gps_tow).u8(r.svs_in_fix);
    for (uint32_t i = 0; i < slots; ++i) w.u8(r.channel_prn[i]);
}

void encode_mid4(const TrackerDataRecord& r, Payload* out, uint32_t channels) {
    Writer w(out, 4);
    w.i16(r.gps_week).u32(r.gps_tow).u8(r.channel_count);
    // The loop follows the argument and not channel_count, so unused channels are written too and
    // the length stays fixed: 8 bytes plus 15 per channel, or 188 for 12 channels.
    for (uint32_t i = 0; i < channels; ++i) {
        const TrackerChannel& c = r.channels[i];
        w.u8(c.sv_id).u8(c.azimuth).u8(c.elevation).u16(c.state);
        for (uint8_t cno : c.cno) w.u8(cno);
    }
}

void encode_mid67_sid1(const GnssNavigationSolutionRecord& r, Payload* out) {
    Writer w(out, 67);
    // Message 67 is shared by several layouts; the sub-id right after the message id tells them
    // apart.
    w.u8(1)
        .u32(r.solution_validity)
        .u32(r.solution_info)
        .u16(r.gps_week)
        .u32(r.gps_tow)
        .u32(r.sub_millisecond);
    w.i16(r.time_bias).u8(r.time_accuracy).u8(r.time_source).u16(r.utc_year).u8(r.utc_month).u8(r.utc_day);
    w.u8(r.utc_hour).u8(r.utc_minute).u16(r.utc_second).u8(r.leap_seconds).u8(r.datum);
    // The clock bias is split in two words; only the high one carries a sign.
    w.i32(r.clock_bias_high).u32(r.clock_bias_low).u32(r.clock_bias_error).i32(r.clock_offset);
    w.u32(r.clock_offset_error)
        .i32(r.latitude)
        .i32(r.longitude)
        .i32(r.altitude_ellipsoid)
        .i32(r.altitude_msl);
    w.u16(r.speed_over_ground).u16(r.course_over_ground).i16(r.climb_rate).i16(r.heading_rate);
    w.u32(r.distance_travelled).u16(r.heading_error).u16(r.distance_error).u32(r.horizontal_position_error);
    w.u32(r.vertical_position_error).u16(r.horizontal_velocity_error);
    w.u8(r.gdop).u8(r.pdop).u8(r.hdop).u8(r.vdop).u8(r.tdop).u8(r.satellites_in_solution);
    for (uint32_t list : r.satellite_lists) w.u32(list);
    w.u32(r.additional_info);
}

void encode_mid67_sid16(const GnssSatelliteDataRecord& r, Payload* out) {
    Writer w(out, 67);
    w.u8(16).u16(r.gps_week).u32(r.gps_tow).u32(r.sub_millisecond).i16(r.time_bias).u8(r.time_accuracy);
    w.u8(r.time_source).u8(r.message_info).u8(r.satellites_in_set);
    // Writes 12 bytes per entry of the list. The count sent before it comes from
    // satellites_in_set, so whoever fills the record must keep the two in step.
    for (const GnssSatellite& s : r.satellites)
        w.u16(s.info).u16(s.azimuth).i16(s.elevation).u16(s.cno).u32(s.status);
}

void encode_mid7(const ClockStatusRecord& r, Payload* out) {
    Writer w(out, 7);
    w.u16(r.gps_week).u32(r.gps_tow).u8(r.sv_count).u32(r.clock_drift).u32(r.clock_bias);
    w.u32(r.estimated_gps_time);
}

void encode_mid8(const SubframeDataRecord& r, Payload* out) {
    Writer w(out, 8);
    w.u8(r.channel).u8(r.sv_id);
    // Words go out with all 32 bits, so the two bits of the preceding word held in bits 31 and 30
    // are kept.
    for (uint32_t word : r.words) w.u32(word);
}

void encode_mid28(const NavLibMeasurementRecord& r, bool alternate_order, Payload* out) {
    Writer w(out, 28);
    w.u8(r.channel).u32(r.time_tag).u8(r.sv_id);
    // The order flag affects the three doubles alone; the carrier frequency is a single 32-bit
    // float and is the same in both forms.
    w.f64(r.gps_software_time, alternate_order).f64(r.pseudorange, alternate_order);
    w.f32(r.carrier_frequency).f64(r.carrier_phase, alternate_order);
    w.u16(r.time_in_track).u8(r.sync_flags);
    for (uint8_t cno : r.cno) w.u8(cno);
    w.u16(r.delta_range_interval).u16(r.mean_delta_range_time).i16(r.extrapolation_time);
    w.u8(r.phase_error_count).u8(r.low_power_count);
}

void encode_mid41(const GeodeticNavigationRecord& r, Payload* out) {
    Writer w(out, 41);
    w.u16(r.nav_valid).u16(r.nav_type).u16(r.extended_week).u32(r.gps_tow);
    w.u16(r.utc_year).u8(r.utc_month).u8(r.utc_day).u8(r.utc_hour).u8(r.utc_minute).u16(r.utc_second);
    w.u32(r.satellite_id_list);
    // Signed, as southern latitudes, western longitudes and heights below the reference are
    // negative.
    w.i32(r.latitude).i32(r.longitude).i32(r.altitude_ellipsoid).i32(r.altitude_msl);
    w.u8(r.map_datum).u16(r.speed_over_ground).u16(r.course_over_ground);
    w.i16(r.magnetic_variation).i16(r.climb_rate).i16(r.heading_rate);
    w.u32(r.ehpe).u32(r.evpe).u32(r.ete).u16(r.ehve);
    w.i32(r.clock_bias).u32(r.clock_bias_error).i32(r.clock_drift).u32(r.clock_drift_error);
    w.u32(r.distance).u16(r.distance_error).u16(r.heading_error);
    w.u8(r.svs_in_fix).u8(r.hdop).u8(r.additional_mode_info);
}

void encode_mid166(const SetMessageRateRecord& r, Payload* out) {
    Writer w(out, 166);
    w.u8(r.rate_mode).u8(r.message_id).u8(r.update_rate);
    // The reserved bytes are sent as well, since the receiver expects the message at its full
    // length.
    for (uint8_t b : r.reserved) w.u8(b);
}

void encode_mid232_sid1(const Mid232Sid1Record& r, Payload* out) {
    Writer w(out, 232);
    w.u8(1).u16(r.value1).u32(r.value2);
    // Each block takes 61 bytes after an 8-byte start. Field widths and signs are mixed, so
    // changing one call shifts everything behind it.
    for (const Mid232Sid1Block& b : r.blocks) {
        w.u8(b.value1).u8(b.value2).u8(b.value3).u8(b.value4).i16(b.value5).i16(b.value6).i32(b.value7);
        w.i16(b.value8).u32(b.value9).i16(b.value10).u32(b.value11).u16(b.value12).i16(b.value13);
        w.i32(b.value14).i16(b.value15).i32(b.value16).i16(b.value17).i32(b.value18).i32(b.value19);
        w.i16(b.value20).u16(b.value21).i8(b.value22).i8(b.value23).i16(b.value24).i32(b.value25).u8(
            b.value26);
    }
    w.i8(r.value3).i8(r.value4).i8(r.value5).i8(r.value6).i8(r.value7).i8(r.value8).i8(r.value9).i8(
        r.value10);
}

}  // namespace sim
