// Reading RINEX 2 observation and navigation files back, to compare ours with those
// a peer decoder writes.
#pragma once
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct ObservedSatellite {
    std::map<std::string, double> values;  // observation type -> value; blank fields left out
};

struct ObservationEpochRead {
    double seconds;           // since 2000-01-01 00:00, as printed in the epoch line
    double second_of_minute;  // the epoch line's seconds field alone, to 100 ns
    std::map<std::string, ObservedSatellite> satellites;  // "G05" -> observations
};

// `types` is in header order, which is also the order of the values on the observation lines.
struct ObservationFile {
    std::vector<std::string> types;
    std::vector<ObservationEpochRead> epochs;
    int first_year = 0, first_month = 0, first_day = 0;
};

// A path that cannot be opened gives an empty list, so the readers below return no epochs or
// records instead of reporting an error.
inline std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Days from 2000-01-01 to the given date (proleptic Gregorian).
inline long days_since_2000(int year, int month, int day) {
    // Counts years from March, so that the leap day falls at the end: January and February belong
    // to the year before. 2000-01-01 becomes day 306 of year 1999, and 4 * 146097 + 146037 -
    // 730425 = 0.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + doe - 730425L;
}

inline std::string field(const std::string& line, size_t at, size_t width) {
    // `substr` throws when the start lies beyond the end, and lines may be cut after their last
    // non-blank column. A field that is only partly there comes back short.
    return at < line.size() ? line.substr(at, width) : std::string();
}

inline bool blank(const std::string& s) {
    // An empty string counts as blank too, so a value cut off at the end of a line is treated like
    // one filled with spaces.
    return s.find_first_not_of(' ') == std::string::npos;
}

// Brings the printed forms to one map key: "G 5" and "  5" both become "G05", a blank system
// letter meaning GPS.
inline std::string satellite_name(const std::string& three) {
    std::string s = three;
    if (s[1] == ' ') s[1] = '0';
    if (s[0] == ' ') s[0] = 'G';
    return s;
}

inline ObservationFile read_observation_file(const std::string& path) {
    ObservationFile file;
    const std::vector<std::string> lines = read_lines(path);
    size_t i = 0;
    int type_count = 0;
    for (; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::string label = field(l, 60, 20);
        if (label.rfind("# / TYPES OF OBSERV", 0) == 0) {
            // The count stands on the first of these header lines; a continuation line leaves it
            // blank and keeps the earlier value.
            if (!blank(field(l, 0, 6))) type_count = std::atoi(field(l, 0, 6).c_str());
            // Up to nine types per line, six columns apart. Testing the size against the count
            // ends the last line early and lets a continuation append.
            for (size_t k = 0; k < 9 && static_cast<int>(file.types.size()) < type_count; ++k) {
                std::istringstream t(field(l, 6 + 6 * k, 6));
                std::string type;
                t >> type;
                file.types.push_back(type);
            }
        } else if (label.rfind("TIME OF FIRST OBS", 0) == 0) {
            std::istringstream t(l.substr(0, 30));
            t >> file.first_year >> file.first_month >> file.first_day;
        } else if (label.rfind("END OF HEADER", 0) == 0) {
            // Leaves `i` on the first line after the header, where the epoch loop starts.
            ++i;
            break;
        }
    }
    // Five values fit on a line, rounded up: 6 types take (6 + 4) / 5 = 2 lines.
    const size_t lines_per_satellite = (file.types.size() + 4) / 5;
    while (i < lines.size()) {
        const std::string& l = lines[i++];
        // Too short to reach the satellite list, which starts at column 32.
        if (l.size() < 32) continue;
        int year = std::atoi(field(l, 1, 2).c_str()), month = std::atoi(field(l, 4, 2).c_str());
        int day = std::atoi(field(l, 7, 2).c_str()), hour = std::atoi(field(l, 10, 2).c_str());
        int minute = std::atoi(field(l, 13, 2).c_str());
        double second = std::atof(field(l, 15, 11).c_str());
        const int count = std::atoi(field(l, 29, 3).c_str());
        ObservationEpochRead epoch;
        epoch.second_of_minute = second;
        epoch.seconds =
            days_since_2000(2000 + year, month, day) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
        std::vector<std::string> names;
        std::string list = l;
        for (int k = 0; k < count; ++k) {
            // Twelve names fit on a line. The 13th (k = 12) is read from the next one, again at
            // column 32.
            if (k > 0 && k % 12 == 0 && i < lines.size()) list = lines[i++];
            names.push_back(satellite_name(field(list, 32 + 3 * (k % 12), 3)));
        }
        for (const std::string& name : names) {
            ObservedSatellite sat;
            // A satellite takes its full number of lines even if they are blank; otherwise the
            // next one would be read from the wrong place.
            for (size_t n = 0; n < lines_per_satellite && i < lines.size(); ++n) {
                const std::string& obs = lines[i++];
                for (size_t k = 0; k < 5 && n * 5 + k < file.types.size(); ++k) {
                    // Values are 16 columns apart, but the last two of these hold flags and are
                    // left out of the number.
                    const std::string value = field(obs, 16 * k, 14);
                    if (!blank(value)) sat.values[file.types[n * 5 + k]] = std::atof(value.c_str());
                }
            }
            epoch.satellites[name] = sat;
        }
        file.epochs.push_back(epoch);
    }
    return file;
}

struct NavigationRecord {
    int prn;
    std::vector<double> values;  // af0, af1, af2, then the orbit lines in order
};

// Numbers such as " .4980D-03", "-4.98E-04" or "1.0D+00" packed without separators.
inline std::vector<double> numbers_in(const std::string& text) {
    // Requiring an exponent makes the end of a number certain, so "1.0D+00-2.0D-01" splits at the
    // second sign. A blank field yields nothing, and the numbers after it move up one place.
    static const std::regex number(R"([-+]?\d*\.\d+[DdEe][-+]\d+)");
    std::vector<double> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
         ++it) {
        std::string s = it->str();
        for (char& c : s) {
            // `strtod` does not know the Fortran exponent letter and would stop in front of it.
            if (c == 'D' || c == 'd') c = 'E';
        }
        out.push_back(std::strtod(s.c_str(), nullptr));
    }
    return out;
}

inline std::vector<NavigationRecord> read_navigation_file(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path);
    size_t i = 0;
    while (i < lines.size() && field(lines[i], 60, 13) != "END OF HEADER") ++i;
    // Steps past the label line; if the label was not found, `i` is already at the end and no
    // records are read.
    ++i;
    std::vector<NavigationRecord> records;
    while (i < lines.size()) {
        const std::string& first = lines[i++];
        if (first.size() < 22 || blank(field(first, 0, 2))) continue;
        NavigationRecord r;
        r.prn = std::atoi(field(first, 0, 2).c_str());
        // The PRN and the time stand before column 22; the three clock values follow.
        r.values = numbers_in(first.substr(22));
        // Seven orbit lines belong to a record. A file that ends early still gives a record, with
        // fewer values.
        for (int n = 0; n < 7 && i < lines.size(); ++n) {
            const std::vector<double> more = numbers_in(lines[i++]);
            r.values.insert(r.values.end(), more.begin(), more.end());
        }
        records.push_back(r);
    }
    return records;
}
