// Writes the payloads of the SiRF binary messages the simulator sends (MIDs 2, 4, 7,
// 8, 28, 41, and the host's MIDs 166 and 232 SID 1) from the project's own record
// types, big-endian as on the wire.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codec/records_ext_lines.h"
#include "codec/records_gnss.h"
#include "codec/records_host.h"
#include "codec/records_navigation.h"

namespace sim {

// The simulator writes the project's own records.
using namespace skytrawl;

inline constexpr size_t kMaxPayload = 1023;

struct Payload {
    uint8_t bytes[kMaxPayload];
    size_t length = 0;
};

// 12 slots or channels as most receivers send them, or 18 (the 47- and 278-byte forms).
void encode_mid2(const MeasuredNavigationRecord& r, Payload* out, uint32_t slots = kChannelsClassic);
void encode_mid4(const TrackerDataRecord& r, Payload* out, uint32_t channels = kChannelsClassic);
void encode_mid7(const ClockStatusRecord& r, Payload* out);
void encode_mid8(const SubframeDataRecord& r, Payload* out);
// `alternate_order`: the three doubles as plain big-endian doubles (GSW 2.3.0 to 2.9.9)
// instead of the default order with the less significant 32-bit word first.
void encode_mid28(const NavLibMeasurementRecord& r, bool alternate_order, Payload* out);
void encode_mid41(const GeodeticNavigationRecord& r, Payload* out);
void encode_mid67_sid1(const GnssNavigationSolutionRecord& r, Payload* out);
void encode_mid67_sid16(const GnssSatelliteDataRecord& r, Payload* out);
void encode_mid166(const SetMessageRateRecord& r, Payload* out);
void encode_mid232_sid1(const Mid232Sid1Record& r, Payload* out);

}  // namespace sim
