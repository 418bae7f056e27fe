// The development text line (MID 255), copied whole with its line ends blanked, against
// the plain byte-by-byte copy.
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "codec/records_text.h"
#include "codec/status.h"
#include "dump/custom_lines.h"

using namespace skytrawl;

namespace {

std::string plain_text_line(const uint8_t* text, int32_t record_length, size_t size) {
    std::string line;
    size_t limit = record_length > 0 ? static_cast<size_t>(record_length) : 0;
    if (limit > size - 1) limit = size - 1;
    for (size_t n = 0; n < limit && text[n] != 0; ++n)
        line += text[n] == '\r' || text[n] == '\n' ? ' ' : static_cast<char>(text[n]);
    return line;
}

}  // namespace

TEST(DevelopmentTextLine, AgreesWithTheByteByteCopy) {
    std::mt19937 random(255);
    // Mostly printable text with line ends, a NUL now and then, and bytes of every value.
    const char kAlphabet[] = "ab \r\n\t\x01\xff";
    DevelopmentTextRecord record;
    char line[4096];
    for (int round = 0; round < 2000; ++round) {
        const int32_t record_length = static_cast<int32_t>(random() % (kDevelopmentTextCapacity + 2)) - 1;
        const uint32_t nul_odds = 1 + random() % 400;  // one NUL in this many bytes
        for (char& c : record.text) {
            c = random() % nul_odds == 0 ? '\0' : kAlphabet[random() % (sizeof kAlphabet - 1)];
        }
        const size_t size = round % 3 == 0 ? 1 + random() % 64 : sizeof line;
        const uint8_t* text = reinterpret_cast<const uint8_t*>(record.text);
        ASSERT_EQ(development_text_line(text, record_length, line, size), kStatusOk);
        ASSERT_EQ(std::string(line), plain_text_line(text, record_length, size))
            << "length " << record_length << ", line size " << size;
    }
    // A length beyond the record's text is refused.
    EXPECT_NE(development_text_line(reinterpret_cast<const uint8_t*>(record.text),
                                    static_cast<int32_t>(kDevelopmentTextCapacity) + 1, line, sizeof line),
              kStatusOk);
}
