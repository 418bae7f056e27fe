// Shared pieces of the rinex-nav tests: a context with a fixed creation date and the
// payloads of the messages the kind reads.
#pragma once
#include <cstdlib>
#include <memory>

#include "navmsg/subframe_builder.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_nav_context.h"

using namespace skytrawl;

// 1362492420 s: 5 March 2013 14:07 UTC.
inline constexpr const char* kFixedNow = "1362492420";

struct NavContextDeleter {
    void operator()(RinexNavContext* c) const { rinex_nav_context_release(c); }
};
using NavContextPtr = std::unique_ptr<RinexNavContext, NavContextDeleter>;

inline NavContextPtr make_nav_context() {
    setenv("SKYTRAWL_NOW", kFixedNow, 1);
    NavContextPtr context(rinex_nav_context_create());
    unsetenv("SKYTRAWL_NOW");
    return context;
}

inline Bytes mid7_payload(uint32_t week) {
    PayloadBuilder b(7);
    b.u16(week).u32(34560000).u8(8).u32(96000).u32(150000).u32(345600000);
    return b.bytes();
}

// The three subframes of one ephemeris as MID 8 payloads.
inline std::vector<Bytes> ephemeris_payloads(uint8_t prn, const ClockParams& clock,
                                             const OrbitParams& orbit) {
    return {mid8_payload(prn, transmit(subframe1_words(clock))),
            mid8_payload(prn, transmit(subframe2_words(orbit))),
            mid8_payload(prn, transmit(subframe3_words(orbit)))};
}

inline Bytes page18_payload(uint8_t prn, const IonoUtcParams& params = IonoUtcParams{}) {
    return mid8_payload(prn, transmit(page18_words(params)));
}

inline void append(std::vector<Bytes>* to, const std::vector<Bytes>& more) {
    to->insert(to->end(), more.begin(), more.end());
}
