// Payloads of the messages the nmea kind reads, and the framing of expected sentences.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nmea/nmea.h"
#include "support/capture.h"
#include "support/frame_builder.h"

using namespace skytrawl;

// The MID 41 fields the sentences print; the rest of the payload is zero.
struct Geodetic {
    uint16_t nav_type = 4;
    uint16_t utc_year = 2026;
    uint8_t utc_month = 12;
    uint8_t utc_day = 22;
    uint8_t utc_hour = 14;
    uint8_t utc_minute = 5;
    uint16_t utc_second = 9250;                                       // ms
    uint32_t satellite_id_list = (1u << 2) | (1u << 6) | (1u << 18);  // PRNs 3, 7, 19
    int32_t latitude = 481173000;
    int32_t longitude = -1131000000;
    int32_t altitude_ellipsoid = 59230;
    int32_t altitude_msl = 54530;
    uint16_t speed_over_ground = 481;
    uint16_t course_over_ground = 35;
    uint8_t svs_in_fix = 3;
    uint8_t hdop = 7;
};

inline Bytes mid41_payload(const Geodetic& g) {
    PayloadBuilder p(41);
    p.u16(0).u16(g.nav_type).u16(2450).u32(123456789);
    p.u16(g.utc_year).u8(g.utc_month).u8(g.utc_day).u8(g.utc_hour).u8(g.utc_minute).u16(g.utc_second);
    p.u32(g.satellite_id_list).i32(g.latitude).i32(g.longitude).i32(g.altitude_ellipsoid).i32(g.altitude_msl);
    p.u8(0).u16(g.speed_over_ground).u16(g.course_over_ground);
    p.zeros(88 - 44);  // magnetic variation up to the heading error
    p.u8(g.svs_in_fix).u8(g.hdop).u8(0);
    return p.bytes();
}

struct Channel {
    uint8_t sv_id = 0;
    uint8_t azimuth = 0;
    uint8_t elevation = 0;
    std::array<uint8_t, 10> cno{};
};

// A MID 4 message: the channels given, then empty blocks up to twelve.
inline Bytes mid4_payload(uint8_t channel_count, const std::vector<Channel>& channels) {
    PayloadBuilder p(4);
    p.i16(2450).u32(12345600).u8(channel_count);
    for (size_t i = 0; i < 12; ++i) {
        Channel c = i < channels.size() ? channels[i] : Channel{};
        p.u8(c.sv_id).u8(c.azimuth).u8(c.elevation).u16(0xBF);
        for (uint8_t s : c.cno) p.u8(s);
    }
    return p.bytes();
}

// A tracked satellite with every C/N0 sample the same.
inline Channel tracked(uint8_t sv_id, uint8_t azimuth, uint8_t elevation, uint8_t cno) {
    Channel c{sv_id, azimuth, elevation, {}};
    c.cno.fill(cno);
    return c;
}

// "$", the body, "*", the checksum in two upper-case hex digits, CR LF.
inline std::string framed(const std::string& body) {
    unsigned checksum = 0;
    for (unsigned char ch : body) checksum ^= ch;
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "*%02X\r\n", checksum);
    return "$" + body + suffix;
}

inline std::string nmea_output(const std::vector<Bytes>& payloads) {
    return run_handler(nmea_handle_message, nullptr, payloads);
}

// A python that has pynmea2 (the Debian package installs it for the system's python3),
// or an empty text.
inline std::string python_with_pynmea2() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        if (std::system((std::string(python) + " -c 'import pynmea2' >/dev/null 2>&1").c_str()) == 0)
            return python;
    }
    return "";
}
