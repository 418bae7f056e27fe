// Parity check and data-bit extraction of the ten 30-bit words of one subframe.
#pragma once
#include <cstdint>

#include "navmsg/subframe.h"

namespace skytrawl {

// Terms of the parity equations of D25 to D30 over the received word layout:
// bit 31 D29*, bit 30 D30*, bits 29-6 d1-d24, bits 5-0 D25-D30.
extern const uint32_t parity_masks[6];
// Entry i is 1 when i has an odd number of set bits.
extern const uint8_t byte_parity_table[256];

// The six parity bits of `word` (data bits already un-inverted), D25 in bit 5 to
// D30 in bit 0. Bits 5-0 of the argument are ignored.
uint32_t word_parity(uint32_t word);

// Checks the preamble and the parity of words 2 to 10 and rewrites `words` in place to
// their 24 data bits; false (the words partly rewritten) when one fails.
bool subframe_words_check(uint32_t words[10]);

// Checks the preamble and the parity of words 2 to 10, rewrites `words` in place to
// their 24 data bits, then interprets them into `record`. Returns 0 when the
// subframe is rejected or not recognised, 1 when it was decoded.
int32_t interpret_subframe_raw(SubframeRecord* record, uint8_t sv_id, uint32_t words[10]);

}  // namespace skytrawl
