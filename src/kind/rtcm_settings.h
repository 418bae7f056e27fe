// The rtcm kind's command-line settings: the messages to send and their intervals
// (--rtcm LIST), and the station ID (--station-id). A plain record, here below the kinds
// because every kind's setup record holds it; rtcm/rtcm_list.h reads the list.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kMaxStationId = 4095;
inline constexpr uint32_t kDefaultStationInterval = 10;  // s, for 1005/1006/1008/1033

enum class RtcmMessage : uint32_t {
    Msg1002,
    Msg1005,
    Msg1006,
    Msg1008,
    Msg1019,
    Msg1033,
    Msg1074,
    Msg1077,
    Count
};

struct RtcmMessageChoice {
    bool selected = false;
    uint32_t interval = 0;  // s; 0: every epoch (observations) or every complete set (1019)
};

struct RtcmSettings {
    // Without --rtcm: 1002 on every epoch and 1019 on every complete set.
    RtcmMessageChoice messages[static_cast<uint32_t>(RtcmMessage::Count)] = {{true, 0}, {}, {}, {},
                                                                             {true, 0}, {}, {}, {}};
    uint32_t station_id = 0;
};

inline const RtcmMessageChoice& choice(const RtcmSettings& s, RtcmMessage m) {
    return s.messages[static_cast<uint32_t>(m)];
}

}  // namespace skytrawl
