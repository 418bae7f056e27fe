// The raw-bytes line that a record's byte image gives, for the tests of messages the dump
// writes as bytes.
#pragma once
#include <string>

#include "support/frame_builder.h"

// `head` (the MID, or the MID and the SID), then ",%02X" for each image byte, then CR LF.
inline std::string raw_line(const std::string& head, const Bytes& image) {
    static const char hex[] = "0123456789ABCDEF";
    std::string line = head;
    for (uint8_t b : image) line += {',', hex[b >> 4], hex[b & 15]};
    return line + "\r\n";
}
