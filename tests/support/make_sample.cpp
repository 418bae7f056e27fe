// Writes samples/sample.sirf: a short synthetic receiver log. Five one-second epochs,
// each in the order a receiver sends them (MID 28 per tracked channel, then 7, 2, 41
// and 4), a few MID 8 subframes, some raw-copy messages and a little garbage between
// frames. Positions, ranges and clock values are plausible, not a real sky.
//
// Usage: make_sample OUTPUT_PATH
#include <cmath>
#include <cstdio>

#include "support/frame_builder.h"

namespace {

constexpr uint32_t kWeek = 2345;          // GPS week of the log
constexpr uint32_t kFirstTow = 302400;    // seconds into the week (Wednesday noon)
constexpr uint32_t kLeapSeconds = 18;     // GPS minus UTC
constexpr uint32_t kEpochs = 5;
constexpr double kLatitude = 48.137154;   // degrees
constexpr double kLongitude = 11.576124;
constexpr double kHeight = 560.0;         // metres above the ellipsoid
constexpr double kGeoidSeparation = 47.5; // ellipsoid above mean sea level

struct Satellite {
    uint8_t prn;
    double azimuth;       // degrees
    double elevation;     // degrees
    double range;         // metres at the first epoch
    double range_rate;    // metres per second
    uint8_t cno;          // dB-Hz
};

const Satellite kSky[] = {
    {3, 45.0, 62.0, 20345678.125, -120.5, 47},   {7, 130.0, 35.0, 21987654.5, 310.25, 43},
    {11, 210.0, 18.0, 23876543.75, 512.0, 38},   {16, 300.0, 51.0, 20876123.0, -455.75, 45},
    {22, 80.0, 12.0, 24567890.25, 640.5, 35},    {30, 260.0, 73.0, 20123456.875, 35.125, 49},
};
constexpr uint8_t kChannels = sizeof kSky / sizeof kSky[0];

// Geodetic to Earth-centred Earth-fixed coordinates on the WGS 84 ellipsoid.
void to_ecef(double latitude, double longitude, double height, double ecef[3]) {
    constexpr double a = 6378137.0, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
    const double lat = latitude * M_PI / 180.0, lon = longitude * M_PI / 180.0;
    const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
    ecef[0] = (n + height) * std::cos(lat) * std::cos(lon);
    ecef[1] = (n + height) * std::cos(lat) * std::sin(lon);
    ecef[2] = (n * (1.0 - e2) + height) * std::sin(lat);
}

uint32_t satellite_mask() {
    uint32_t mask = 0;
    for (const Satellite& s : kSky) mask |= 1u << (s.prn - 1);
    return mask;
}

Bytes measurement(uint8_t channel, const Satellite& s, uint32_t epoch, uint32_t time_tag) {
    const double tow = kFirstTow + epoch + 0.0715;
    const double range = s.range + s.range_rate * epoch;
    PayloadBuilder p(28);
    p.u8(channel).u32(time_tag).u8(s.prn);
    p.f64(tow).f64(range).f32(static_cast<float>(-s.range_rate / 0.1902936728)).f64(range / 0.1902936728);
    p.u16(60000 + epoch * 1000).u8(0xBF).repeat_u8(s.cno, 10);
    p.u16(1000).u16(500).i16(0).u8(0).u8(0);
    return p;
}

Bytes clock_status(uint32_t epoch) {
    return PayloadBuilder(7)
        .u16(kWeek).u32((kFirstTow + epoch) * 100).u8(kChannels)
        .u32(94315).u32(98765432 + epoch * 94).u32((kFirstTow + epoch) * 1000);
}

Bytes measured_navigation(uint32_t epoch) {
    double ecef[3];
    to_ecef(kLatitude, kLongitude, kHeight, ecef);
    PayloadBuilder p(2);
    p.i32(std::lround(ecef[0])).i32(std::lround(ecef[1])).i32(std::lround(ecef[2]));
    p.i16(1).i16(-2).i16(0);  // a receiver at rest, with a little noise
    p.u8(4).u8(6).u8(0).u16(kWeek).u32((kFirstTow + epoch) * 100).u8(kChannels);
    for (uint8_t i = 0; i < 12; ++i) p.u8(i < kChannels ? kSky[i].prn : 0);
    return p;
}

Bytes geodetic_navigation(uint32_t epoch) {
    // Wednesday of week 2345 is 2024-12-18; UTC runs 18 s behind GPS time.
    const uint32_t utc_of_day = (kFirstTow + epoch - kLeapSeconds) % 86400;
    PayloadBuilder p(41);
    p.u16(0).u16(4).u16(kWeek).u32((kFirstTow + epoch) * 1000);
    p.u16(2024).u8(12).u8(18).u8(utc_of_day / 3600).u8(utc_of_day / 60 % 60).u16(utc_of_day % 60 * 1000);
    p.u32(satellite_mask());
    p.i32(std::lround(kLatitude * 1e7)).i32(std::lround(kLongitude * 1e7));
    p.i32(std::lround(kHeight * 100)).i32(std::lround((kHeight - kGeoidSeparation) * 100));
    p.u8(21).u16(3).u16(18000).i16(0).i16(-1).i16(0);
    p.u32(450).u32(720).u32(0).u16(12);
    p.i32(98765432 + epoch * 94).u32(1500).i32(94315).u32(80).u32(0).u16(0).u16(0);
    p.u8(kChannels).u8(6).u8(0);
    return p;
}

Bytes tracker_data(uint32_t epoch) {
    PayloadBuilder p(4);
    p.i16(kWeek).u32((kFirstTow + epoch) * 100).u8(12);
    for (uint8_t i = 0; i < 12; ++i) {
        if (i >= kChannels) {
            p.zeros(15);
            continue;
        }
        const Satellite& s = kSky[i];
        p.u8(s.prn).u8(std::lround(s.azimuth * 2.0 / 3.0)).u8(std::lround(s.elevation * 2.0)).u16(0xBF);
        p.repeat_u8(s.cno, 10);
    }
    return p;
}

// One subframe of the 50 bit/s navigation message: the TLM word's preamble, the HOW's
// time of week and subframe ID, and a fixed pattern for the rest.
Bytes subframe(uint8_t channel, const Satellite& s, uint32_t id, uint32_t tow_count) {
    PayloadBuilder p(8);
    p.u8(channel).u8(s.prn);
    p.u32(0x22C00000u | 0x1234u << 6);
    p.u32((tow_count & 0x1FFFF) << 13 | id << 8);
    for (uint32_t w = 2; w < 10; ++w) p.u32((s.prn * 0x010203u + id * 0x1111u + w * 0x0F0F0u) & 0x3FFFFFFFu);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTPUT_PATH\n");
        return 2;
    }
    std::vector<Bytes> parts;
    auto frame = [&](const Bytes& payload) { parts.push_back(sirf_frame(payload)); };

    parts.push_back({0x00, 0x00, 0xFF, 0xA0, 0x31});  // line noise before the receiver speaks
    frame(PayloadBuilder(225).u8(0).text("GSW3.5.0_3.5.00.00-SDK-3EP2.01"));
    uint32_t time_tag = 123450000;
    for (uint32_t epoch = 0; epoch < kEpochs; ++epoch, time_tag += 1000) {
        for (uint8_t channel = 0; channel < kChannels; ++channel) frame(measurement(channel, kSky[channel], epoch, time_tag));
        frame(clock_status(epoch));
        frame(measured_navigation(epoch));
        frame(geodetic_navigation(epoch));
        frame(tracker_data(epoch));
        if (epoch % 2 == 1) {
            for (uint8_t channel = 0; channel < 2; ++channel) {
                frame(subframe(channel, kSky[channel], 1 + epoch % 5, (kFirstTow + epoch) / 6 + 1));
            }
        }
        frame(PayloadBuilder(190).raw({0x01, static_cast<uint8_t>(epoch), 0xAB, 0xCD}));
        if (epoch == 2) parts.push_back({0xB0, 0xB3, 0x0D, 0x0A});  // a stray end sequence
    }
    frame(PayloadBuilder(225).u8(0).raw({0x00, 0x01, 0x02, 0x03}));

    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    for (const Bytes& part : parts) std::fwrite(part.data(), 1, part.size(), out);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
