// Turns the ten 24-bit data words of a subframe into the 30-bit words a satellite
// transmits: six parity bits per word, data bits inverted when the previous word
// ended in a 1, and the two spare bits of words 2 and 10 chosen so that those words
// end in 00. The result is laid out as a SiRF receiver reports it in MID 8: bits 31
// and 30 hold the last two bits of the previous word, bits 29 to 0 the word itself.
#pragma once
#include <array>
#include <cstdint>

namespace sim {

// Data bit 1 of a word (the first transmitted) is value bit 23.
using SubframeData = std::array<uint32_t, 10>;
using SubframeWords = std::array<uint32_t, 10>;

// Sets data bits first..first+count-1 (1-based) of word `word` (1-based) to the low
// `count` bits of value.
void put_bits(SubframeData& data, int word, int first, int count, uint32_t value);

// D25..D30 (D25 in bit 5) of the source data bits, given the previous word's D29 and D30.
uint32_t parity_bits(uint32_t data24, uint32_t prev_d29, uint32_t prev_d30);

// One word as transmitted after a word that ended in prev_d29, prev_d30.
uint32_t transmit_word(uint32_t data24, uint32_t prev_d29, uint32_t prev_d30);

// The whole subframe; the word before word 1 is the previous subframe's word 10,
// which always ends in 00. With `inverted` every bit arrives complemented, as from a
// receiver whose carrier loop locked half a cycle off; the words still pass the parity
// test and the preamble reads 0x74.
SubframeWords transmit_subframe(SubframeData data, bool inverted);

}  // namespace sim
