// Messages 1005/1006, 1008 and 1033 of the rtcm kind: the station's position from
// --position and --antenna-delta or the mean of the receiver's first 3-D fixes, and
// its descriptors from --antenna and --receiver (or the receiver's MID 6 text).
#include <cmath>
#include <cstring>

#include "codec/records_status.h"
#include "fix/wgs84.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_frame.h"
#include "rtcm/station_position.h"

namespace skytrawl {

namespace {

constexpr uint32_t kTypeColumns = 16;  // the IGS antenna name before its radome

// Geodetic latitude and longitude (radians) of an ECEF position, on WGS 84.
void latitude_longitude(const double p[3], double* latitude, double* longitude) {
    const double e2 = kWgs84Eccentricity2;
    const double r = std::hypot(p[0], p[1]);
    *longitude = std::atan2(p[1], p[0]);
    double lat = std::atan2(p[2], r * (1.0 - e2));
    for (int i = 0; i < 5; ++i) {
        const double s = std::sin(lat);
        const double n = kWgs84SemiMajor / std::sqrt(1.0 - e2 * s * s);
        lat = std::atan2(p[2] + e2 * n * s, r);
    }
    *latitude = lat;
}

// The antenna reference point: the marker moved by the antenna delta (height along the
// local vertical, east, north).
void arp_from_marker(const StationSettings& s, double arp[3]) {
    double lat = 0, lon = 0;
    latitude_longitude(s.position, &lat, &lon);
    const double h = s.antenna_delta[0], e = s.antenna_delta[1], n = s.antenna_delta[2];
    const double sl = std::sin(lat), cl = std::cos(lat), so = std::sin(lon), co = std::cos(lon);
    arp[0] = s.position[0] + h * cl * co - e * so - n * sl * co;
    arp[1] = s.position[1] + h * cl * so + e * co - n * sl * so;
    arp[2] = s.position[2] + h * sl + n * cl;
}

bool is_3d_fix(uint8_t mode1) {
    const uint32_t kind = mode1 & 7u;
    return kind == 4 || kind == 6;  // four or more satellites, Kalman filter or least squares
}

// A short write loses this message only.
void send(RtcmContext* context, FILE* output, const uint8_t* payload, uint32_t length) {
    if (write_rtcm_frame(output, payload, length) == 0) ++context->frames_written;
}

bool selected(const RtcmContext* c, RtcmMessage m) {
    return choice(c->settings, m).selected;
}

}  // namespace

void prepare_station(RtcmContext* context) {
    const StationSettings& s = context->station;
    context->station_messages =
        selected(context, RtcmMessage::Msg1005) || selected(context, RtcmMessage::Msg1006) ||
        selected(context, RtcmMessage::Msg1008) || selected(context, RtcmMessage::Msg1033);
    if (s.has_position) {
        arp_from_marker(s, context->arp);
        context->arp_known = true;
    }
    context->averaging_fixes = !context->arp_known && (selected(context, RtcmMessage::Msg1005) ||
                                                       selected(context, RtcmMessage::Msg1006));
    // The IGS antenna name as in the RINEX header: the type in 16 columns, the radome
    // (NONE when not given) in the next 4.
    if (s.has_antenna) {
        const char* radome = s.antenna_radome[0] != '\0' ? s.antenna_radome : "NONE";
        std::snprintf(context->antenna_descriptor, sizeof context->antenna_descriptor, "%-*s%s",
                      static_cast<int>(kTypeColumns), s.antenna_type, radome);
    }
    std::snprintf(context->firmware, sizeof context->firmware, "%s", s.receiver_version);
}

void take_station_fix(RtcmContext* context, const MeasuredNavigationRecord& fix) {
    if (!is_3d_fix(fix.mode1) || !position_within_reach(fix)) return;  // damaged: not averaged
    context->fix_sum[0] += fix.x_position;
    context->fix_sum[1] += fix.y_position;
    context->fix_sum[2] += fix.z_position;
    if (++context->fix_count < kFixesForPosition) return;
    for (int i = 0; i < 3; ++i)
        context->arp[i] = static_cast<double>(context->fix_sum[i]) / kFixesForPosition;
    context->arp_known = true;  // frozen for the rest of the run
    context->averaging_fixes = false;
}

void take_firmware_text(RtcmContext* context, const SoftwareVersionRecord& version) {
    if (context->station.has_receiver) return;  // --receiver gives the version, empty or not
    uint32_t n = 0;
    for (const char* p = version.sirf_version; *p != '\0' && n < kDescriptorMax; ++p) {
        if (*p >= 0x20 && *p < 0x7F) context->firmware[n++] = *p;
    }
    context->firmware[n] = '\0';
}

bool take_if_due(RtcmContext* context, RtcmMessage message) {
    const uint32_t index = static_cast<uint32_t>(message);
    const uint32_t interval = context->settings.messages[index].interval;
    double& last = context->last_sent[index];
    // A stream time that went back (a joined log) starts the intervals again.
    const bool due = interval == 0 || last < 0.0 || context->now < last ||
                     context->now - last >= static_cast<double>(interval) - 0.001;
    if (due) last = context->now;
    return due;
}

void send_station_messages(RtcmContext* context, FILE* output) {
    const StationSettings& s = context->station;
    const uint32_t id = context->settings.station_id;
    uint8_t payload[kMsg1033MaxBytes];
    // 1005 becomes 1006 when the antenna height is given; listing both sends it once.
    const bool with_height = selected(context, RtcmMessage::Msg1006) || s.has_antenna_delta;
    const bool position = selected(context, RtcmMessage::Msg1005) || selected(context, RtcmMessage::Msg1006);
    const RtcmMessage position_slot =
        selected(context, RtcmMessage::Msg1005) ? RtcmMessage::Msg1005 : RtcmMessage::Msg1006;
    if (position && context->arp_known && take_if_due(context, position_slot)) {
        const StationPosition station{id, {context->arp[0], context->arp[1], context->arp[2]}};
        const double height = s.has_antenna_delta ? s.antenna_delta[0] : 0.0;
        send(context, output, payload,
             with_height ? build_msg_1006(payload, station, height) : build_msg_1005(payload, station));
    }
    const StationDescriptors d{id,
                               context->antenna_descriptor,
                               0,
                               s.antenna_number,
                               s.receiver_type,
                               context->firmware,
                               s.receiver_number};
    if (selected(context, RtcmMessage::Msg1008) && take_if_due(context, RtcmMessage::Msg1008)) {
        send(context, output, payload, build_msg_1008(payload, d));
    }
    if (selected(context, RtcmMessage::Msg1033) && take_if_due(context, RtcmMessage::Msg1033)) {
        send(context, output, payload, build_msg_1033(payload, d));
    }
}

}  // namespace skytrawl
