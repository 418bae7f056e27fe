// An RtcmContext that is released when the test is done with it.
#pragma once
#include <cstdint>
#include <memory>

#include "rtcm/rtcm.h"
#include "rtcm/rtcm_context.h"

using namespace skytrawl;

struct RtcmContextRelease {
    void operator()(RtcmContext* c) const { rtcm_context_release(c); }
};
using OwnedRtcmContext = std::unique_ptr<RtcmContext, RtcmContextRelease>;

inline OwnedRtcmContext new_context() {
    return OwnedRtcmContext(static_cast<RtcmContext*>(rtcm_context_create(KindSetup{})));
}
