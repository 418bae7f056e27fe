/*
 * Checks the text the RINEX writer produces against literal expected lines, for epochs and for the
 * header. The epoch tests start from one healthy slot, change the fields under test, place it in a
 * zeroed epoch and write that to a captured stream, so a difference in the output comes from the
 * changed field. Return codes and stderr diagnostics are compared where they matter. Expected
 * strings are exact to the column, because RINEX readers find fields by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "rinex/rinex_obs_context.h"
#include "rinex/rinex_obs_writer.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// Baseline for the adjustments: the braces zero the fields not set here, phase_error_count
// included, so an unmodified slot prints no diagnostic. The negative carrier frequency gives a
// positive D1.
ChannelSlot slot_for(uint32_t sv_id) {
    ChannelSlot slot{};
    slot.in_use = 3;
    slot.sync_flags = 3;
    slot.sv_id = sv_id;
    slot.pseudorange = 21000000.0;
    slot.carrier_phase = 20000000.0;
    slot.carrier_frequency = -500.0;
    slot.min_cno = 42.0;
    return slot;
}

// An epoch of one matching slot on channel 0 at week 1721, 345600.5 s.
ObservationEpoch one_slot_epoch(const ChannelSlot& slot, uint32_t bias_ns, uint32_t drift_hz) {
    // Zeroed first, so the other slots stay empty. The writer goes by match_count, so it has to be
    // set along with the slot.
    ObservationEpoch epoch{};
    epoch.gps_week = 1721;
    epoch.gps_tow = 345600.5;
    epoch.clock_bias = bias_ns;
    epoch.clock_drift = drift_hz;
    epoch.slots[0] = slot;
    epoch.match_count = 1;
    // The epoch line is built from this field and gps_week; later tests move the printed time by
    // changing it and leaving gps_tow alone.
    epoch.epoch_time = 345600.5;
    return epoch;
}

// Writes one epoch to a fresh capture with a default context, which selects the 2.11 layout. The
// writer's return value is handed over only when the caller asks for it.
std::string written_epoch(const ObservationEpoch& epoch, int32_t* result = nullptr) {
    CapturedOutput out;
    const RinexObsContext version_2{};
    int32_t r = write_obs_epoch(out.stream(), version_2, epoch);
    if (result) *result = r;
    return out.text();
}

// Week 1721 begins on 2012-12-30, so 345600.5 s, four days and half a second, is 2013-01-03
// 00:00:00.5. A PRN below ten is padded with a blank, not a zero.
constexpr const char* kEpochLine = " 13  1  3  0  0  0.5000000  0  1G 7\n";

TEST(WriteObsEpoch, ObservationLineConversionsAndLimits) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer; it edits a slot made
        // anew for its case.
        void (*adjust)(ChannelSlot&);
        uint32_t bias_ns, drift_hz;
        const char* line;
        // The exact stderr text; an empty string demands that nothing is printed.
        const char* diagnostic;
    };
    // With a bias of 1000000 ns, C1 loses 299792.458 m of light travel: 21000000 becomes
    // 20700207.542. L1 is 20000000 m in cycles, 105100709.371, less 1575420 cycles for the same
    // millisecond. D1 is 500 m/s in cycles, 2627.518 Hz, plus the 96000 Hz drift.
    const Case cases[] = {
        {"locked phase, clock corrections", [](ChannelSlot&) {}, 1000000, 96000,
         " 103525289.371    20700207.542 7     98627.518          42.000\n", ""},
        {"loss of lock without a diagnostic",
         [](ChannelSlot& s) {
             // Without bit 0x2 the indicator after L1 becomes 1, and the phase error count goes
             // unreported.
             s.sync_flags = 1;
             s.phase_error_count = 3;
         },
         1000000, 96000, " 103525289.3711   20700207.542 7     98627.518          42.000\n", ""},
        {"phase errors while locked are reported", [](ChannelSlot& s) { s.phase_error_count = 3; }, 1000000,
         96000, " 103525289.371    20700207.542 7     98627.518          42.000\n",
         "345600.50000 sync_flags 3 phase_err_cnt: 3\n"},
        {"phase 0.0 blanks the indicator",
         [](ChannelSlot& s) {
             // These flags would give indicator 1, but with no phase there is nothing to flag, so
             // the column stays blank.
             s.carrier_phase = 0.0;
             s.sync_flags = 1;
         },
         1000000, 96000, "         0.000    20700207.542 7     98627.518          42.000\n", ""},
        {"phase error count 50 drops L1 only",
         [](ChannelSlot& s) {
             s.phase_error_count = 50;
             // Bit 0x2 is still set, so the count is reported. The flags print in hexadecimal,
             // hence 13.
             s.sync_flags = 0x13;
         },
         1000000, 96000, "         0.000    20700207.542 7     98627.518          42.000\n",
         "345600.50000 sync_flags 13 phase_err_cnt: 50\n"},
        {"zero Doppler prints as -0.000",
         [](ChannelSlot& s) {
             // The string comparison tells -0.000 from 0.000, so rearranging the signs in the
             // Doppler formula can fail this case.
             s.carrier_frequency = 0.0;
             s.pseudorange = 20000000.0;
             s.min_cno = 40;
         },
         0, 0, " 105100709.371    20000000.000 6        -0.000          40.000\n", ""},
        {"pseudorange above the printable range", [](ChannelSlot& s) { s.pseudorange = 1e12; }, 0, 0,
         " 105100709.371           0.000        2627.518          42.000\n", ""},
        {"pseudorange below the printable range", [](ChannelSlot& s) { s.pseudorange = -2e9; }, 0, 0,
         " 105100709.371           0.000        2627.518          42.000\n", ""},
        {"infinite pseudorange", [](ChannelSlot& s) { s.pseudorange = -HUGE_VAL; }, 0, 0,
         " 105100709.371           0.000        2627.518          42.000\n", ""},
        {"phase beyond the printable range", [](ChannelSlot& s) { s.carrier_phase = 1e10; }, 0, 0,
         "         0.000    21000000.000 7      2627.518          42.000\n", ""},
        {"Doppler beyond the printable range", [](ChannelSlot& s) { s.carrier_frequency = 1e9f; }, 0, 0,
         " 105100709.371    21000000.000 7         0.000          42.000\n", ""},
        {"NaN values are outside the printable range",
         [](ChannelSlot& s) {
             // Comparisons with NaN are false, so a range test that only rejects values below or
             // above its limits would let NaN through. An unusable pseudorange also blanks the
             // strength digit.
             s.pseudorange = std::nan("");
             s.carrier_phase = std::nan("");
         },
         0, 0, "         0.000           0.000        2627.518          42.000\n", ""},
        {"a NaN carrier frequency leaves D1 0.000",
         [](ChannelSlot& s) { s.carrier_frequency = -std::nanf(""); }, 0, 0,
         " 105100709.371    21000000.000 7         0.000          42.000\n", ""},
    };
    for (const Case& c : cases) {
        ChannelSlot slot = slot_for(7);
        c.adjust(slot);
        CapturedStderr err;
        // Neither return value these tests expect, so a result never stored can't pass as success.
        int32_t result = -2;
        std::string text = written_epoch(one_slot_epoch(slot, c.bias_ns, c.drift_hz), &result);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(text, std::string(kEpochLine) + c.line) << c.what;
        EXPECT_EQ(err.text(), c.diagnostic) << c.what;
    }
}

// The digit is the sample divided by 6, rounded down and held within 1 to 9: 11 gives 1, 29 gives
// 4, and 255 would give 42 but stops at 9.
TEST(WriteObsEpoch, StrengthDigitFromTheWeakestSample) {
    const struct {
        double cno;
        char digit;
    } cases[] = {
        {0, '1'},  {11, '1'}, {12, '2'}, {29, '4'}, {30, '5'},  {35, '5'},
        {36, '6'}, {53, '8'}, {54, '9'}, {99, '9'}, {255, '9'},
    };
    for (const auto& c : cases) {
        ChannelSlot slot = slot_for(7);
        slot.min_cno = c.cno;
        std::string text = written_epoch(one_slot_epoch(slot, 0, 0));
        std::string observations = text.substr(std::string(kEpochLine).size());
        // Three 16-column fields, a 14-column S1 and the newline make 63. This stops the test
        // before the fixed offsets below can run past a short line.
        ASSERT_EQ(observations.size(), 63u);
        // C1 starts at column 16; its 14 characters and the indicator put the strength digit at
        // 31.
        EXPECT_EQ(observations[31], c.digit) << c.cno;
        char s1[16];
        std::snprintf(s1, sizeof s1, "%14.3f", c.cno);
        EXPECT_EQ(observations.substr(48, 14), s1) << c.cno;
    }
}

TEST(WriteObsEpoch, EpochLineListsSatellitesInChannelOrder) {
    // 2013-03-05 14:07:12.5 GPS time is week 1730, Tuesday.
    ObservationEpoch epoch{};
    epoch.gps_week = 1730;
    epoch.epoch_time = 2 * 86400 + 14 * 3600 + 7 * 60 + 12.5;
    // Zero leaves a channel empty, and the gaps must not show in the list. PRNs from 100 up print
    // as S with their last two digits: 120 is S20, 100 is S00 and 255 is S55, while 99 remains
    // G99.
    const uint32_t channel_prn[12] = {5, 0, 23, 120, 0, 138, 1, 32, 0, 99, 100, 255};
    for (int channel = 0; channel < 12; ++channel) {
        if (channel_prn[channel] == 0) continue;
        epoch.slots[channel] = slot_for(channel_prn[channel]);
        ++epoch.match_count;
    }
    std::string text = written_epoch(epoch);
    std::string first_line = text.substr(0, text.find('\n') + 1);
    EXPECT_EQ(first_line, " 13  3  5 14  7 12.5000000  0  9G 5G23S20S38G 1G32G99S00S55\n");
    EXPECT_EQ(text.size(), first_line.size() + 9 * 63);
}

TEST(WriteObsEpoch, SecondsRoundToTheNextMinute) {
    ObservationEpoch epoch = one_slot_epoch(slot_for(12), 0, 0);
    // At seven decimals this rounds to 60.0000000, which is no valid seconds value, so the carry
    // has to reach the minute.
    epoch.epoch_time = 345600.0 + 59.99999996;
    std::string text = written_epoch(epoch);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), " 13  1  3  0  1  0.0000000  0  1G12\n");
}

TEST(WriteObsEpoch, NothingWithoutAMatchingSlot) {
    ObservationEpoch epoch = one_slot_epoch(slot_for(7), 0, 0);
    // The slot is still filled; the zero count alone must suppress the output.
    epoch.match_count = 0;
    int32_t result = 0;
    EXPECT_EQ(written_epoch(epoch, &result), "");
    EXPECT_EQ(result, -1);
}

TEST(WriteObsEpoch, FailedWriteIsReported) {
    FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "/dev/full is not available on this system";
    // Unbuffered, so the device's error surfaces during the write; a buffered stream could accept
    // the short text and fail only at fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    const RinexObsContext version_2{};
    EXPECT_EQ(write_obs_epoch(full, version_2, one_slot_epoch(slot_for(7), 0, 0)), -1);
    // A slot's diagnostic follows the lines before it, so a failed epoch line stops the
    // block before the diagnostic is printed.
    ChannelSlot reported = slot_for(7);
    // With the lock flags set, this count would print a diagnostic on a working stream, which
    // gives the empty stderr below its meaning.
    reported.phase_error_count = 3;
    CapturedStderr err;
    EXPECT_EQ(write_obs_epoch(full, version_2, one_slot_epoch(reported, 0, 0)), -1);
    EXPECT_EQ(err.text(), "");
    std::fclose(full);
}

TEST(WriteObsHeader, TwelveLinesInTheirColumnsAndTwoReservedOnAFile) {
    RinexObsContext context{};
    std::snprintf(context.program_name, sizeof context.program_name, "skytrawl");
    std::snprintf(context.creation_date, sizeof context.creation_date, "5-MAR-13 14:07");
    context.approx_position[0] = 4027894.0f;
    context.approx_position[1] = -307045.0f;
    context.approx_position[2] = 4919474.0f;
    context.first_obs = CalendarTime{2013, 3, 5, 14, 7, 64, 12.5};
    CapturedOutput out;
    // Success is 1 here, unlike the 0 of write_obs_epoch. The context goes in by pointer because
    // the writer records the reserved lines in it.
    EXPECT_EQ(write_obs_header(out.stream(), &context), 1);
    EXPECT_EQ(out.text(),
              "     2.11           OBSERVATION DATA    G                   RINEX VERSION / TYPE\n"
              "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n"
              "                                                            MARKER NAME         \n"
              "                                                            OBSERVER / AGENCY   \n"
              "                                                            REC # / TYPE / VERS \n"
              "                                                            ANT # / TYPE        \n"
              "  4027894.0000  -307045.0000  4919474.0000                  APPROX POSITION XYZ \n"
              "        0.0000        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n"
              "     1     0                                                WAVELENGTH FACT L1/2\n"
              "     4    L1    C1    D1    S1                              # / TYPES OF OBSERV \n"
              "  2013     3     5    14     7   12.5000000                 TIME OF FIRST OBS   \n"
              "                                                            COMMENT             \n"
              "                                                            COMMENT             \n"
              "                                                            END OF HEADER       \n");
    // The two COMMENT lines hold room for INTERVAL and TIME OF LAST OBS, known only at the end of
    // input. This flag notes that the room exists.
    EXPECT_EQ(context.tail_reserved, 1u);
}

}  // namespace
