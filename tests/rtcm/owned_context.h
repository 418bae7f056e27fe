// An RtcmContext that is released when the test is done with it.
#pragma once
#include <cstdint>
#include <memory>

#include "rtcm/rtcm.h"

struct RtcmContextRelease {
    void operator()(RtcmContext* c) const { rtcm_context_release(c); }
};
using OwnedRtcmContext = std::unique_ptr<RtcmContext, RtcmContextRelease>;

inline OwnedRtcmContext new_context(uint32_t gsw230 = 0) {
    return OwnedRtcmContext(rtcm_context_create(nullptr, nullptr, gsw230));
}
