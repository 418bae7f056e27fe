// Everything a simulated receiver run depends on.
#pragma once
#include <cstdint>
#include <string>

#include "simulate/geodesy.h"
#include "simulate/gps_time.h"

namespace sim {

// Which receivers' messages the log carries.
enum class Generation {
    Sirf3,      // SiRFstarIII: MID 28, 7, 2, 41 (with fix and UTC), 4, 8
    Sirf2,      // SiRF-II: MID 2, 41 without fix or UTC (10-bit week), 4; no raw measurements
    Sirf2No41,  // another maker's chip in SiRF mode: MID 2 and 4 alone
    Sirf5,      // SiRFstarV: MID 2 and 4 in 18 slots, MID 67 SID 16 sets with GLONASS, SID 1
};

struct Scenario {
    Vec3 station{};                   // ECEF, m
    GpsTime start{2300, 345600.0};    // first measurement epoch, GPS time
    double duration = 300.0;          // s; epochs at start + k * interval for k * interval < duration
    int32_t interval_ms = 1000;       // epoch spacing, a multiple of 10 ms
    double measure_offset = 0.0;      // s after each epoch's whole second at which the receiver measures
    double power_on_seconds = 0.0;    // s from the start in which the receiver lacks its GPS time
    uint32_t clock_bias_ns = 250000;  // receiver clock minus GPS time at the first epoch
    uint32_t clock_drift_hz = 1500;   // receiver clock drift expressed as L1 frequency offset
    bool clock_steering = true;       // the receiver steps its clock back by 1 ms at 1 ms of bias
    double elevation_mask_deg = 5.0;
    double noise_scale = 1.0;             // 0 gives exact measurements
    bool atmosphere = true;               // ionosphere and troposphere delays
    bool mixed_polarity = true;           // some channels deliver their subframes inverted
    bool alternate_double_order = false;  // MID 28 doubles as GSW 2.3.0 to 2.9.9 send them
    uint64_t seed = 1;
    std::string nav_path;         // RINEX navigation file; empty: built-in constellation
    uint32_t fault_every = 0;     // inject a fault after every this many frames
    bool host_traffic = false;    // also the logging host's own messages to the receiver
    double subframes_for = -1.0;  // s from the start in which subframes are sent; negative: always
    // Impairments a quality check must find; they draw on a random source of their own,
    // so that a log without them stays byte for byte the same.
    double flagged_slips_per_hour = 0.0;    // cycle slips per satellite hour, loss of lock flagged
    double unflagged_slips_per_hour = 0.0;  // cycle slips per satellite hour, not flagged
    double multipath_m = 0.0;               // code multipath RMS at 10 degrees of elevation, m
    Generation generation = Generation::Sirf3;
};

}  // namespace sim
