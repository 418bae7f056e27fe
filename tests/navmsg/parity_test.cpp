/*
 * Checks the parity code for navigation words and the step that turns ten received words into a
 * subframe record. word_parity is compared with an independent reference built from term lists.
 * interpret_subframe_raw is given valid subframes and damaged copies: it must test the preamble,
 * check words 2 to 10, reduce the words to data bits in place, and leave the record alone on
 * failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "navmsg/parity.h"
#include "navmsg/subframe_builder.h"

using namespace skytrawl;

namespace {

TransmittedWords valid_subframe1() {
    return transmit(subframe1_words(ClockParams{}));
}

// Takes the words by value because interpret_subframe_raw overwrites them.
int32_t check(TransmittedWords words, SubframeRecord* record = nullptr) {
    SubframeRecord local{};
    return interpret_subframe_raw(record ? record : &local, 9, words.data());
}

TEST(ByteParityTable, EntryIsOneForOddBitCounts) {
    for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(byte_parity_table[i], std::popcount(i) & 1) << i;
}

TEST(WordParity, MatchesTheParityEquationsForEveryDataBitAndStarredBit) {
    // Each single data bit, and each starred bit alone, against the term lists.
    for (int d = 1; d <= 24; ++d) {
        // Parity is a plain XOR of its inputs, so single bits are enough to pin down each
        // equation. Data bit 1 is bit 23 here and bit 29 of the received word, above the six
        // parity bits.
        uint32_t data = 1u << (24 - d);
        EXPECT_EQ(word_parity(data << 6), reference_parity(data, false, false)) << "d" << d;
    }
    EXPECT_EQ(word_parity(1u << 31), reference_parity(0, true, false));
    EXPECT_EQ(word_parity(1u << 30), reference_parity(0, false, true));
    EXPECT_EQ(word_parity(0x3F), 0u) << "the received parity bits take no part";
}

TEST(WordParity, FlippingD29StarChangesD25D27AndD30) {
    uint32_t word = valid_subframe1()[4];
    // D29* enters the equations for D25, D27 and D30, which are bits 5, 3 and 0 of the result.
    EXPECT_EQ(word_parity(word) ^ word_parity(word ^ (1u << 31)), 0b101001u);
}

// One received word in place of word 10 of a valid subframe.
struct WordCase {
    uint32_t word;
    bool passes;
    uint32_t data;
};

TEST(InterpretSubframeRaw, ChecksAndStripsSingleWords) {
    // With D30* set, data bits sent as zeros mean 0xFFFFFF. All ones give parity 000011, and D30*
    // flips D26, D28 and D29 to make 010101, or 0x15. D29* then flips 101001, giving 111100, or
    // 0x3C.
    const WordCase cases[] = {
        {0x00000000, true, 0x000000}, {0x80000029, true, 0x000000},  // D29* set: parity 101001
        {0x80000000, false, 0},                                      // same word with parity bits 000000
        {0x40000015, true, 0xFFFFFF},  // D30* set: data complemented before the check
        {0xC000003C, true, 0xFFFFFF},
    };
    for (const WordCase& c : cases) {
        TransmittedWords words = valid_subframe1();
        // The starred bits are read from the word itself, so it need not follow on from word 9.
        words[9] = c.word;
        SubframeRecord record{};
        int32_t result = interpret_subframe_raw(&record, 9, words.data());
        EXPECT_EQ(result, c.passes ? 1 : 0) << std::hex << c.word;
        if (c.passes) { EXPECT_EQ(words[9], c.data) << std::hex << c.word; }
    }
}

TEST(InterpretSubframeRaw, RewritesEveryWordToItsDataBits) {
    NavWords data = subframe1_words(ClockParams{});
    TransmittedWords words = transmit(data);
    SubframeRecord record{};
    ASSERT_EQ(interpret_subframe_raw(&record, 9, words.data()), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(words[i], data.w[i]) << "word " << i + 1;
}

TEST(InterpretSubframeRaw, AcceptsTheInvertedPreambleAndIgnoresTlmParity) {
    // D30 = 1 at the end of the previous subframe inverts the TLM word to 0x74...
    TransmittedWords inverted = transmit(subframe1_words(ClockParams{}), true, true);
    // The preamble fills bits 29 to 22, and 0x74 is the complement of 0x8B.
    ASSERT_EQ((inverted[0] >> 22) & 0xFF, 0x74u);
    EXPECT_EQ(check(inverted), 1);

    TransmittedWords bad_tlm_parity = valid_subframe1();
    bad_tlm_parity[0] ^= 0x3F;
    EXPECT_EQ(check(bad_tlm_parity), 1);
}

TEST(InterpretSubframeRaw, RejectsAnyOtherPreambleBeforeLookingFurther) {
    TransmittedWords words = valid_subframe1();
    // 0x8A differs from the preamble in one bit and is not its complement.
    words[0] = (words[0] & ~(0xFFu << 22)) | (0x8Au << 22);
    TransmittedWords before = words;
    SubframeRecord record;
    // A nonzero fill makes any write to the record show up in the memcmp.
    std::memset(&record, 0xA5, sizeof record);
    SubframeRecord untouched = record;
    EXPECT_EQ(interpret_subframe_raw(&record, 9, words.data()), 0);
    EXPECT_EQ(words, before);
    EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);
}

TEST(InterpretSubframeRaw, AnySingleBitFlipInWord10Rejects) {
    // Covers the starred bits as well: flipping bit 30 also changes how the data bits are read.
    // Word 10 comes last, so the record must not be filled before every word has passed.
    for (int bit = 0; bit < 32; ++bit) {
        TransmittedWords words = valid_subframe1();
        words[9] ^= 1u << bit;
        SubframeRecord record;
        std::memset(&record, 0xA5, sizeof record);
        SubframeRecord untouched = record;
        EXPECT_EQ(interpret_subframe_raw(&record, 9, words.data()), 0) << "bit " << bit;
        EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0) << "bit " << bit;
    }
}

TEST(InterpretSubframeRaw, ParityFailureInAMiddleWordRejects) {
    // Starts at word 2, since the parity of word 1 is not checked; bit 17 is data bit 13.
    for (int i = 1; i < 10; ++i) {
        TransmittedWords words = valid_subframe1();
        words[i] ^= 1u << 17;
        EXPECT_EQ(check(words), 0) << "word " << i + 1;
    }
}

}  // namespace
