// The frame checksum's word-at-a-time sums against the plain byte-by-byte sum.
#include "codec/payload_checksum.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace skytrawl;

namespace {

uint32_t plain_checksum(const uint8_t* payload, uint32_t length) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) sum += payload[i];
    return sum & 0x7FFF;
}

}  // namespace

TEST(PayloadChecksum, AgreesWithTheByteSumForEveryLengthAndAlignment) {
    constexpr uint32_t kLongest = 1016;
    constexpr uint32_t kShifts = 16;  // every start within a 16-byte block
    std::mt19937 random(7);
    std::vector<uint8_t> noise(kLongest + kShifts);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    // All 0xFF: the largest sum each lane can reach, at the longest payload.
    std::vector<uint8_t> heavy(kLongest + kShifts, 0xFF);
    for (const std::vector<uint8_t>* bytes : {&noise, &heavy}) {
        for (uint32_t shift = 0; shift < kShifts; ++shift) {
            for (uint32_t length = 0; length <= kLongest; ++length) {
                const uint8_t* payload = bytes->data() + shift;
                ASSERT_EQ(payload_checksum(payload, length), plain_checksum(payload, length))
                    << "length " << length << ", start " << shift
                    << (bytes == &heavy ? ", all 0xFF" : ", random bytes");
            }
        }
    }
}
