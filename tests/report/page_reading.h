// Reading numbers and marks back out of a report page, and counting what the kinds wrote.
#pragma once
#include <cstdint>
#include <set>
#include <string>

// The text between the element with `id="<id>">` and the next '<'; empty when absent.
std::string element_text(const std::string& page, const std::string& id);
// element_text as a number (its leading digits); -1 when absent.
int64_t element_number(const std::string& page, const std::string& id);
// The values of every data-sv="..." inside the element whose id is `id`.
std::set<uint32_t> satellites_in(const std::string& page, const std::string& id);

uint64_t count_lines(const std::string& text);
// RINEX 2.11 observation epoch lines.
uint64_t count_rinex_epochs(const std::string& obs);
// Records of a RINEX 2 navigation file (first lines after the header).
uint64_t count_rinex_nav_records(const std::string& nav);
// RINEX 3.04 observation epoch records ("> " lines) and GPS navigation records.
uint64_t count_rinex3_epochs(const std::string& obs);
uint64_t count_rinex3_nav_records(const std::string& nav);
// The track points of a GPX file.
uint64_t count_gpx_points(const std::string& gpx);
// RTCM 3 frames with message number `number`.
uint64_t count_rtcm_messages(const std::string& rtcm, uint32_t number);
// Satellite numbers of the GSV sentences of an NMEA text.
std::set<uint32_t> gsv_satellites(const std::string& nmea);
