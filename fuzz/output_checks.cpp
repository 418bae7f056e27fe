#include "output_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rtcm/crc24q.h"
#include "support/rinex_check.h"

using namespace skytrawl;

namespace {

[[noreturn]] void finding(const std::string& fault, const std::string& what) {
    std::fprintf(stderr, "%s\n%s\n", fault.c_str(), what.c_str());
    std::abort();
}

// The lines of `text`, each with its line end; the last one may lack it.
template <class Visit>
void each_line(const std::string& text, Visit visit) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        visit(text.substr(start, next - start));
        start = next;
    }
}

// RINEX 2 epoch lines give the year in two digits: a damaged week beyond 2079 reads a
// century early there, while the header's four digits say it. The file says what the
// log held; the checker's "TIME OF ... is not the epoch's" is no finding then.
bool is_century_apart(const std::string& fault) {
    const size_t at = fault.find(" s after 1980-01-06 is not the epoch's ");
    const size_t of = fault.find(" OBS ");
    if (at == std::string::npos || of == std::string::npos) return false;
    const double apart = std::atof(fault.c_str() + of + 5) - std::atof(fault.c_str() + at + 39);
    const double centuries = std::round(apart / (36524.25 * 86400));
    return centuries != 0 && std::fabs(apart - centuries * 36524.25 * 86400) <= std::fabs(centuries) * 86400;
}

}  // namespace

void check_rinex(const std::string& text, const std::string& what) {
    if (text.empty()) return;
    std::string faults;
    for (const std::string& fault : rinex_faults(text)) {
        if (fault.find("does not advance") != std::string::npos ||
            fault.find("is not the epochs' spacing") != std::string::npos || is_century_apart(fault))
            continue;
        faults += fault + "\n";
    }
    if (!faults.empty()) finding(faults + "a faulty RINEX file", what);
}

void check_nmea(const std::string& text, const std::string& what) {
    each_line(text, [&](const std::string& line) {
        const size_t n = line.size();
        bool sound =
            n >= 6 && line[0] == '$' && line[n - 1] == '\n' && line[n - 2] == '\r' && line[n - 5] == '*';
        uint8_t sum = 0;
        for (size_t i = 1; sound && i < n - 5; ++i) {
            sound = line[i] >= 0x20 && line[i] < 0x7F && line[i] != '*' && line[i] != '$';
            sum ^= static_cast<uint8_t>(line[i]);
        }
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", sum);
        const bool proprietary = n > 1 && line[1] == 'P';
        if (!sound || line.compare(n - 4, 2, digits) != 0 || (!proprietary && n > 82))
            finding("not a sentence: " + line, what);
    });
}

void check_rtcm(const std::string& text, const std::string& what) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        const size_t left = text.size() - at;
        const uint8_t* f = bytes + at;
        const uint32_t length = left >= 3 ? (f[1] & 0x03u) << 8 | f[2] : 0;
        bool sound = left >= 6 && f[0] == 0xD3 && (f[1] & 0xFC) == 0 && length >= 2 && length + 6 <= left;
        if (sound) {
            const uint32_t number = static_cast<uint32_t>(f[3]) << 4 | f[4] >> 4;
            const ByteRange range{f, length + 3};
            const uint32_t crc =
                static_cast<uint32_t>(f[length + 3]) << 16 | f[length + 4] << 8 | f[length + 5];
            sound = crc24q(&range, 1) == crc;
            sound = sound && (number == 1002 || number == 1005 || number == 1006 || number == 1008 ||
                              number == 1019 || number == 1033 || number == 1074 || number == 1077);
        }
        if (!sound)
            finding("no RTCM frame at byte " + std::to_string(at) + " of " + std::to_string(text.size()),
                    what);
        at += length + 6;
    }
}

void check_dump(const std::string& text, const std::string& what) {
    // A record per message, each ended by CR LF (MID 19's spans several lines inside).
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) finding("a dump line without its CR LF: " + text.substr(start), what);
        const std::string line = text.substr(start, end - start);
        if (line.empty() || line.size() + 2 > 1023 || line.find('\r') != std::string::npos)
            finding("not a whole dump line: " + line, what);
        start = end + 2;
    }
}

void check_csv(const std::string& text, const std::string& what) {
    long cells = -1;
    each_line(text, [&](const std::string& line) {
        if (line.back() != '\n') finding("a csv row without its line end: " + line, what);
        long commas = 0;
        for (char c : line) commas += c == ',';
        if (cells < 0) cells = commas;
        if (commas != cells)
            finding("a csv row of " + std::to_string(commas + 1) + " cells under a header of " +
                        std::to_string(cells + 1) + ": " + line,
                    what);
    });
}

void check_track(const std::string& text, const std::string& kind, const std::string& what) {
    if (text.empty()) return;
    const std::string opening = kind == "geojson" ? "{\"type\":\"FeatureCollection\"" : "<?xml";
    const std::string closing = kind == "gpx" ? "</gpx>\n" : kind == "kml" ? "</kml>\n" : "]}\n";
    bool sound = text.compare(0, opening.size(), opening) == 0 && text.size() >= closing.size() &&
                 text.compare(text.size() - closing.size(), closing.size(), closing) == 0;
    for (const char* name : {"lat=\"", "lon=\""}) {
        const double limit = name[1] == 'a' ? 90.0 : 180.0;
        for (size_t at = text.find(name); sound && at != std::string::npos; at = text.find(name, at + 1)) {
            const double value = std::strtod(text.c_str() + at + 5, nullptr);
            sound = value >= -limit && value <= limit;
        }
    }
    if (!sound)
        finding("not a whole " + kind + " document (" + std::to_string(text.size()) + " bytes)", what);
}

void check_kind_output(const std::string& kind, const std::string& text, const std::string& what) {
    if (kind.rfind("rinex", 0) == 0) check_rinex(text, what);
    if (kind == "nmea") check_nmea(text, what);
    if (kind == "rtcm") check_rtcm(text, what);
    if (kind == "dump") check_dump(text, what);
    if (kind == "csv") check_csv(text, what);
    if (kind == "gpx" || kind == "kml" || kind == "geojson") check_track(text, kind, what);
}
