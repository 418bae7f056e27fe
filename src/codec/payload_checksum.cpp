#include "codec/payload_checksum.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skytrawl {

namespace {

// Eight bytes a step, added as four 16-bit lanes of byte pairs; a lane gains at most
// 510 a step, so 127 steps (1016 bytes) cannot overflow it.
uint32_t sum_in_lanes(const uint8_t* bytes, uint32_t length) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    uint64_t lanes = 0;
    uint32_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
    }
    lanes = (lanes & 0x0000FFFF0000FFFFull) + (lanes >> 16 & 0x0000FFFF0000FFFFull);
    uint32_t sum = static_cast<uint32_t>(lanes + (lanes >> 32));
    for (; i < length; ++i) sum += bytes[i];
    return sum;
}

}  // namespace

uint32_t payload_checksum(const uint8_t* payload, uint32_t length) {
#if defined(__SSE2__)
    // Sixteen bytes a step: the sum of absolute differences from zero adds each half of
    // a block into a 64-bit lane. The last block is the payload's last 16 bytes, those
    // the loop already counted masked off, so that no payload of 16 bytes or more ends
    // in a byte loop (most messages are a few dozen bytes: the tail was most of the cost).
    if (length >= 16) {
        // From kTailMask + n, the mask that keeps the last n of 16 bytes.
        alignas(16) static constexpr uint8_t kTailMask[32] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const __m128i zero = _mm_setzero_si128();
        __m128i lanes = zero;
        uint32_t i = 0;
        for (; i + 16 < length; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(payload + i));
            lanes = _mm_add_epi64(lanes, _mm_sad_epu8(block, zero));
        }
        const uint32_t uncounted = length - i;  // 1 to 16, at the end of the last 16 bytes
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(payload + length - 16));
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + uncounted));
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(_mm_and_si128(last, keep), zero));
        const uint32_t sum = static_cast<uint32_t>(_mm_cvtsi128_si32(lanes) +
                                                   _mm_cvtsi128_si32(_mm_unpackhi_epi64(lanes, lanes)));
        return sum & 0x7FFF;
    }
#endif
    return sum_in_lanes(payload, length) & 0x7FFF;
}

}  // namespace skytrawl
