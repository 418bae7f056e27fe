// Receiver setup over a serial line: finds the receiver at whatever speed and protocol
// it speaks, brings it to SiRF binary at the wanted speed, sets the messages the chosen
// output needs to once a second and turns on its raw measurements, waiting for the
// receiver's acknowledgement (MID 11) or rejection (MID 12) of each command. Apart, it
// brings a receiver back to NMEA (return_receiver_to_nmea).
#pragma once
#include <cstdint>
#include <cstdio>

namespace skytrawl {

struct SetupLine {
    int32_t fd;             // the device, open for reading and writing, in raw mode
    const char* name;       // its path, for messages
    uint32_t current_baud;  // the line speed it has now; 0 when not a standard one
    void* device;           // passed to set_speed
    bool (*set_speed)(void* device, uint32_t baud);
    bool (*stop_requested)();  // whether a stopping signal arrived; may be nullptr
};

struct SetupRequest {
    uint32_t baud;            // the speed to leave the receiver at
    const uint8_t* messages;  // MIDs the chosen output needs, each set to once a second
    uint32_t message_count;
};

enum class SetupResult : uint8_t {
    Ready,       // SiRF binary at the wanted speed, raw measurements on
    NoReceiver,  // nothing valid heard at any speed
    NoBinary,    // no SiRF frame after the switch
    NoNmea,      // no NMEA sentence after the switch back
    Rejected,    // a command answered with MID 12
    Unanswered,  // a command not acknowledged after its retry
    LineFailed,  // reading, writing or setting the speed failed (errno set)
    Stopped,     // a stopping signal arrived
};

// Largest number of bytes setup may hand on: received after the last acknowledgement
// but already taken from the line.
constexpr uint32_t kSetupLeftoverCapacity = 1024;

// Runs the setup, one line per step on `report` (found, switched, rates, raw data on;
// failures with their reason). Bytes received after the last acknowledgement go to
// `leftover` (`*leftover_length` of them): they belong to the conversion that follows.
SetupResult set_up_receiver(const SetupLine& line, const SetupRequest& request, FILE* report,
                            uint8_t* leftover, uint32_t* leftover_length);

// Brings the receiver back to NMEA at `baud` (up to kSwitchToNmeaFastestBaud): found as
// set_up_receiver finds it, switched with MID 129 from SiRF binary or with $PSRF100
// (protocol 1) from NMEA at another speed, and Ready once two NMEA sentences with valid
// checksums arrive at `baud`. One line per step on `report`, as set_up_receiver does.
SetupResult return_receiver_to_nmea(const SetupLine& line, uint32_t baud, FILE* report);

}  // namespace skytrawl
