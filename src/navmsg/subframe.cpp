/*
 * Unpacks ten right-aligned 24-bit data words into raw integers and scaled physical values.
 * interpret_subframe fills the head of the record from words 2 and 3, then the subframe id picks
 * the decoder that writes one member of the record's union. The decoders cut fields out by word
 * and bit number, sign-extend the signed ones and scale by powers of two. Parity is not tested
 * here, so the words must be checked and stripped beforehand, as subframe_words_check does.
 */
#include "navmsg/subframe.h"

#include <cmath>

namespace skytrawl {

namespace {

constexpr double kPi = 3.141592653589793;

// Data bits first..first+count-1 of data word `word_no` (1-based; bit 1 is value bit 23).
uint32_t bits(const uint32_t words[10], int word_no, int first, int count) {
    // Bit n sits at value bit 24 - n, so this brings the field's last bit down to bit 0: bits
    // 11-12 shift by 25 - 11 - 2 = 12. first + count must not exceed 25, or the shift count turns
    // negative.
    uint32_t value = words[word_no - 1] >> (25 - first - count);
    return value & ((1u << count) - 1u);  // count is at most 24
}

// A 32-bit field: the low 8 bits of one word's bits 17-24 followed by all 24 of the next.
uint32_t split32(const uint32_t words[10], int high_word) {
    return (bits(words, high_word, 17, 8) << 24) | bits(words, high_word + 1, 1, 24);
}

int32_t sign_extend(uint32_t value, int width) {
    // Flipping the sign bit and subtracting it again copies it upwards: for width 8, 0xFF becomes
    // 0x7F, and minus 0x80 gives -1. Bits above width must be zero on entry.
    uint32_t sign = 1u << (width - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

int32_t signed_bits(const uint32_t words[10], int word_no, int first, int count) {
    return sign_extend(bits(words, word_no, first, count), count);
}

double scaled(double value, int exponent) {
    return std::ldexp(value, exponent);
}

void decode_subframe1(Subframe1Fields* f, const uint32_t w[10]) {
    f->week = static_cast<uint16_t>(bits(w, 3, 1, 10));
    f->l2_code = static_cast<uint8_t>(bits(w, 3, 11, 2));
    f->ura_index = static_cast<int32_t>(bits(w, 3, 13, 4));
    f->health = static_cast<int32_t>(bits(w, 3, 17, 6));
    // The issue number is split: its top 2 bits end word 3 and its low 8 open word 8, so 2 and
    // 0x15 give 0x215.
    f->iodc = static_cast<uint16_t>((bits(w, 3, 23, 2) << 8) | bits(w, 8, 1, 8));
    f->l2p_flag = static_cast<uint8_t>(bits(w, 4, 1, 1));
    f->tgd_raw = static_cast<int8_t>(signed_bits(w, 7, 17, 8));
    f->tgd = scaled(f->tgd_raw, -31);
    f->toc_raw = static_cast<uint16_t>(bits(w, 8, 9, 16));
    // Kept in 32 bits because the product can reach 65535 x 16 = 1048560.
    f->toc = int32_t{f->toc_raw} * 16;
    f->af2_raw = static_cast<int8_t>(signed_bits(w, 9, 1, 8));
    f->af2 = scaled(f->af2_raw, -55);
    f->af1_raw = static_cast<int16_t>(signed_bits(w, 9, 9, 16));
    f->af1 = scaled(f->af1_raw, -43);
    f->af0_raw = signed_bits(w, 10, 1, 22);
    f->af0 = scaled(f->af0_raw, -31);
}

void decode_subframe2(Subframe2Fields* f, const uint32_t w[10]) {
    f->iode = static_cast<uint8_t>(bits(w, 3, 1, 8));
    f->crs_raw = static_cast<int16_t>(signed_bits(w, 3, 9, 16));
    f->crs = scaled(f->crs_raw, -5);
    f->delta_n_raw = static_cast<int16_t>(signed_bits(w, 4, 1, 16));
    f->delta_n = scaled(f->delta_n_raw, -43);
    // split32 assembles the bits unsigned and the cast turns the top one into a sign; e_raw and
    // sqrt_a_raw stay unsigned, so their top bit counts as magnitude.
    f->m0_raw = static_cast<int32_t>(split32(w, 4));
    f->m0 = scaled(f->m0_raw, -31) * kPi;
    f->cuc_raw = static_cast<int16_t>(signed_bits(w, 6, 1, 16));
    f->cuc = scaled(f->cuc_raw, -29);
    f->e_raw = split32(w, 6);
    f->e = scaled(f->e_raw, -33);
    f->cus_raw = static_cast<int16_t>(signed_bits(w, 8, 1, 16));
    f->cus = scaled(f->cus_raw, -29);
    f->sqrt_a_raw = split32(w, 8);
    f->sqrt_a = scaled(f->sqrt_a_raw, -19);
    f->toe_raw = static_cast<uint16_t>(bits(w, 10, 1, 16));
    f->toe = int32_t{f->toe_raw} * 16;
    f->fit_interval_flag = static_cast<uint8_t>(bits(w, 10, 17, 1));
}

void decode_subframe3(Subframe3Fields* f, const uint32_t w[10]) {
    f->cic_raw = static_cast<int16_t>(signed_bits(w, 3, 1, 16));
    f->cic = scaled(f->cic_raw, -29);
    f->omega0_raw = static_cast<int32_t>(split32(w, 3));
    f->omega0 = scaled(f->omega0_raw, -31);
    f->cis_raw = static_cast<int16_t>(signed_bits(w, 5, 1, 16));
    f->cis = scaled(f->cis_raw, -29);
    f->i0_raw = static_cast<int32_t>(split32(w, 5));
    f->i0 = scaled(f->i0_raw, -31);
    f->crc_raw = static_cast<int16_t>(signed_bits(w, 7, 1, 16));
    f->crc = scaled(f->crc_raw, -5);
    f->omega_raw = static_cast<int32_t>(split32(w, 7));
    f->omega = scaled(f->omega_raw, -31);
    f->omega_dot_raw = signed_bits(w, 9, 1, 24);
    f->omega_dot = scaled(f->omega_dot_raw, -43);
    f->iode = static_cast<uint8_t>(bits(w, 10, 1, 8));
    // The 14 bits are sign-extended before narrowing, since the cast alone would turn 0x3FFF into
    // 16383 instead of -1.
    f->idot_raw = static_cast<int16_t>(signed_bits(w, 10, 9, 14));
    f->idot = scaled(f->idot_raw, -43);
}

void decode_page18(Page18Fields* f, const uint32_t w[10]) {
    f->alpha[0] = scaled(signed_bits(w, 3, 9, 8), -30);
    f->alpha[1] = scaled(signed_bits(w, 3, 17, 8), -27);
    f->alpha[2] = scaled(signed_bits(w, 4, 1, 8), -24);
    f->alpha[3] = scaled(signed_bits(w, 4, 9, 8), -24);
    f->beta[0] = scaled(signed_bits(w, 4, 17, 8), 11);
    f->beta[1] = scaled(signed_bits(w, 5, 1, 8), 14);
    f->beta[2] = scaled(signed_bits(w, 5, 9, 8), 16);
    f->beta[3] = scaled(signed_bits(w, 5, 17, 8), 16);
    f->a1 = scaled(signed_bits(w, 6, 1, 24), -50);
    // The reverse of split32's layout: the upper 24 bits fill word 7 and the lower 8 open word 8,
    // hence the separate assembly.
    f->a0 = scaled(static_cast<int32_t>((bits(w, 7, 1, 24) << 8) | bits(w, 8, 1, 8)), -30);
    f->tot = scaled(bits(w, 8, 9, 8), 12);
    f->wnt = static_cast<uint8_t>(bits(w, 8, 17, 8));
    f->leap_seconds = static_cast<int8_t>(signed_bits(w, 9, 1, 8));
}

// Subframe 4 pages we know: dummy satellite, almanacs of PRN 25-32, pages 13, 17, 25.
bool subframe4_page_known(uint8_t page_id) {
    return page_id == 0 || (page_id >= 25 && page_id <= 32) || page_id == 52 || page_id == 55 ||
           page_id == 63;
}

// Subframe 5 pages we know: almanacs of PRN 1-24, the dummy satellite, page 25.
bool subframe5_page_known(uint8_t page_id) {
    return page_id <= 24 || page_id == 51;
}

}  // namespace

int32_t interpret_subframe(SubframeRecord* record, uint8_t sv_id, const uint32_t words[10]) {
    record->subframe_id = static_cast<uint8_t>((words[1] >> 2) & 7);
    record->tow = static_cast<int32_t>((words[1] >> 7) & 0x1FFFF) * 6;
    // Read for every subframe, yet in subframes 1 to 3 these bits belong to week, iode or cic, so
    // page_id means nothing there.
    record->page_id = static_cast<uint8_t>((words[2] >> 16) & 0x3F);
    record->sv_id = sv_id;
    switch (record->subframe_id) {
    case 1: decode_subframe1(&record->sf1, words); return 1;
    case 2: decode_subframe2(&record->sf2, words); return 1;
    case 3: decode_subframe3(&record->sf3, words); return 1;
    case 4:
        if (record->page_id == kPage18Id) {
            decode_page18(&record->page18, words);
            return 1;
        }
        // A known page other than 18 returns 1 with only the head filled; the union is untouched
        // and must not be read as page18.
        return subframe4_page_known(record->page_id) ? 1 : 0;
    case 5: return subframe5_page_known(record->page_id) ? 1 : 0;
    default: return 0;
    }
}

}  // namespace skytrawl
