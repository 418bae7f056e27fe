// Per-satellite store of the latest subframes 1, 2, 3 and of one ionosphere/UTC set.
#pragma once
#include <cstdint>

#include "codec/records_navigation.h"
#include "navmsg/subframe.h"

namespace skytrawl {

inline constexpr uint32_t kMaxPrn = 32;

struct SatelliteEphemeris {
    int32_t has_subframe1;  // the record below counts for the current ephemeris
    int32_t has_subframe2;
    int32_t has_subframe3;
    SubframeRecord subframe1;
    SubframeRecord subframe2;
    SubframeRecord subframe3;
};

struct EphemerisStore {
    double alpha[4];
    double beta[4];
    double a0;
    double a1;
    double tot;
    int32_t wnt;           // 8-bit value, zero-extended
    int32_t leap_seconds;  // 8-bit value, sign-extended
    int32_t iono_utc_valid;
    SatelliteEphemeris satellites[kMaxPrn];  // entry i holds PRN i + 1
};

// Results of ephemeris_store_add.
inline constexpr int32_t kStoreBadPrn = -2;       // PRN 0 or above 32
inline constexpr int32_t kStoreBadSubframe = -1;  // preamble, parity or unknown page
inline constexpr int32_t kStoreNothingNew = 0;
inline constexpr int32_t kStoreEphemerisTaken = 1;  // a subframe 1, 2 or 3 was stored
inline constexpr int32_t kStoreIonoUtcTaken = 2;    // new ionosphere/UTC parameters

void ephemeris_store_init(EphemerisStore* store);
// Checks, interprets and (when new) keeps one MID 8 subframe; returns a result above.
int32_t ephemeris_store_add(const SubframeDataRecord* record, EphemerisStore* store);
// The entry of PRN 1 to 32, or nullptr for any other value.
const SatelliteEphemeris* ephemeris_store_lookup(const EphemerisStore* store, uint32_t prn);
// All three subframes are held and share one issue of data.
bool ephemeris_is_complete(const SatelliteEphemeris* entry);

// What the store's answer to a subframe gives the navigation outputs, for the
// satellite's `entry` (nullptr: none). A navigation record (rinex-nav): the store took
// a subframe 1, 2 or 3 and the ephemeris is then complete.
bool ephemeris_record_due(int32_t store_result, const SatelliteEphemeris* entry);
// A broadcast of the ephemeris (RTCM 1019): the store accepted the subframe, new or not,
// while the ephemeris is complete.
bool ephemeris_broadcast_due(int32_t store_result, const SatelliteEphemeris* entry);

}  // namespace skytrawl
