// What every fuzzer asks of the text a kind wrote, whatever the input: a finding aborts
// with the fault and `what` (the command line or the kind) on standard error.
#pragma once
#include <string>

// A RINEX file passes the checker of the tests, but for the order of the epochs: a
// damaged log's clock may step back, and its epochs go out as they come.
void check_rinex(const std::string& text, const std::string& what);
// Every line of the nmea kind is a sentence: "$", printable ASCII, "*", its checksum in
// two hexadecimal digits and CR LF; a standard one (not "$P...") at most NMEA 0183's 82
// characters, whatever a damaged record holds (PSRF107 is as long as the ephemeris it
// carries).
void check_nmea(const std::string& text, const std::string& what);
// The rtcm kind's output is whole RTCM 3 frames of the messages it sends.
void check_rtcm(const std::string& text, const std::string& what);
// Every dump line ends with CR LF and fits the dump's output buffer.
void check_dump(const std::string& text, const std::string& what);
// Every csv row ends with a line feed and has the header's number of cells.
void check_csv(const std::string& text, const std::string& what);
// A track kind's output is nothing (no frame) or one whole document: its opening and
// closing, latitudes and longitudes on Earth.
void check_track(const std::string& text, const std::string& kind, const std::string& what);
// The checks of the kind named `kind` (none for a kind without one).
void check_kind_output(const std::string& kind, const std::string& text, const std::string& what);
