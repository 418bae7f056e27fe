// A receiver behind a pseudo-terminal, for trying receiver setup without hardware. It
// starts as a factory receiver does (NMEA at 4800 baud, or SiRF binary at a given
// speed), obeys the NMEA switch sentence and the host's binary commands, acknowledges
// (MID 11) or rejects (MID 12) them, and sends its raw measurement messages only once a
// MID 128 has turned them on. A pseudo-terminal has no real line speed, so the receiver
// reads the speed set on the pair and sends garbage (and hears only garbage) while it
// differs from its own.
#pragma once
#include <cstdint>
#include <string>

namespace sim {

struct LiveReceiverSettings {
    bool starts_in_nmea = true;
    uint32_t start_baud = 4800;
    uint32_t rejected_mid = 0;  // a host MID answered with MID 12; 0: none
    uint32_t lost_mid = 0;      // a host MID whose first copy goes unheard; 0: none
    bool silent = false;        // sends nothing and answers nothing
};

// What the receiver did, for the caller's summary.
struct LiveReceiverReport {
    uint64_t bytes_after_restart = 0;  // sent since the last MID 128, all recorded
    uint32_t commands_acknowledged = 0;
    uint32_t commands_ignored = 0;  // arrived while the previous one was still unanswered
};

// Replays `log` (a SiRF binary log of frames) through the master side `master_fd` of a
// pseudo-terminal until the master reads end (no slave left open after one was opened)
// or `stop` is set. Every byte sent after the receiver's last restart goes to `record`
// (nullptr: none). The log is sent from its start after each restart, then the receiver
// goes quiet.
void serve_live_receiver(int master_fd, const std::string& log, const LiveReceiverSettings& settings,
                         FILE* record, const volatile int* stop, LiveReceiverReport* report);

}  // namespace sim
