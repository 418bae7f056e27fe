#include "driver/name_template.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "epoch/gps_time.h"

namespace skytrawl {

namespace {

constexpr const char* kTimeKeywords = "YymdnhMHWD";
constexpr const char* kOtherKeywords = "ri%";
constexpr int32_t kSecondsPerDay = 86400;

bool is_time_keyword(char c) {
    return c != '\0' && std::strchr(kTimeKeywords, c) != nullptr;
}
bool is_keyword(char c) {
    return is_time_keyword(c) || (c != '\0' && std::strchr(kOtherKeywords, c) != nullptr);
}

// Appends `text` at out[*length]; false when it does not fit.
bool append(char* out, size_t size, size_t* length, const char* text) {
    const size_t n = std::strlen(text);
    if (*length + n + 1 > size) return false;
    std::memcpy(out + *length, text, n + 1);
    *length += n;
    return true;
}

// The text of one keyword into `field`.
void keyword_text(char keyword, const NameFacts& facts, const CalendarTime& t, char* field, size_t size) {
    // The whole second of the epoch: its day and hour do not move with a fraction.
    const int64_t seconds = static_cast<int64_t>(std::floor(facts.seconds_of_week + 1e-7));
    switch (keyword) {
    case 'Y': std::snprintf(field, size, "%04d", t.year); break;
    case 'y': std::snprintf(field, size, "%02d", t.year % 100); break;
    case 'm': std::snprintf(field, size, "%02d", t.month); break;
    case 'd': std::snprintf(field, size, "%02d", t.day); break;
    case 'n': std::snprintf(field, size, "%03d", t.day_of_year); break;
    case 'h': std::snprintf(field, size, "%02d", t.hour); break;
    case 'M': std::snprintf(field, size, "%02d", t.minute); break;
    case 'H': std::snprintf(field, size, "%c", 'a' + t.hour); break;
    case 'W': std::snprintf(field, size, "%d", facts.gps_week); break;
    case 'D': std::snprintf(field, size, "%d", static_cast<int>(seconds / kSecondsPerDay % 7)); break;
    case 'r': std::snprintf(field, size, "%s", facts.station != nullptr ? facts.station : ""); break;
    case 'i': std::snprintf(field, size, "%s", facts.input_base != nullptr ? facts.input_base : ""); break;
    default: std::snprintf(field, size, "%%"); break;
    }
}

}  // namespace

bool name_has_keywords(const char* name) {
    for (const char* p = std::strchr(name, '%'); p != nullptr; p = std::strchr(p + 2, '%')) {
        if (p[1] != '%') return true;
        if (p[1] == '\0') break;
    }
    return false;
}

bool name_has_time_keywords(const char* name) {
    for (const char* p = std::strchr(name, '%'); p != nullptr && p[1] != '\0'; p = std::strchr(p + 2, '%')) {
        if (is_time_keyword(p[1])) return true;
    }
    return false;
}

char unknown_keyword(const char* name) {
    for (const char* p = std::strchr(name, '%'); p != nullptr; p = std::strchr(p + 2, '%')) {
        if (p[1] == '\0') return '%';
        if (!is_keyword(p[1])) return p[1];
    }
    return 0;
}

bool expand_name(const char* name, const NameFacts& facts, char* out, size_t size) {
    if (size == 0) return false;
    CalendarTime t{};
    const double whole = std::floor(facts.seconds_of_week + 1e-7);
    gps_time_to_calendar(facts.gps_week, whole, &t);
    size_t length = 0;
    out[0] = '\0';
    for (const char* p = name; *p != '\0'; ++p) {
        char field[128];
        if (*p == '%' && is_keyword(p[1])) {
            keyword_text(*++p, facts, t, field, sizeof field);
        } else {
            field[0] = *p;
            field[1] = '\0';
        }
        if (!append(out, size, &length, field)) return false;
    }
    return true;
}

void short_station(const char* marker, char out[5]) {
    std::snprintf(out, 5, "%-4.4s", marker != nullptr ? marker : "");
    for (int i = 0; i < 4; ++i) {
        if (out[i] == ' ' || out[i] == '\0') out[i] = '0';
    }
    out[4] = '\0';
}

void long_station(const char* marker, char out[10]) {
    const size_t length = marker != nullptr ? std::strlen(marker) : 0;
    if (length == 9) {
        std::memcpy(out, marker, 10);
        return;
    }
    char station[5];
    short_station(marker, station);
    std::snprintf(out, 10, "%s00XXX", station);
}

bool standard_file_name(const StandardNameFacts& f, char* out, size_t size) {
    CalendarTime t{};
    gps_time_to_calendar(f.gps_week, std::floor(f.seconds_of_week + 1e-7), &t);
    const char* gz = f.compressed ? ".gz" : "";
    const char* slash = f.folder[0] != '\0' ? "/" : "";
    int written;
    if (!f.rinex3) {
        char station[5];
        short_station(f.station, station);
        const bool daily = f.span >= kSecondsPerDay - 1e-6;
        written = std::snprintf(out, size, "%s%s%s%03d%c.%02d%c%s", f.folder, slash, station, t.day_of_year,
                                daily ? '0' : 'a' + t.hour, t.year % 100, f.navigation ? 'N' : 'O', gz);
    } else {
        char station[10], period[4], frequency[8] = "";
        long_station(f.station, station);
        name_period(f.span, period);
        if (!f.navigation) {
            char field[4];
            name_frequency(f.interval, field);
            std::snprintf(frequency, sizeof frequency, "_%s", field);
        }
        written = std::snprintf(out, size, "%s%s%s_R_%04d%03d%02d%02d_%s%s_%s.rnx%s", f.folder, slash,
                                station, t.year, t.day_of_year, t.hour, t.minute, period, frequency,
                                f.navigation ? "GN" : "MO", gz);
    }
    return written > 0 && static_cast<size_t>(written) < size;
}

void name_period(double seconds, char out[4]) {
    const int64_t whole = static_cast<int64_t>(std::ceil(seconds - 1e-6));
    if (whole > 0 && whole % kSecondsPerDay == 0 && whole / kSecondsPerDay <= 99) {
        std::snprintf(out, 4, "%02dD", static_cast<int>(whole / kSecondsPerDay));
    } else if (whole > 0 && whole % 3600 == 0 && whole / 3600 <= 99) {
        std::snprintf(out, 4, "%02dH", static_cast<int>(whole / 3600));
    } else if (whole <= 99 * 60) {
        std::snprintf(out, 4, "%02dM", static_cast<int>((whole + 59) / 60));
    } else if (whole <= 99 * 3600) {
        std::snprintf(out, 4, "%02dH", static_cast<int>((whole + 3599) / 3600));
    } else {
        const int64_t days = (whole + kSecondsPerDay - 1) / kSecondsPerDay;
        std::snprintf(out, 4, "%02uD", static_cast<unsigned>(days > 99 ? 99 : days) % 100u);
    }
}

void name_frequency(double interval, char out[4]) {
    // The largest unit that counts the interval whole in two digits; else the largest
    // in which it is at least 1, rounded; below a second, in hertz.
    const struct {
        double seconds;
        char unit;
    } units[] = {{86400.0, 'D'}, {3600.0, 'H'}, {60.0, 'M'}, {1.0, 'S'}};
    const auto put = [out](double value, char unit) {
        const long whole = std::lround(value);
        std::snprintf(out, 4, "%02d%c", static_cast<int>(whole < 0 ? 0 : whole > 99 ? 99 : whole), unit);
    };
    if (!(interval > 0.0)) {
        std::snprintf(out, 4, "00U");  // unknown: a single epoch
        return;
    }
    if (interval < 1.0 - 1e-6) return put(1.0 / interval, 'Z');
    for (const auto& u : units) {
        const double count = interval / u.seconds;
        if (count >= 1.0 - 1e-9 && count <= 99.0 + 1e-9 && std::fabs(count - std::round(count)) < 1e-6)
            return put(count, u.unit);
    }
    for (const auto& u : units) {
        if (interval >= u.seconds - 1e-6) return put(interval / u.seconds, u.unit);
    }
}

}  // namespace skytrawl
