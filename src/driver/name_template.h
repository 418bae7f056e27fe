// Output names from the data: keywords in a file name (-F, -n, --report, -r) replaced
// by what the file holds, and the archives' standard names (RINEX 2 short names, the
// IGS long names of RINEX 3). Every time keyword is of the GPS time of the first epoch
// the file holds, in the time system of the epochs (GPS).
//
//   %Y year (4 digits)   %y year (2)   %m month   %d day of month   %n day of year (3)
//   %h hour   %M minute   %H the RINEX 2 hour letter, a (00 h) to x (23 h)
//   %W GPS week   %D day of the GPS week (0 Sunday to 6)
//   %r the station: the --marker name, or the input's base name
//   %i the input's base name without its extension   %% a percent sign
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// What a name is made from.
struct NameFacts {
    int32_t gps_week;
    double seconds_of_week;  // of the first epoch
    const char* station;     // %r
    const char* input_base;  // %i
};

// Whether `name` holds a keyword (any % but %%), and whether one of its keywords is of
// the time.
bool name_has_keywords(const char* name);
bool name_has_time_keywords(const char* name);

// The first character after a % that is no keyword, or 0 when every one is (a % at the
// end counts as its own character '%').
char unknown_keyword(const char* name);

// Writes `name` with its keywords replaced into `out` (`size` bytes with the
// terminator). False when it does not fit.
bool expand_name(const char* name, const NameFacts& facts, char* out, size_t size);

// The station of the standard names, from --marker: RINEX 2's 4 characters and the
// IGS long name's 9 (a 4-character marker, or any other than one of 9, gives its first
// 4 with monument and receiver 00 and country XXX).
void short_station(const char* marker, char out[5]);
void long_station(const char* marker, char out[10]);

// A standard name: RINEX 2's ssssdddh.yyO (.yyN; the session h is the hour letter, or 0
// for a file of a day or more) or the IGS long name of RINEX 3,
// SSSSMRCCC_R_YYYYDDDHHMM_PPU_FFU_MO.rnx (_PPU_GN.rnx for navigation), ".gz" added when
// compressed, in `folder` (none when empty).
struct StandardNameFacts {
    bool rinex3;
    bool navigation;
    bool compressed;
    const char* folder;
    const char* station;  // the --marker name (or the input's base name)
    int32_t gps_week;     // the first epoch
    double seconds_of_week;
    double span;      // s: the file's period
    double interval;  // s between epochs; 0 when unknown
};
bool standard_file_name(const StandardNameFacts& facts, char* out, size_t size);

// The IGS long name's period and frequency fields: "15M", "01H", "01D", "30S", "05Z"
// (a unit of minutes, hours, days, seconds or hertz, and two digits).
void name_period(double seconds, char out[4]);
void name_frequency(double interval_seconds, char out[4]);

}  // namespace skytrawl
