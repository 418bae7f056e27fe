// The lines of a hex-text capture, each read into the frame bytes it spells, and the
// first kilobyte that tells such a capture from other text.
#include <gtest/gtest.h>

#include <string>

#include "driver/hex_text_line.h"
#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

struct Spelled {
    HexLine form;
    Bytes bytes;
};

Spelled spell(const std::string& line, size_t room = 4096) {
    Bytes frame(room);
    size_t count = 0;
    const HexLine form = spell_hex_line(reinterpret_cast<const uint8_t*>(line.data()), line.size(),
                                        frame.data(), room, &count);
    frame.resize(count);
    return {form, frame};
}

bool reads_as_hex(const std::string& head, bool whole) {
    return reads_as_hex_text(reinterpret_cast<const uint8_t*>(head.data()), head.size(), whole);
}

}  // namespace

TEST(HexTextLine, EachFormSpellsItsFrame) {
    const Bytes payload{0x02, 0xFF, 0xD6, 0xF7};
    const Bytes frame = sirf_frame(payload);  // A0 A2 00 04 02 FF D6 F7 02 CE B0 B3
    const struct {
        const char* line;
        HexLine form;
        Bytes bytes;
    } cases[] = {
        {"06/21/2014 13:44:18.468 (0) A0 A2 00 04 02 FF D6 F7 02 CE B0 B3\r\n", HexLine::Bytes, frame},
        {"6/1/14 3:44:18 (12) A0 A2 00 04 02 FF D6 F7 02 CE B0 B3\n", HexLine::Bytes, frame},
        {"13:44:18.468 (0) A0 A2 00 04 02 FF D6 F7 02 CE B0 B3", HexLine::Bytes, frame},
        {"(0) a0 a2 00 04 02 ff d6 f7 02 ce b0 b3\r\n", HexLine::Bytes, frame},
        {"A0 A2 00 04 02 FF D6 F7 02 CE B0 B3  \r\n", HexLine::Bytes, frame},
        {"A0A2000402FFD6F702CEB0B3\n", HexLine::Bytes, frame},
        {"\tA0\tA2 00  04 02 FF D6 F7 02 CE B0 B3\n", HexLine::Bytes, frame},
        // The payload alone gets its framing, checksum included.
        {"06/21/2014 13:44:18.468 (0) 02 FF D6 F7\r\n", HexLine::Bytes, frame},
        {"02 FF D6 F7\n", HexLine::Bytes, frame},
        // A framed line is handed on as it stands, damage and all, for the frame search to judge.
        {"A0 A2 00 04 02 FF D6 F7 00 00 B0 B3\n",
         HexLine::Bytes,
         {0xA0, 0xA2, 0, 4, 2, 0xFF, 0xD6, 0xF7, 0, 0, 0xB0, 0xB3}},
        {"A0 A2 00 07\n", HexLine::Bytes, {0xA0, 0xA2, 0x00, 0x07}},
        {"\r\n", HexLine::Blank, {}},
        {"   \t \n", HexLine::Blank, {}},
        {"", HexLine::Blank, {}},
        {"06/21/2014 13:44:18.468 (0)\r\n", HexLine::NotHex, {}},
        {"$GPGGA,134418.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,47.0,M,,*5A\r\n", HexLine::NotHex, {}},
        {"# SiRFLive log\n", HexLine::NotHex, {}},
        {"A0 A2 0 04\n", HexLine::NotHex, {}},
        {"A0 A2 00 04 0\n", HexLine::NotHex, {}},
        {"A0 A2 00 G4\n", HexLine::NotHex, {}},
        {"06/21/201 13:44:18 A0 A2\n", HexLine::NotHex, {}},
        {"13:44 A0 A2\n", HexLine::NotHex, {}},
    };
    for (const auto& c : cases) {
        const Spelled got = spell(c.line);
        EXPECT_EQ(got.form, c.form) << c.line;
        EXPECT_EQ(got.bytes, c.bytes) << c.line;
    }
}

TEST(HexTextLine, ALineWithMoreBytesThanRoomSpellsNothing) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "5A ";
    EXPECT_EQ(spell(line, 100 + 8).form, HexLine::Bytes);
    EXPECT_EQ(spell(line, 99 + 8).form, HexLine::NotHex);
    EXPECT_EQ(spell(line, 4).form, HexLine::NotHex);
}

TEST(HexTextLine, TheFirstKilobyteTellsACaptureFromOtherText) {
    const std::string frame_line = "06/21/2014 13:44:18.468 (0) A0 A2 00 04 02 FF D6 F7 02 CE B0 B3\r\n";
    const std::string nmea = "$GPGGA,134418.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,47.0,M,,*5A\r\n";
    const struct {
        std::string head;
        bool whole;
        bool hex;
    } cases[] = {
        {frame_line + frame_line, false, true},
        {"# logged by the maker's tool\r\n\r\n" + frame_line, false, true},  // as many hex lines as others
        {"# one\r\n# two\r\n" + frame_line, false, false},
        {nmea + nmea + nmea, false, false},
        {"02 FF\n", true, true},     // a two-byte payload
        {"02\n", true, false},       // one byte is too little to tell
        {"02 FF", true, true},       // the last line counts when the input ends there
        {"02 FF", false, false},     // ... and not when the kilobyte cuts it
        {"12 34 56\n", true, true},  // digits in pairs read as hex
        {"", true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(reads_as_hex(c.head, c.whole), c.hex) << c.head;
}
