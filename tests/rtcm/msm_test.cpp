// Messages 1074 (MSM4) and 1077 (MSM7) read back by the standard's field tables.
#include <gtest/gtest.h>

#include <vector>

#include "rtcm/msm.h"
#include "rtcm/msm_layout.h"
#include "rtcm_bits.h"

using namespace skytrawl;

namespace {

// A cursor over the message: a read returns the next `n` bits and moves `at` past them, so fields
// must be read in transmission order and none may be left out.
struct Reader {
    const uint8_t* p;
    uint32_t at = 0;
    uint32_t u(uint32_t n) {
        const uint32_t v = get_bits(p, at, n);
        at += n;
        return v;
    }
    int32_t s(uint32_t n) {
        const int32_t v = get_signed_bits(p, at, n);
        at += n;
        return v;
    }
};

struct Header {
    uint32_t number, station, tow, multiple, iods, reserved, steering, external, smoothing, interval;
    uint64_t satellites;
    uint32_t signals, cells;
};

// The fields up to the signal mask take 169 bits. The cell mask after them has one bit per
// satellite and signal pair; with a single signal that is `satellites` bits, which the caller must
// know beforehand.
Header read_header(Reader& r, uint32_t satellites) {
    Header h{};
    h.number = r.u(12);
    h.station = r.u(12);
    h.tow = r.u(30);
    h.multiple = r.u(1);
    h.iods = r.u(3);
    h.reserved = r.u(7);
    h.steering = r.u(2);
    h.external = r.u(2);
    h.smoothing = r.u(1);
    h.interval = r.u(3);
    // The 64-bit mask is read in two halves because a read returns at most 32 bits. Separate
    // statements make sure that the high half comes first.
    h.satellites = uint64_t{r.u(32)} << 32;
    h.satellites |= r.u(32);
    h.signals = r.u(32);
    h.cells = r.u(satellites);
    return h;
}

MsmSignal signal(uint32_t prn, double pseudorange, double phase, uint32_t lock_ms, double cno, double rate) {
    MsmSignal s{};
    s.prn = prn;
    s.pseudorange = pseudorange;
    s.phase = phase;
    s.phase_valid = true;
    s.range_rate = rate;
    s.rate_valid = true;
    s.lock_ms = lock_ms;
    s.cno = cno;
    return s;
}

// PRNs 17, 3, 17 again, 120 (no GPS PRN), 5 (no pseudorange), 9 (no phase): sent as
// 3, 9, 17 with the first 17.
MsmEpoch fixture() {
    MsmEpoch e{};
    e.station_id = 2748;
    e.tow_ms = 345600360;
    const MsmSignal list[] = {
        signal(17, 23456789.012, 23456789.012 - 333.25, 600, 45, -1234.56789),
        signal(3, 20000000.0, 20000100.0, 65535, 38, 512.25),
        signal(17, 21000000.0, 21000000.0, 1, 1, 1),
        signal(120, 21000000.0, 21000000.0, 1, 1, 1),
        signal(5, 0.0, 21000000.0, 1, 1, 1),
        signal(9, 21000000.0, 0.0, 20, 63.9, 0.0),
    };
    // Filling by `count++` relies on `e{}` having set the count to zero.
    for (const MsmSignal& s : list) e.signals[e.count++] = s;
    // Index 5 is PRN 9, the last entry of the list; signal() marks phase and rate as valid, so
    // they are cleared here.
    e.signals[5].phase_valid = false;
    e.signals[5].rate_valid = false;
    return e;
}

void expect_header(const Header& h, uint32_t number) {
    EXPECT_EQ(h.number, number);
    EXPECT_EQ(h.station, 2748u);
    EXPECT_EQ(h.tow, 345600360u);
    EXPECT_EQ(h.multiple, 0u);
    EXPECT_EQ(h.iods, 0u);
    EXPECT_EQ(h.reserved, 0u);
    EXPECT_EQ(h.steering, 1u);
    EXPECT_EQ(h.external, 0u);
    EXPECT_EQ(h.smoothing, 0u);
    EXPECT_EQ(h.interval, 0u);
    // PRN n is bit 64 - n, counted from the least significant: 3 gives 61, 9 gives 55 and 17 gives
    // 47.
    EXPECT_EQ(h.satellites, (uint64_t{1} << 61) | (uint64_t{1} << 55) | (uint64_t{1} << 47));
    EXPECT_EQ(h.signals, 0x40000000u);  // signal 2, L1 C/A
    EXPECT_EQ(h.cells, 0b111u);
}

TEST(Msm4, FieldsByTheTable) {
    uint8_t p[kMsmMaxBytes];
    const uint32_t length = build_msg_1074(p, fixture());
    // 18 bits per satellite (8 + 10) and 48 per cell (15 + 22 + 4 + 1 + 6) make 370 bits in all,
    // rounded up to 47 bytes.
    ASSERT_EQ(length, (169u + 3 + 3 * 18 + 3 * 48 + 7) / 8);
    Reader r{p};
    expect_header(read_header(r, 3), 1074);
    // A field is sent for all three satellites before the next field begins. Braced initialisers
    // are evaluated left to right, which the moving reader depends on.
    const uint32_t ms[] = {r.u(8), r.u(8), r.u(8)};
    const uint32_t fraction[] = {r.u(10), r.u(10), r.u(10)};
    const int32_t fine_range[] = {r.s(15), r.s(15), r.s(15)};
    const int32_t fine_phase[] = {r.s(22), r.s(22), r.s(22)};
    const uint32_t lock[] = {r.u(4), r.u(4), r.u(4)};
    const uint32_t half[] = {r.u(1), r.u(1), r.u(1)};
    const uint32_t cnr[] = {r.u(6), r.u(6), r.u(6)};
    EXPECT_EQ(ms[0], 66u);  // PRN 3: 20000000 m = 66.712819 ms
    // 0.712819 * 1024 = 729.93, rounded to 730. The rough range is then slightly too long, which
    // is why the fine range below is negative.
    EXPECT_EQ(fraction[0], 730u);
    // 66.7128190 - (66 + 730/1024) = -0.0000715854 ms, in units of 2^-24 ms.
    EXPECT_EQ(fine_range[0], -1201);
    // The phase is taken against the same rough range: 20000100 m is 0.000261979 ms above it, in
    // units of 2^-29 ms.
    EXPECT_EQ(fine_phase[0], 140649);
    EXPECT_EQ(ms[2], 78u);  // PRN 17
    EXPECT_EQ(fraction[2], 249u);
    EXPECT_EQ(fine_range[2], 4395);
    EXPECT_EQ(fine_phase[2], -456144);
    // -2^21, the lowest value of the 22-bit field, stands for a missing value.
    EXPECT_EQ(fine_phase[1], -2097152);  // PRN 9: no phase
    EXPECT_EQ(lock[0], 11u);             // 65535 ms
    EXPECT_EQ(lock[1], 0u);              // below 32 ms
    // 1 begins at 32 ms and the limit doubles with each step, so 5 covers 512 to 1023 ms.
    EXPECT_EQ(lock[2], 5u);              // 600 ms
    EXPECT_EQ(half[0] | half[1] | half[2], 0u);
    EXPECT_EQ(cnr[0], 38u);
    // 63.9 dB-Hz would round to 64, which six bits cannot hold.
    EXPECT_EQ(cnr[1], 63u);
    EXPECT_EQ(cnr[2], 45u);
    for (uint32_t k = r.at; k < length * 8; ++k) EXPECT_EQ(get_bits(p, k, 1), 0u) << "padding bit " << k;
}

TEST(Msm7, FieldsByTheTable) {
    uint8_t p[kMsmMaxBytes];
    const uint32_t length = build_msg_1077(p, fixture());
    // 36 bits per satellite (8 + 4 + 10 + 14) and 80 per cell (20 + 24 + 10 + 1 + 10 + 15) make
    // 520 bits, exactly 65 bytes, so there is no padding to check.
    ASSERT_EQ(length, (169u + 3 + 3 * 36 + 3 * 80 + 7) / 8);
    Reader r{p};
    expect_header(read_header(r, 3), 1077);
    const uint32_t ms[] = {r.u(8), r.u(8), r.u(8)};
    const uint32_t extended[] = {r.u(4), r.u(4), r.u(4)};
    const uint32_t fraction[] = {r.u(10), r.u(10), r.u(10)};
    const int32_t rough_rate[] = {r.s(14), r.s(14), r.s(14)};
    const int32_t fine_range[] = {r.s(20), r.s(20), r.s(20)};
    const int32_t fine_phase[] = {r.s(24), r.s(24), r.s(24)};
    const uint32_t lock[] = {r.u(10), r.u(10), r.u(10)};
    const uint32_t half[] = {r.u(1), r.u(1), r.u(1)};
    const uint32_t cnr[] = {r.u(10), r.u(10), r.u(10)};
    const int32_t fine_rate[] = {r.s(15), r.s(15), r.s(15)};
    EXPECT_EQ(ms[0], 66u);
    EXPECT_EQ(fraction[0], 730u);
    EXPECT_EQ(extended[0] | extended[1] | extended[2], 0u);
    // The offset of the MSM4 test in units 32 times finer: -1201 * 32 = -38432.
    EXPECT_EQ(fine_range[0], -38432);
    EXPECT_EQ(fine_phase[0], 562595);
    EXPECT_EQ(fine_range[2], 140643);
    EXPECT_EQ(fine_phase[2], -1824576);
    EXPECT_EQ(fine_phase[1], -8388608);  // no phase
    EXPECT_EQ(rough_rate[0], 512);
    EXPECT_EQ(fine_rate[0], 2500);
    // The rate fields mark a missing value in the same way as the phase, by their lowest value:
    // -2^13 here and -2^14 in the fine rate.
    EXPECT_EQ(rough_rate[1], -8192);  // no rate
    EXPECT_EQ(fine_rate[1], -16384);
    // -1234.56789 m/s rounds to -1235, and the remaining 0.43211 m/s is 4321 units of 0.0001 m/s.
    EXPECT_EQ(rough_rate[2], -1235);
    EXPECT_EQ(fine_rate[2], 4321);
    EXPECT_EQ(lock[0], 383u);  // 65535 ms: 1 ms steps to 64, then each doubling at half the resolution
    EXPECT_EQ(lock[1], 20u);
    // From 512 ms the indicator starts at 160 and rises once per 16 ms: 160 + (600 - 512) / 16 =
    // 165, fraction dropped.
    EXPECT_EQ(lock[2], 165u);
    EXPECT_EQ(half[0] | half[1] | half[2], 0u);
    EXPECT_EQ(cnr[0], 608u);  // 1/16 dB-Hz
    EXPECT_EQ(cnr[1], 1022u);
    EXPECT_EQ(cnr[2], 720u);
}

TEST(Msm, LockTimeIndicatorsAtTheirSteps) {
    // The pairs lie on both sides of a step, such as 31 and 32 ms. The last rows show the upper
    // ends, 15 and 704, which even the largest 32-bit time does not exceed.
    const struct {
        uint32_t ms, msm4, msm7;
    } cases[] = {
        {0, 0, 0},         {31, 0, 31},       {32, 1, 32},         {63, 1, 63},         {64, 2, 64},
        {127, 2, 95},      {128, 3, 96},      {1023, 5, 191},      {1024, 6, 192},      {65535, 11, 383},
        {524287, 14, 479}, {524288, 15, 480}, {67108863, 15, 703}, {67108864, 15, 704}, {0xFFFFFFFF, 15, 704},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(msm4_lock_indicator(c.ms), c.msm4) << c.ms;
        EXPECT_EQ(msm7_lock_indicator(c.ms), c.msm7) << c.ms;
    }
}

TEST(Msm, NothingToSendWithoutAUsableSignal) {
    MsmEpoch e{};
    e.count = 2;
    e.signals[0] = signal(40, 2e7, 2e7, 0, 0, 0);                // not a GPS PRN
    e.signals[1] = signal(4, 255.0 * 299792.458, 2e7, 0, 0, 0);  // beyond 254 whole ms
    uint8_t p[kMsmMaxBytes];
    // A length of 0 means no message. In the fixture unusable signals are dropped beside good
    // ones; here none is left.
    EXPECT_EQ(build_msg_1074(p, e), 0u);
    EXPECT_EQ(build_msg_1077(p, e), 0u);
}

}  // namespace
