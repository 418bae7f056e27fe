// Hex-text captures, as the receiver maker's logging tools save a session: one frame
// per line in hexadecimal byte pairs, each line perhaps led by the time it was logged.
// The forms read (a line ends in LF or CR LF; letters in either case):
//
//   06/21/2014 13:44:18.468 (0) A0 A2 00 29 02 ... 1B 6C B0 B3    date, time, channel, frame
//   13:44:18.468 (0) A0 A2 00 29 02 ... B0 B3                     any of the three left out
//   A0 A2 00 29 02 ... B0 B3                                      the frame alone
//   02 FF D6 F7 ...                                               the payload alone, unframed
//
// The date is month/day/year (1 or 2 digits, 1 or 2, 2 or 4), the time hours:minutes:
// seconds with any fraction, the channel a number in parentheses, each followed by
// blanks. Pairs are separated by blanks (spaces or tabs) or written together
// (A0A20029...). A line whose bytes begin with A0 A2 is taken as framed and handed on
// as it stands, so the frame search checks its length, checksum and end; any other
// line of pairs is a payload and gets the framing it lacks (start, length, checksum,
// end). A line of anything else spells nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// What one line spells.
enum class HexLine : uint8_t {
    Blank,   // nothing but blanks (and a line end)
    Bytes,   // a frame or a payload: the bytes are out
    NotHex,  // text of another kind, or more bytes than there is room for
};

// Reads the line of `length` characters (its line end may be included) into the frame
// bytes it spells, at most `room` of them, and their count into *spelled.
HexLine spell_hex_line(const uint8_t* line, size_t length, uint8_t* frame, size_t room, size_t* spelled);

// Whether the first bytes of an input, all text, read as a hex-text capture: among the
// lines that end within them (and the last line too when `whole` says the input ends
// there), at least one spells a frame or a payload of two bytes or more, and no fewer
// spell bytes than are other text.
bool reads_as_hex_text(const uint8_t* head, size_t count, bool whole);

// Whether every byte is text: printable ASCII, tab, CR or LF.
bool is_text(const uint8_t* bytes, size_t count);

}  // namespace skytrawl
