// MID 2, 7 and 28 payloads as the receiver sends them, and a rinex kind to feed them
// to, for the rinex kind's tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/decode.h"
#include "rinex/rinex_obs.h"
#include "rinex/rinex_obs_context.h"
#include "support/capture.h"
#include "support/frame_builder.h"
#include "support/rinex_check.h"

using namespace skytrawl;

struct Mid28Fields {
    uint8_t channel = 0;
    uint8_t sv_id = 1;
    double gps_software_time = 0.0;
    double pseudorange = 20000000.0;
    float carrier_frequency = 0.0f;
    double carrier_phase = 0.0;
    uint8_t sync_flags = 0x3;
    uint8_t cno = 40;         // all ten samples
    uint8_t lowest_cno = 40;  // replaces the sixth sample
    uint8_t phase_error_count = 0;
    bool alternate_order = false;  // plain big-endian doubles (-2)
};

inline Bytes mid28(const Mid28Fields& m) {
    PayloadBuilder p(28);
    p.u8(m.channel).u32(123456).u8(m.sv_id);
    p.f64(m.gps_software_time, m.alternate_order).f64(m.pseudorange, m.alternate_order);
    p.f32(m.carrier_frequency).f64(m.carrier_phase, m.alternate_order);
    p.u16(5000).u8(m.sync_flags);
    for (int i = 0; i < 10; ++i) p.u8(i == 5 ? m.lowest_cno : m.cno);
    p.u16(1000).u16(500).i16(-3).u8(m.phase_error_count).u8(7);
    return p.bytes();
}

inline Bytes mid7(uint32_t week, uint32_t tow_hundredths, uint32_t sv_count, uint32_t drift_hz,
                  uint32_t bias_ns) {
    return PayloadBuilder(7)
        .u16(week)
        .u32(tow_hundredths)
        .u8(sv_count)
        .u32(drift_hz)
        .u32(bias_ns)
        .u32(tow_hundredths * 10)
        .bytes();
}

inline Bytes mid2(int32_t x, int32_t y, int32_t z, uint8_t mode1) {
    PayloadBuilder p(2);
    p.i32(x).i32(y).i32(z).i16(8).i16(-8).i16(0).u8(mode1).u8(6).u8(0).u16(1721).u32(34560000);
    p.u8(5);
    for (int i = 0; i < 12; ++i) p.u8(i + 1);
    return p.bytes();
}

// `count` epochs of four satellites, a second apart from `first_second` of week 2300,
// each with a fifth measurement half a second off: a "Found mid28 from different
// epoch" line each, as framed log bytes.
inline Bytes epochs_with_stray_measurements(uint32_t first_second, uint32_t count) {
    std::vector<Bytes> payloads;
    for (uint32_t second = first_second; second < first_second + count; ++second) {
        for (uint8_t channel = 0; channel < 5; ++channel) {
            Mid28Fields m;
            m.channel = channel;
            m.sv_id = static_cast<uint8_t>(channel + 3);
            m.gps_software_time = second + (channel == 4 ? 0.5 : 0.0);
            payloads.push_back(mid28(m));
        }
        payloads.push_back(mid7(2300, second * 100, 4, 100, 0));
    }
    return sirf_frames(payloads);
}

// A rinex context whose creation date is fixed at 5-MAR-13 14:07, fed as a run with or
// without -2 decodes.
struct ObsKind {
    explicit ObsKind(const RinexObsSetup& setup, uint32_t decode_options = 0)
        : decode_options(decode_options) {
        setenv("SKYTRAWL_NOW", "1362492420", 1);
        context = rinex_obs_context_create(setup);
        unsetenv("SKYTRAWL_NOW");
    }
    explicit ObsKind(uint32_t gsw230 = 0, const StationSettings& station = {},
                     const RinexSettings& header = {})
        : ObsKind(setup_of(station, header), gsw230 != 0 ? kAlternateDoubleOrder : 0) {}
    ~ObsKind() { rinex_obs_context_release(context); }
    ObsKind(const ObsKind&) = delete;
    ObsKind& operator=(const ObsKind&) = delete;

    // The file written from `payloads` to the end of the input (a seekable file, so with
    // the lines filled at the end), which must pass the RINEX checker when not empty.
    std::string run(const std::vector<Bytes>& payloads) {
        CapturedOutput out;
        for (const Bytes& p : payloads) feed(rinex_handle_message, context, out.stream(), p, decode_options);
        rinex_obs_fill_header(context, out.stream());
        std::string text = out.text();
        if (!text.empty()) { EXPECT_RINEX_SOUND(text); }
        return text;
    }
    uint32_t decode_options;
    RinexObsContext* context;

  private:
    static RinexObsSetup setup_of(const StationSettings& station, const RinexSettings& header) {
        RinexObsSetup setup;
        setup.station = station;
        setup.header = header;
        return setup;
    }
};
