/*
 * Checks the text of a RINEX 2 or 3 observation or navigation file against the fixed-column format
 * and returns the deviations it finds as text. rinex_faults splits the text into lines;
 * check_header then fills a Header with version, type, record positions and observation types, and
 * the body check for that version and type walks the remaining lines. Layouts are lists of Field,
 * matched by Checker::check_fields, which adds to one shared fault list. The observation checks
 * also gather EpochTimes, which check_epoch_times compares with the header last. The body checks
 * depend on what check_header stored, so the order is fixed.
 */
#include "support/rinex_check.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// The kinds of a fixed-column field, as the format's FORTRAN descriptors give them.
enum class Kind {
    text,     // A: anything printable
    blank,    // X: spaces only
    integer,  // I: right-aligned digits with an optional sign
    zeroed,   // I2.2 / I4: digits only, zero-padded
    fixed,    // F: right-aligned, the point `decimals` places from the end
    exp,      // D/E: mantissa with `decimals` places and a two-digit exponent
};

// One field of a line. `decimals` matters only for `fixed` and `exp`, and `may_be_blank` is tested
// before the kind, so an optional number may be all spaces. {31, 13, Kind::fixed, 7} covers
// columns 31 to 43 with seven decimals.
struct Field {
    size_t column;  // first column, counted from 1
    size_t width;
    Kind kind;
    int decimals = 0;
    bool may_be_blank = false;
};

bool all_blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// Tests the half-open range [from, to). An empty range is refused, so that a number without digits
// fails instead of passing with nothing to check.
bool digits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// Leading spaces, an optional minus sign, then the rest from `body`.
size_t after_padding(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    // An all-blank field returns its size, which hands digits() an empty range and so makes a
    // required number fail.
    if (i == std::string::npos) return s.size();
    if (s[i] == '-') ++i;
    return i;
}

// `s` must be exactly as wide as the field, because the places of the point and the exponent are
// counted back from its end. Both callers pad short text with spaces first.
bool field_matches(const std::string& s, const Field& f) {
    if (f.may_be_blank && all_blank(s)) return true;
    switch (f.kind) {
    case Kind::text:
        for (char c : s) {
            if (c < ' ' || c > '~') return false;
        }
        return true;
    case Kind::blank: return all_blank(s);
    // Nothing but digits may follow the padding and sign: "  -5" passes, while "1 2" and "5 "
    // fail, which enforces the right alignment.
    case Kind::integer: return digits(s, after_padding(s), s.size());
    case Kind::zeroed: return digits(s, 0, s.size());
    case Kind::fixed: {
        // For F14.4 the index is 14 - 4 - 1 = 9, which leaves indexes 10 to 13 for the four
        // decimals.
        const size_t point = s.size() - static_cast<size_t>(f.decimals) - 1;
        if (s[point] != '.' || !digits(s, point + 1, s.size())) return false;
        const size_t start = after_padding(s);
        // When the number starts at its point there are no digits before it, so ".5000" and
        // "-.5000" pass too.
        return start == point || digits(s, start, point);
    }
    case Kind::exp: {
        // [-]d.dddd E+dd, the leading digit optional (FORTRAN writes 0.dddd or .dddd).
        if (s.size() < static_cast<size_t>(f.decimals) + 5) return false;
        const size_t exponent = s.size() - 4;
        if ((s[exponent] != 'E' && s[exponent] != 'D') ||
            (s[exponent + 1] != '+' && s[exponent + 1] != '-') || !digits(s, exponent + 2, s.size())) {
            return false;
        }
        // In a field 19 wide with 12 decimals the exponent starts at index 15 and the point is at
        // 2, which leaves index 0 for the sign and 1 for the digit.
        const size_t point = exponent - static_cast<size_t>(f.decimals) - 1;
        if (s[point] != '.' || !digits(s, point + 1, exponent)) return false;
        const size_t start = after_padding(s);
        // At most one digit may stand before the point: "0.1234E-08" and ".1234E-08" pass,
        // "12.3456E-08" does not.
        return start == point || (start + 1 == point && digits(s, start, point));
    }
    }
    return false;
}

// Collects faults in the order they are found, not sorted by line. Checking goes on after a fault;
// a caller that must stop compares faults.size() before and after check_fields.
struct Checker {
    std::vector<std::string> faults;
    void fault(size_t line, const std::string& what) {
        faults.push_back("line " + std::to_string(line) + ": " + what);
    }
    // Checks `fields` of `text` (a line without its end); columns past the end count
    // as blank for optional fields.
    void check_fields(size_t line, const std::string& text, const std::vector<Field>& fields,
                      const std::string& what) {
        for (const Field& f : fields) {
            // substr throws when it starts past the end of the text, so a line that ends before
            // the field gives an empty string instead.
            std::string s = f.column - 1 < text.size() ? text.substr(f.column - 1, f.width) : "";
            // After padding, a missing required number is blank and fails, while missing text and
            // blank fields pass. Lines may therefore drop trailing spaces.
            if (s.size() < f.width) s.append(f.width - s.size(), ' ');
            if (!field_matches(s, f)) {
                fault(line, what + ": columns " + std::to_string(f.column) + "-" +
                                std::to_string(f.column + f.width - 1) + " \"" + s + "\" out of format");
            }
        }
    }
};

// A repeated group of fields: `count` times `group`, the first at `column`.
std::vector<Field> repeated(size_t column, size_t count, std::vector<Field> group, size_t step) {
    std::vector<Field> fields;
    for (size_t i = 0; i < count; ++i) {
        for (Field f : group) {
            // Columns within a group count from 1, relative to the group's start. With column 7
            // and step 6, the second copy (i = 1) of a field at 5 lands on 5 + 7 + 6 - 1 = 17.
            f.column += column + i * step - 1;
            fields.push_back(f);
        }
    }
    return fields;
}

std::vector<Field> concat(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Five integers in columns 1 to 30, the seconds in 31 to 43 and the time system in 49 to 51.
// header_time and check_epoch_times cut the same columns by number, so a change here must be made
// there too.
const std::vector<Field> kTimeOfObs =
    concat(repeated(1, 5, {{1, 6, Kind::integer}}, 6),
           {{31, 13, Kind::fixed, 7}, {44, 5, Kind::blank}, {49, 3, Kind::text}});
const std::vector<Field> kThreeF14 = repeated(1, 3, {{1, 14, Kind::fixed, 4}}, 14);

// Header records by label: the fields each line of that record holds, per version.
std::map<std::string, std::vector<Field>> header_records(int major, char type) {
    // A label without an entry is reported as unknown by check_header, so each accepted record has
    // to be listed here. A type other than N gets the observation records, and a version other
    // than 2 the layouts of version 3.
    std::map<std::string, std::vector<Field>> r;
    r["RINEX VERSION / TYPE"] = {{1, 9, Kind::fixed, 2}, {10, 11, Kind::blank}, {21, 1, Kind::text}};
    r["PGM / RUN BY / DATE"] = {{1, 60, Kind::text}};
    r["COMMENT"] = {{1, 60, Kind::text}};
    r["END OF HEADER"] = {{1, 60, Kind::blank}};
    r["LEAP SECONDS"] = {{1, 6, Kind::integer}};
    if (type == 'N' && major == 2) {
        r["ION ALPHA"] = concat({{1, 2, Kind::blank}}, repeated(3, 4, {{1, 12, Kind::exp, 4}}, 12));
        // Reading one entry while adding another is sound, because inserting into a std::map
        // leaves references to its elements valid.
        r["ION BETA"] = r["ION ALPHA"];
        r["DELTA-UTC: A0,A1,T,W"] = {{1, 3, Kind::blank},
                                     {4, 19, Kind::exp, 12},
                                     {23, 19, Kind::exp, 12},
                                     {42, 9, Kind::integer},
                                     {51, 9, Kind::integer}};
    } else if (type == 'N') {
        r["IONOSPHERIC CORR"] = concat({{1, 4, Kind::text}, {5, 1, Kind::blank}},
                                       repeated(6, 4, {{1, 12, Kind::exp, 4, true}}, 12));
        r["TIME SYSTEM CORR"] = {{1, 4, Kind::text},     {5, 1, Kind::blank},   {6, 17, Kind::exp, 10},
                                 {23, 16, Kind::exp, 9}, {39, 1, Kind::blank},  {40, 6, Kind::integer},
                                 {46, 1, Kind::blank},   {47, 4, Kind::integer}};
    } else {
        r["MARKER NAME"] = {{1, 60, Kind::text}};
        r["MARKER NUMBER"] = {{1, 20, Kind::text}};
        r["OBSERVER / AGENCY"] = {{1, 60, Kind::text}};
        r["REC # / TYPE / VERS"] = {{1, 60, Kind::text}};
        r["ANT # / TYPE"] = {{1, 40, Kind::text}, {41, 20, Kind::blank}};
        r["APPROX POSITION XYZ"] = concat(kThreeF14, {{43, 18, Kind::blank}});
        r["ANTENNA: DELTA H/E/N"] = r["APPROX POSITION XYZ"];
        r["INTERVAL"] = {{1, 10, Kind::fixed, 3}, {11, 50, Kind::blank}};
        r["TIME OF FIRST OBS"] = kTimeOfObs;
        r["TIME OF LAST OBS"] = kTimeOfObs;
        r["RCV CLOCK OFFS APPL"] = {{1, 6, Kind::integer}};
        r["# OF SATELLITES"] = {{1, 6, Kind::integer}};
        if (major == 2) {
            r["WAVELENGTH FACT L1/2"] = {{1, 6, Kind::integer}, {7, 6, Kind::integer, 0, true}};
            // The count may be blank because continuation lines leave it out. The nine types sit
            // in columns 11-12, 17-18 and so on to 59-60, where check_header cuts them out again.
            r["# / TYPES OF OBSERV"] = concat({{1, 6, Kind::integer, 0, true}},
                                              repeated(7, 9, {{1, 4, Kind::blank}, {5, 2, Kind::text}}, 6));
        } else {
            r["MARKER TYPE"] = {{1, 20, Kind::text}, {21, 40, Kind::blank}};
            // The count is blank on continuation lines here as well. The thirteen codes take
            // columns 8-10, 12-14 and so on to 56-58.
            r["SYS / # / OBS TYPES"] =
                concat({{1, 1, Kind::text}, {2, 2, Kind::blank}, {4, 3, Kind::integer, 0, true}},
                       repeated(7, 13, {{1, 1, Kind::blank}, {2, 3, Kind::text}}, 4));
            r["SYS / PHASE SHIFT"] = {{1, 1, Kind::text},
                                      {2, 1, Kind::blank},
                                      {3, 3, Kind::text},
                                      {6, 1, Kind::blank},
                                      {7, 8, Kind::fixed, 5, true},
                                      {15, 2, Kind::blank},
                                      {17, 2, Kind::zeroed, 0, true}};
            r["GLONASS SLOT / FRQ #"] = {{1, 3, Kind::integer, 0, true}, {4, 1, Kind::blank}};
            r["GLONASS COD/PHS/BIS"] = repeated(
                1, 4,
                {{1, 1, Kind::blank}, {2, 3, Kind::text}, {5, 1, Kind::blank}, {6, 8, Kind::fixed, 3, true}},
                13);
            r["SIGNAL STRENGTH UNIT"] = {{1, 20, Kind::text}};
        }
    }
    return r;
}

// Each label named here also needs a layout in header_records for the same version and type;
// otherwise a file would be at fault both with the record and without it.
std::vector<std::string> mandatory_records(int major, char type) {
    if (type == 'N') return {"RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "END OF HEADER"};
    std::vector<std::string> m = {"RINEX VERSION / TYPE", "PGM / RUN BY / DATE",  "MARKER NAME",
                                  "OBSERVER / AGENCY",    "REC # / TYPE / VERS",  "ANT # / TYPE",
                                  "APPROX POSITION XYZ",  "ANTENNA: DELTA H/E/N", "TIME OF FIRST OBS",
                                  "END OF HEADER"};
    if (major == 2) {
        m.push_back("WAVELENGTH FACT L1/2");
        m.push_back("# / TYPES OF OBSERV");
    } else {
        for (const char* label : {"MARKER TYPE", "SYS / # / OBS TYPES", "SYS / PHASE SHIFT",
                                  "GLONASS SLOT / FRQ #", "GLONASS COD/PHS/BIS"}) {
            m.push_back(label);
        }
    }
    return m;
}

// Records that appear at most once.
const std::set<std::string> kSingleRecords = {"RINEX VERSION / TYPE",
                                              "PGM / RUN BY / DATE",
                                              "MARKER NAME",
                                              "MARKER TYPE",
                                              "OBSERVER / AGENCY",
                                              "REC # / TYPE / VERS",
                                              "ANT # / TYPE",
                                              "APPROX POSITION XYZ",
                                              "ANTENNA: DELTA H/E/N",
                                              "INTERVAL",
                                              "TIME OF FIRST OBS",
                                              "TIME OF LAST OBS",
                                              "END OF HEADER",
                                              "ION ALPHA",
                                              "ION BETA",
                                              "DELTA-UTC: A0,A1,T,W"};

// Seconds since 1980-01-06 of a calendar time (no leap seconds), from the fields' texts.
double seconds_of(long year, long month, long day, long hour, long minute, double seconds) {
    // Days from civil, March-based years.
    const long y = year - (month <= 2 ? 1 : 0);
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long m = month > 2 ? month - 3 : month + 9;
    // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April (m = 1) gives
    // 31 and May (m = 2) gives 61.
    const long doy = (153 * m + 2) / 5 + day - 1;
    // 719468 days lead from 0000-03-01 to 1970-01-01, and 3657 more to 1980-01-06. That day itself
    // has era 4, yoe 379 and doy 311: 584388 + 138335 + 94 - 3 + 311 - 719468 - 3657 = 0.
    const long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468 - 3657;
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + seconds;
}

// `column` counts from 1 as in Field. A blank field or one past the end of the line gives 0, so
// the result says nothing about the format. Cutting to `width` matters where fields touch: the
// epoch flag 0 followed by the count 123 would otherwise be read as one number.
long number(const std::string& line, size_t column, size_t width) {
    return column - 1 < line.size() ? std::strtol(line.substr(column - 1, width).c_str(), nullptr, 10) : 0;
}

// Works like number(), for F fields. strtod stops at the D of a FORTRAN exponent, so this does not
// suit D fields.
double real(const std::string& line, size_t column, size_t width) {
    return column - 1 < line.size() ? std::strtod(line.substr(column - 1, width).c_str(), nullptr) : 0.0;
}

// Reads the columns that kTimeOfObs lays out and converts them with seconds_of, as the body checks
// do for epochs, so the two times can be compared directly.
double header_time(const std::string& line) {
    return seconds_of(number(line, 1, 6), number(line, 7, 6), number(line, 13, 6), number(line, 19, 6),
                      number(line, 25, 6), real(line, 31, 13));
}

std::string time_text(double t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.7f s after 1980-01-06", t);
    return text;
}

struct Header {
    // Stays 0 when the first line is refused, which is how rinex_faults knows that the body cannot
    // be checked.
    int major = 0;
    char type = ' ';
    size_t end_line = 0;                                 // index of the first body line
    std::map<std::string, std::vector<size_t>> records;  // label -> line numbers
    // Version 2 has one list for all systems, kept under the key ' '; version 3 has one per system
    // letter.
    std::map<char, std::vector<std::string>> obs_types;  // system -> observation types
    std::vector<std::string> lines;
};

// Needs at least one entry in h.lines. If the first line is not the version record it returns at
// once, because the version and type decide how the other lines are read.
void check_header(Checker& c, Header& h) {
    const std::string& first = h.lines[0];
    // compare runs to the end of the line, so here even a space after the label is a fault,
    // whereas trailing spaces are trimmed from labels in the loop below.
    if (first.size() < 61 || first.compare(60, std::string::npos, "RINEX VERSION / TYPE") != 0) {
        c.fault(1, "the first line is not RINEX VERSION / TYPE");
        return;
    }
    const double version = real(first, 1, 9);
    // The cast drops the decimals, so 2.11 gives 2 and 3.04 gives 3.
    h.major = static_cast<int>(version);
    h.type = first[20];
    if (h.major != 2 && h.major != 3) c.fault(1, "version " + first.substr(0, 9) + " is neither 2 nor 3");
    if (h.type != 'O' && h.type != 'N')
        c.fault(1, "file type '" + std::string(1, h.type) + "' is neither O nor N");
    // A version 2 navigation file is left out, so its column 41 is not tested.
    if (h.type == 'O' || h.major == 3) {
        const char system = first[40];
        if (std::string("GRESJCIM ").find(system) == std::string::npos)
            c.fault(1, "no satellite system in column 41");
    }
    const auto records = header_records(h.major, h.type);
    char continued_system = 0;
    size_t i = 0;
    for (; i < h.lines.size(); ++i) {
        const std::string& line = h.lines[i];
        const size_t n = i + 1;
        if (line.size() > 80) c.fault(n, "longer than 80 columns");
        // The label and the type columns are cut at fixed positions below, so shorter lines must
        // not get there. It also means that each line recorded in h.records has at least 61
        // columns.
        if (line.size() < 61) {
            c.fault(n, "no header label in columns 61-80");
            continue;
        }
        std::string label = line.substr(60);
        // For a label of spaces only, find_last_not_of returns npos and npos + 1 wraps to 0, so
        // the label becomes empty and is reported as unknown.
        label.erase(label.find_last_not_of(' ') + 1);
        auto record = records.find(label);
        if (record == records.end()) {
            c.fault(n, "unknown header label \"" + label + "\"");
        } else {
            c.check_fields(n, line, record->second, label);
        }
        h.records[label].push_back(n);
        if (label == "SYS / # / OBS TYPES") {
            char system = line[0];
            // A continuation line has a blank in column 1 and adds its types to the system named
            // last.
            if (system == ' ') system = continued_system;
            continued_system = system;
            for (size_t k = 0; k < 13; ++k) {
                std::string t = line.substr(7 + 4 * k, 3);
                if (!all_blank(t)) h.obs_types[system].push_back(t);
            }
        } else if (label == "# / TYPES OF OBSERV") {
            for (size_t k = 0; k < 9; ++k) {
                std::string t = line.substr(10 + 6 * k, 2);
                if (!all_blank(t)) h.obs_types[' '].push_back(t);
            }
        }
        if (label == "END OF HEADER") break;
    }
    // At END OF HEADER `i` is the index of that line. Without one, `i` equals the number of lines
    // and end_line lies past them, so the body loops do not run.
    h.end_line = i + 1;
    if (i == h.lines.size()) c.fault(h.lines.size(), "no END OF HEADER");
    for (const std::string& label : mandatory_records(h.major, h.type)) {
        if (h.records.count(label) == 0) c.fault(h.end_line, "mandatory record " + label + " missing");
    }
    for (const auto& [label, where] : h.records) {
        // Reports the second occurrence, as the first one is in order.
        if (where.size() > 1 && kSingleRecords.count(label) != 0) c.fault(where[1], label + " given twice");
    }
    // The declared numbers of observation types equal the types listed.
    for (const auto& [label, where] : h.records) {
        if (label != "# / TYPES OF OBSERV" && label != "SYS / # / OBS TYPES") continue;
        std::map<char, long> declared;
        for (size_t n : where) {
            const std::string& line = h.lines[n - 1];
            // A blank count marks a continuation line; reading it would replace the declared
            // number with 0.
            if (label == "# / TYPES OF OBSERV" && !all_blank(line.substr(0, 6)))
                declared[' '] = number(line, 1, 6);
            if (label == "SYS / # / OBS TYPES" && line[0] != ' ') declared[line[0]] = number(line, 4, 3);
        }
        for (const auto& [system, count] : declared) {
            // The list spans all lines of a system: a count of 15 is met by 13 types on the first
            // line and 2 on the next. A system that lists none gets an empty list here and
            // compares as 0.
            if (static_cast<size_t>(count) != h.obs_types[system].size()) {
                c.fault(where[0], label + " declares " + std::to_string(count) + " types and lists " +
                                      std::to_string(h.obs_types[system].size()));
            }
        }
    }
}

// Version 3 needs two digits, as in "G05"; version 2 also accepts a space for the first, as in "G
// 5".
bool is_satellite(const std::string& s, bool zero_padded) {
    if (s.size() != 3 || std::string("GRSEJCI").find(s[0]) == std::string::npos) return false;
    if (zero_padded) return digits(s, 1, 3);
    return (s[1] == ' ' || (s[1] >= '0' && s[1] <= '9')) && digits(s, 2, 3);
}

// One observation line (or one satellite's part of it): `count` fields of F14.3 with
// the loss-of-lock and strength digits; the line may end after any field's value.
void check_observations(Checker& c, size_t n, const std::string& line, size_t start, size_t count) {
    // `start` is 0 in version 2 and 3 in version 3, where the satellite name comes first. With
    // five types the limits are 80 and 83 columns.
    if (line.size() > start + 16 * count) c.fault(n, "more observation fields than types");
    // The loop ends with the line, so observations left out at its end are no fault.
    for (size_t k = 0; k < count && start + 16 * k < line.size(); ++k) {
        std::string field = line.substr(start + 16 * k, 16);
        // The last field may stop after its value in 14 columns; padding makes both flags blank,
        // which is allowed.
        field.resize(16, ' ');
        if (!field_matches(field.substr(0, 14), {1, 14, Kind::fixed, 3, true})) {
            c.fault(n,
                    "observation " + std::to_string(k + 1) + " \"" + field.substr(0, 14) + "\" is no F14.3");
        }
        for (size_t d = 14; d < 16; ++d) {
            if (field[d] != ' ' && (field[d] < '0' || field[d] > '9')) {
                c.fault(n,
                        "observation " + std::to_string(k + 1) + " flag '" + std::string(1, field[d]) + "'");
            }
        }
    }
}

// Parallel lists: times[k] was read from line lines[k], counted from 1. Event records are not
// entered.
struct EpochTimes {
    std::vector<double> times;
    std::vector<size_t> lines;
};

// Version 2 lines do not say what they are, so the position of the next epoch follows only from
// the satellite count and the number of types. A malformed epoch line therefore ends the check.
void check_obs_body_2(Checker& c, const Header& h, EpochTimes& epochs) {
    const size_t types = h.obs_types.count(' ') != 0 ? h.obs_types.at(' ').size() : 0;
    // Five observations fit on a line and the division rounds up: 7 types give (7 + 4) / 5 = 2
    // lines, while no types give 0.
    const size_t lines_per_satellite = (types + 4) / 5;
    const std::vector<Field> head = {{1, 1, Kind::blank},    {2, 2, Kind::integer},    {4, 1, Kind::blank},
                                     {5, 2, Kind::integer},  {7, 1, Kind::blank},      {8, 2, Kind::integer},
                                     {10, 1, Kind::blank},   {11, 2, Kind::integer},   {13, 1, Kind::blank},
                                     {14, 2, Kind::integer}, {16, 11, Kind::fixed, 7}, {27, 2, Kind::blank},
                                     {29, 1, Kind::integer}, {30, 3, Kind::integer}};
    for (size_t i = h.end_line; i < h.lines.size();) {
        const std::string& line = h.lines[i];
        const size_t n = i + 1;
        const size_t faults_before = c.faults.size();
        c.check_fields(n, line, head, "epoch line");
        if (c.faults.size() != faults_before) return;  // lost the epoch structure
        const long flag = number(line, 29, 1);
        const long count = number(line, 30, 3);
        ++i;
        if (flag >= 2 && flag <= 5) {  // events: `count` header lines follow
            // The lines that belong to an event are skipped unchecked.
            i += static_cast<size_t>(count);
            continue;
        }
        // The satellites: 12 per line, continued on lines that start with 32 blanks.
        std::vector<std::string> satellites;
        std::string names = line.substr(std::min<size_t>(32, line.size()));
        for (;;) {
            if (names.size() % 3 != 0 || names.size() > 36)
                c.fault(i, "satellite list is not 12 names of 3 columns");
            for (size_t k = 0; k + 3 <= names.size(); k += 3) satellites.push_back(names.substr(k, 3));
            // For 14 satellites, 12 come from the epoch line and 2 from a continuation line, after
            // which the count is met and the next line is left for the observations.
            if (satellites.size() >= static_cast<size_t>(count) || i >= h.lines.size()) break;
            const std::string& next = h.lines[i];
            if (next.size() <= 32 || !all_blank(next.substr(0, 32))) break;
            names = next.substr(32);
            ++i;
        }
        if (satellites.size() != static_cast<size_t>(count)) {
            c.fault(n, "epoch counts " + std::to_string(count) + " satellites and lists " +
                           std::to_string(satellites.size()));
        }
        for (const std::string& s : satellites) {
            if (!is_satellite(s, false)) c.fault(n, "\"" + s + "\" is no satellite");
        }
        // Two-digit years below 80 belong to the 2000s: 79 becomes 2079 and 80 becomes 1980.
        epochs.times.push_back(seconds_of(number(line, 2, 2) + (number(line, 2, 2) < 80 ? 2000 : 1900),
                                          number(line, 5, 2), number(line, 8, 2), number(line, 11, 2),
                                          number(line, 14, 2), real(line, 16, 11)));
        epochs.lines.push_back(n);
        // Goes by the satellites listed, not by the declared count, when the two differ.
        for (size_t s = 0; s < satellites.size(); ++s) {
            for (size_t l = 0; l < lines_per_satellite; ++l, ++i) {
                if (i >= h.lines.size()) {
                    c.fault(n, "the file ends inside the epoch's observations");
                    return;
                }
                // With 7 types the first line may hold 5 observations and the second min(5, 7 - 5)
                // = 2.
                const size_t on_line = std::min<size_t>(5, types - 5 * l);
                check_observations(c, i + 1, h.lines[i], 0, on_line);
            }
        }
    }
}

// Version 3 marks each epoch with '>', so the satellite lines are read up to the next mark and
// then compared with the declared count. A malformed epoch line still ends the check, because its
// flag and count could not be relied on.
void check_obs_body_3(Checker& c, const Header& h, EpochTimes& epochs) {
    const std::vector<Field> head = {{1, 1, Kind::text},
                                     {2, 1, Kind::blank},
                                     {3, 4, Kind::zeroed},
                                     {7, 1, Kind::blank},
                                     {8, 2, Kind::zeroed},
                                     {10, 1, Kind::blank},
                                     {11, 2, Kind::zeroed},
                                     {13, 1, Kind::blank},
                                     {14, 2, Kind::zeroed},
                                     {16, 1, Kind::blank},
                                     {17, 2, Kind::zeroed},
                                     {19, 11, Kind::fixed, 7},
                                     {30, 2, Kind::blank},
                                     {32, 1, Kind::integer},
                                     {33, 3, Kind::integer},
                                     {36, 6, Kind::blank},
                                     {42, 15, Kind::fixed, 12, true}};
    for (size_t i = h.end_line; i < h.lines.size();) {
        const std::string& line = h.lines[i];
        const size_t n = i + 1;
        const size_t faults_before = c.faults.size();
        if (line.empty() || line[0] != '>') {
            c.fault(n, "an epoch record must start with '>'");
            return;
        }
        c.check_fields(n, line, head, "epoch record");
        if (line.size() > 56) c.fault(n, "epoch record longer than 56 columns");
        if (c.faults.size() != faults_before) return;
        const long flag = number(line, 32, 1);
        const size_t count = static_cast<size_t>(number(line, 33, 3));
        ++i;
        if (flag >= 2 && flag <= 5) {
            i += count;
            continue;
        }
        epochs.times.push_back(seconds_of(number(line, 3, 4), number(line, 8, 2), number(line, 11, 2),
                                          number(line, 14, 2), number(line, 17, 2), real(line, 19, 11)));
        epochs.lines.push_back(n);
        size_t records = 0;
        // An empty line also ends the epoch; the outer loop then reports it, as it does not start
        // with '>'.
        for (; i < h.lines.size() && !h.lines[i].empty() && h.lines[i][0] != '>'; ++i, ++records) {
            const std::string& obs = h.lines[i];
            const std::string satellite = obs.substr(0, 3);
            if (!is_satellite(satellite, true)) {
                c.fault(i + 1, "\"" + satellite + "\" is no satellite (A1,I2.2)");
                // The loop header still counts this line, so a bad name does not cause a second
                // fault about the number of records.
                continue;
            }
            auto types = h.obs_types.find(satellite[0]);
            if (types == h.obs_types.end()) {
                c.fault(i + 1, "no observation types for system " + satellite.substr(0, 1));
                continue;
            }
            check_observations(c, i + 1, obs, 3, types->second.size());
        }
        if (records != count) {
            c.fault(n, "epoch counts " + std::to_string(count) + " satellites and has " +
                           std::to_string(records) + " records");
        }
    }
}

// INTERVAL, TIME OF FIRST OBS and TIME OF LAST OBS against the epochs.
void check_epoch_times(Checker& c, const Header& h, const EpochTimes& epochs) {
    // Equal times are a fault too, so a repeated epoch is reported at its second line.
    for (size_t k = 1; k < epochs.times.size(); ++k) {
        if (epochs.times[k] <= epochs.times[k - 1]) c.fault(epochs.lines[k], "epoch time does not advance");
    }
    auto record_time = [&](const char* label, size_t epoch_index) {
        auto it = h.records.find(label);
        if (it == h.records.end()) return;
        const size_t n = it->second[0];
        if (epochs.times.empty()) {
            c.fault(n, std::string(label) + " in a file without epochs");
            return;
        }
        const double t = header_time(h.lines[n - 1]);
        const double e = epochs.times[epoch_index];
        // The tolerance is half a unit of the seventh decimal, the last one written in both
        // places.
        if (std::fabs(t - e) > 5e-8) {
            c.fault(n, std::string(label) + " " + time_text(t) + " is not the epoch's " + time_text(e));
        }
        // The columns exist, because only lines of at least 61 columns are entered in h.records.
        if (h.major == 3 && h.lines[n - 1].substr(48, 3) != "GPS")
            c.fault(n, "no time system GPS in columns 49-51");
    };
    record_time("TIME OF FIRST OBS", 0);
    // The size is unsigned, so size() - 1 would wrap round for an empty list. Index 0 is not used
    // then, as record_time reports the missing epochs first.
    record_time("TIME OF LAST OBS", epochs.times.empty() ? 0 : epochs.times.size() - 1);
    auto interval = h.records.find("INTERVAL");
    if (interval == h.records.end() || epochs.times.size() < 2) return;
    std::map<long long, size_t> spacings;
    for (size_t k = 1; k < epochs.times.size(); ++k) {
        // Whole milliseconds, the resolution of the F10.3 interval, serve as keys, so that
        // rounding in the subtraction does not split equal spacings.
        ++spacings[std::llround((epochs.times[k] - epochs.times[k - 1]) * 1000.0)];
    }
    long long most = 0;
    size_t most_count = 0;
    for (const auto& [ms, count] : spacings) {
        // The most frequent spacing wins, which lets a file have gaps: spacings of 30, 30 and 60 s
        // give 30000. The map is in ascending order and the test is strict, so the shortest wins a
        // tie.
        if (count > most_count) {
            most = ms;
            most_count = count;
        }
    }
    const double written = real(h.lines[interval->second[0] - 1], 1, 10);
    if (std::llround(written * 1000.0) != most) {
        c.fault(interval->second[0], "INTERVAL " + std::to_string(written) + " is not the epochs' spacing " +
                                         std::to_string(most / 1000.0));
    }
}

// A record is one epoch line and seven orbit lines. This fixed length shows where the next record
// starts, so a format fault does not end the check, unlike in the observation bodies.
void check_nav_body(Checker& c, const Header& h) {
    const std::vector<Field> exp19 = {{1, 19, Kind::exp, 12}};
    std::vector<Field> first;
    size_t orbit_indent = 0;
    if (h.major == 2) {
        first = {{1, 2, Kind::integer}};
        // The five integers start at columns 3, 6, 9, 12 and 15, and the seconds follow in 18 to
        // 22.
        for (size_t k = 0; k < 5; ++k) first.push_back({3 + 3 * k, 3, Kind::integer});
        first.push_back({18, 5, Kind::fixed, 1});
        orbit_indent = 3;
    } else {
        first = {{1, 1, Kind::text}, {2, 2, Kind::zeroed}, {4, 1, Kind::blank}, {5, 4, Kind::zeroed}};
        for (size_t k = 0; k < 5; ++k) {
            first.push_back({9 + 3 * k, 1, Kind::blank});
            first.push_back({10 + 3 * k, 2, Kind::zeroed});
        }
        orbit_indent = 4;
    }
    // The three values begin at column 23 in version 2 and 24 in version 3, right after the time,
    // and end at 79 or 80.
    first = concat(first, repeated(24 - (h.major == 2 ? 1 : 0), 3, exp19, 19));
    std::vector<Field> orbit =
        concat({{1, orbit_indent, Kind::blank}}, repeated(orbit_indent + 1, 4, exp19, 19));
    for (size_t i = h.end_line; i < h.lines.size();) {
        const size_t n = i + 1;
        const std::string& line = h.lines[i];
        if (line.size() > 80) c.fault(n, "longer than 80 columns");
        // Version 3 names the system in column 1, and only GPS records are accepted; another
        // letter ends the check.
        if (h.major == 3 && (line.empty() || line[0] != 'G')) {
            c.fault(n, "not a GPS record");
            return;
        }
        c.check_fields(n, line, first, "record epoch line");
        ++i;
        for (size_t k = 0; k < 7; ++k, ++i) {
            if (i >= h.lines.size()) {
                c.fault(n, "the file ends inside the record");
                return;
            }
            const std::string& o = h.lines[i];
            if (o.size() > 80) c.fault(i + 1, "longer than 80 columns");
            // The last line holds the transmission time and may end after any field.
            const size_t fields = k < 6 ? 4 : std::max<size_t>(1, (o.size() - orbit_indent) / 19);
            c.check_fields(i + 1, o, std::vector<Field>(orbit.begin(), orbit.begin() + 1 + fields),
                           "orbit line");
        }
    }
}

}  // namespace

// An empty result means that no check found a fault. Line numbers in the messages count from 1,
// and 0 stands for the file as a whole.
std::vector<std::string> rinex_faults(const std::string& text) {
    Checker c;
    Header h;
    // back() needs a character, and check_header needs a first line; any text that is not empty
    // gives at least one.
    if (text.empty()) return {"empty file"};
    // getline returns the last line alike with or without its line end, so this has to be tested
    // on the text itself.
    if (text.back() != '\n') c.fault(0, "the last line has no line end");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return stays in the stored line, so it counts as a column in the later
        // checks too.
        if (!line.empty() && line.back() == '\r')
            c.fault(h.lines.size() + 1, "carriage return at the line end");
        h.lines.push_back(line);
    }
    check_header(c, h);
    // Without a known version there is no body layout to check against, so only the faults so far
    // are returned.
    if (h.major != 2 && h.major != 3) return c.faults;
    if (h.type == 'N') {
        check_nav_body(c, h);
    } else {
        EpochTimes epochs;
        if (h.major == 2) {
            check_obs_body_2(c, h, epochs);
        } else {
            check_obs_body_3(c, h, epochs);
        }
        // Runs after the body check, which fills `epochs`. If that check stopped early, TIME OF
        // LAST OBS is compared with the last epoch reached and may add a fault that only follows
        // from the first.
        check_epoch_times(c, h, epochs);
    }
    return c.faults;
}

// Joins the faults, one per line; the result is empty exactly when rinex_faults returns none.
std::string rinex_fault_text(const std::string& text) {
    std::string all;
    for (const std::string& f : rinex_faults(text)) all += f + "\n";
    return all;
}
