// Sentences of NMEA 0183 4.10 for receivers of several systems: the NMEA numbering of
// satellites, talkers and system IDs, GSA per system and GSV from MID 67 satellite sets.
#pragma once
#include <cstdint>

#include "codec/records_gnss.h"
#include "fix/solution_fix.h"
#include "nmea/body_text.h"

namespace skytrawl {

// One talker's satellites: GP (GPS, QZSS, SBAS), GL, GA, GB.
enum class Talker : uint8_t { Gp, Gl, Ga, Gb };
inline constexpr uint32_t kTalkers = 4;

struct NmeaSatellite {
    Talker talker;
    uint32_t number;  // as NMEA numbers it
};

// False for an empty entry or a system NMEA does not number.
bool nmea_satellite_of(const GnssSatellite& s, NmeaSatellite* out);

const char* talker_text(Talker t);
uint32_t system_id_of(Talker t);  // GSA's system ID: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou
uint32_t signal_id_of(Talker t);  // GSV's signal ID of the L1 signal each system sends

// Receives each framed sentence ("$...*hh\r\n").
struct SentenceSink {
    void (*write)(void* target, const char* sentence, uint32_t length);
    void* target;
};

// Frames a body as "$body*hh\r\n" and hands it to the sink.
void emit_body(const BodyText& body, const SentenceSink& sink);

// GSA of a MID 2 or MID 67 fix: 12 satellite fields, the dilutions the fix has; with
// `system_id` (4.10) the system ID field closes it.
void put_gsa(BodyText& b, const char* talker, const SolutionFix& fix, const uint32_t* numbers, uint32_t count,
             uint32_t system_id);

// The GSV pages of a complete MID 67 set, a run of pages per talker; `with_signal_id`
// for 4.10. A set without satellites gives the empty GPGSV page.
void emit_set_gsv(const GnssSatellite* set, uint32_t count, bool with_signal_id, const SentenceSink& sink);

// GSA sentences of a MID 67 fix: the satellites used in the last complete set, one
// sentence per system in 4.10 form (GNGSA) or a single GPGSA.
void emit_set_gsa(const SolutionFix& fix, const GnssSatellite* set, uint32_t count, bool multi_gnss,
                  const SentenceSink& sink);

// The talker of GGA, RMC, GLL and VTG: GN when the set's satellites in use come from
// more than one system, else that system's (GP when none).
const char* solution_talker(const GnssSatellite* set, uint32_t count);

}  // namespace skytrawl
