#include "rtcm/station_position.h"

#include <cmath>
#include <cstring>

#include "rtcm/bit_writer.h"

namespace skytrawl {

namespace {

constexpr double kCoordinateUnit = 0.0001;  // m

// A 38-bit signed coordinate in 0.1 mm, as two fields: its top 6 bits and its low 32.
struct Coordinate {
    BitField high, low;
};

Coordinate coordinate(double metres) {
    const int64_t units = std::llround(metres / kCoordinateUnit);
    const uint64_t pattern = static_cast<uint64_t>(units);
    return {{6, static_cast<uint32_t>((pattern >> 32) & 0x3Fu)}, {32, static_cast<uint32_t>(pattern)}};
}

uint32_t lay_position(uint8_t* payload, uint32_t number, const StationPosition& s) {
    const Coordinate x = coordinate(s.arp[0]), y = coordinate(s.arp[1]), z = coordinate(s.arp[2]);
    const BitField fields[] = {
        {12, number}, {12, s.station_id},
        {6, 0},  // ITRF realization year: not given
        {1, 1},  // GPS service supported
        {1, 0},  // GLONASS
        {1, 0},  // Galileo
        {1, 0},  // reference-station indicator: a physical station
        x.high,       x.low,
        {1, 1},  // single receiver oscillator
        {1, 0},  // reserved
        y.high,       y.low,
        {2, 0},  // quarter-cycle indicator: correction status not specified
        z.high,       z.low,
    };
    return put_fields(payload, 0, fields, sizeof fields / sizeof fields[0]);
}

}  // namespace

uint32_t build_msg_1005(uint8_t* payload, const StationPosition& station) {
    lay_position(payload, 1005, station);
    return kMsg1005Bytes;
}

uint32_t build_msg_1006(uint8_t* payload, const StationPosition& station, double antenna_height) {
    const uint32_t at = lay_position(payload, 1006, station);
    const auto height = static_cast<uint32_t>(std::lround(antenna_height / kCoordinateUnit));
    put_bits(payload, at, 16, height);
    return kMsg1006Bytes;
}

}  // namespace skytrawl
