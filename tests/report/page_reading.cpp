#include "report/page_reading.h"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include "support/external_tools.h"

// Returns the text between the end of the tag and the next '<': <td id="epochs">300</td> gives
// 300. An element that opens with a child tag gives an empty string.
std::string element_text(const std::string& page, const std::string& id) {
    const std::string mark = "id=\"" + id + "\"";
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "";
    const size_t start = page.find('>', at);
    const size_t end = page.find('<', start);
    return page.substr(start + 1, end - start - 1);
}

// -1 stands for no text, which keeps it apart from a printed 0. Reading stops at the first
// character that is not part of the number.
int64_t element_number(const std::string& page, const std::string& id) {
    const std::string text = element_text(page, id);
    if (text.empty()) return -1;
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::set<uint32_t> satellites_in(const std::string& page, const std::string& id) {
    std::set<uint32_t> found;
    const size_t start = page.find("id=\"" + id + "\"");
    if (start == std::string::npos) return found;
    // The search ends at the first </svg> after the id, so satellites of later plots are not
    // picked up.
    const size_t end = page.find("</svg>", start);
    const std::regex sv("data-sv=\"(\\d+)\"");
    const std::string part = page.substr(start, end - start);
    for (std::sregex_iterator it(part.begin(), part.end(), sv), last; it != last; ++it)
        found.insert(static_cast<uint32_t>(std::stoul((*it)[1])));
    return found;
}

uint64_t count_lines(const std::string& text) {
    uint64_t n = 0;
    // A last line without a line break is not counted.
    for (char ch : text) n += ch == '\n' ? 1 : 0;
    return n;
}

uint64_t count_gpx_points(const std::string& gpx) {
    uint64_t n = 0;
    for (size_t at = gpx.find("<trkpt "); at != std::string::npos; at = gpx.find("<trkpt ", at + 1)) ++n;
    return n;
}

uint64_t count_rinex_epochs(const std::string& obs) {
    // A RINEX 2 epoch line: date and time with seven decimals, the epoch flag, then a satellite
    // count three columns wide. Fields may be padded with blanks.
    const std::regex epoch(
        "^ \\d\\d [ \\d]\\d [ \\d]\\d [ \\d]\\d [ \\d]\\d [ \\d]\\d\\.\\d{7}  \\d[ \\d]{2}\\d.*");
    uint64_t n = 0;
    for (const std::string& line : lines_after_header(obs)) n += std::regex_match(line, epoch) ? 1 : 0;
    return n;
}

uint64_t count_rinex_nav_records(const std::string& nav) {
    // A RINEX 2 record opens with the satellite number in the first two columns; its continuation
    // lines start with three blanks.
    uint64_t n = 0;
    for (const std::string& line : lines_after_header(nav))
        n += line.size() > 2 && line.compare(0, 3, "   ") != 0;
    return n;
}

uint64_t count_rinex3_epochs(const std::string& obs) {
    uint64_t n = 0;
    for (const std::string& line : lines_after_header(obs)) n += line.compare(0, 2, "> ") == 0;
    return n;
}

uint64_t count_rinex3_nav_records(const std::string& nav) {
    // GPS records alone are counted, by their G and two digits.
    const std::regex record("^G\\d\\d .*");
    uint64_t n = 0;
    for (const std::string& line : lines_after_header(nav)) n += std::regex_match(line, record) ? 1 : 0;
    return n;
}

uint64_t count_rtcm_messages(const std::string& rtcm, uint32_t number) {
    uint64_t n = 0;
    size_t at = 0;
    while (at + 6 <= rtcm.size()) {
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(rtcm[at + i]); };
        if (byte(0) != 0xD3) {
            // Outside a frame the search moves on one byte at a time until the next 0xD3.
            ++at;
            continue;
        }
        // The length is 10 bits wide and the message number the first 12 bits of the payload: 0x3E
        // 0xA0 reads as 0x3EA, which is 1002. The CRC is stepped over, not verified.
        const size_t length = (byte(1) & 0x03u) << 8 | byte(2);
        const uint32_t message = static_cast<uint32_t>(byte(3)) << 4 | byte(4) >> 4;
        n += message == number ? 1 : 0;
        at += length + 6;
    }
    return n;
}

std::set<uint32_t> gsv_satellites(const std::string& nmea) {
    std::set<uint32_t> found;
    std::istringstream in(nmea);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "$GPGSV") != 0) continue;
        std::vector<std::string> fields;
        std::string field;
        // Cut at the '*', or the checksum would stick to the last field.
        std::istringstream parts(line.substr(0, line.find('*')));
        while (std::getline(parts, field, ',')) fields.push_back(field);
        // Satellite numbers stand in field 4 and every fourth one after it. They are blank in the
        // sentence for an empty sky.
        for (size_t i = 4; i < fields.size(); i += 4) {
            if (!fields[i].empty()) found.insert(static_cast<uint32_t>(std::stoul(fields[i])));
        }
    }
    return found;
}
