#include "simulate/options.h"

#include <getopt.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "simulate/constants.h"

namespace sim {

namespace {

// Accepts the text only if strtod consumes all of it: end == text catches input with no number,
// and a character left at end catches "10s". isfinite refuses "inf", "nan" and overflow such as
// 1e999. *value is written even on failure, so callers must test the result first.
bool parse_number(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value);
}

// Reads three numbers separated by single commas, as in 50,10,300. On failure v may be partly
// filled, so callers copy it only after success.
bool parse_triple(const char* text, double v[3]) {
    char* end = nullptr;
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        v[i] = std::strtod(p, &end);
        // strtod leaves end at its starting point when it finds no number, which catches empty
        // parts such as "1,,3".
        if (end == p) return false;
        if (i < 2) {
            if (*end != ',') return false;
            p = end + 1;
        }
    }
    // After the third number nothing may follow, so a fourth value or a unit is refused.
    return *end == '\0';
}

enum LongOnly {
    kNav = 1000,
    kStation,
    kLlh,
    kWeek,
    kTow,
    kDuration,
    kRate,
    kClockBias,
    kClockDrift,
    kNoSteering,
    kMask,
    kNoise,
    kNoAtmosphere,
    kPolarity,
    kSeed,
    kFaults,
    kHostTraffic,
    kServePty,
    kStartBinary,
    kStartNmea,
    kReject,
    kSilent,
    kMeasureOffset,
    kGeneration,
    kLose,
    kPowerOn,
    kSlips,
    kUnflaggedSlips,
    kMultipath,
    kSubframesFor,
};

}  // namespace

void print_usage(const char* program) {
    std::printf(
        "%s - writes the SiRF binary log of a simulated GPS receiver\n\n"
        "Usage:\n    %s [options]\n\n"
        "Options:\n"
        "    -o, --output FILE        log file, default: standard output\n"
        "        --nav FILE           ephemerides from a RINEX 2 navigation file,\n"
        "                             default: the built-in constellation\n"
        "        --station X,Y,Z      receiver position, ECEF metres\n"
        "        --llh LAT,LON,H      receiver position, degrees and metres (default 50,10,300)\n"
        "        --week W             GPS week of the first epoch (default 2300)\n"
        "        --tow S              seconds of week of the first epoch (default 345600;\n"
        "                             with --nav: the start of the file's first broadcast)\n"
        "        --duration S         seconds of log (default 300)\n"
        "        --rate HZ            epochs per second; the interval must be a multiple of\n"
        "                             10 ms (default 1)\n"
        "        --measure-offset S   measure S seconds (0 to below 1) after each epoch's\n"
        "                             whole second, as phone chips do (default 0)\n"
        "        --power-on S         the first S seconds before the receiver has its GPS\n"
        "                             time: its clock messages and measurements carry the\n"
        "                             time since power-on (week 1635) and no satellites\n"
        "        --clock-bias NS      receiver clock bias at the first epoch (default 250000)\n"
        "        --clock-drift HZ     receiver clock drift at L1 (default 1500)\n"
        "        --no-clock-steering  let the bias grow instead of stepping back by 1 ms\n"
        "        --mask DEG           elevation mask (default 5)\n"
        "        --noise SCALE        measurement noise scale, 0 for exact values (default 1)\n"
        "        --no-atmosphere      no ionospheric or tropospheric delay\n"
        "        --polarity KIND      mixed (default): some channels deliver inverted\n"
        "                             subframes; normal: none does\n"
        "        --seed N             seed of the noise (default 1)\n"
        "        --slips RATE         cycle slips per satellite hour, with the loss-of-lock\n"
        "                             flag (sync flag bit 1 clear); each 2 to 30 whole cycles\n"
        "        --unflagged-slips RATE  the same, without the flag\n"
        "        --multipath M        code multipath of RMS M metres at 10 degrees of\n"
        "                             elevation, falling off as 1/sin(elevation)\n"
        "    -2, --gsw230             MID 28 doubles in the byte order of GSW 2.3.0 - 2.9.9\n"
        "        --faults N           damage the stream after every N frames\n"
        "        --generation NAME    the receiver's messages: sirf3 (default: MID 28, 7, 2,\n"
        "                             41, 4, 8); sirf2 (MID 41 without fix or UTC, MID 2\n"
        "                             and 4, no raw measurements); sirf2-no41 (MID 2 and 4\n"
        "                             alone); sirf5 (MID 2 and 4 with 18 slots, MID 67 SID 1\n"
        "                             and SID 16 sets with GLONASS satellites)\n"
        "        --subframes-for S    subframes (MID 8) only in the first S seconds, as a\n"
        "                             receiver whose subframe output is then turned off\n"
        "        --host-traffic       also record what the logging host sends the receiver:\n"
        "                             a MID 166 rate command before the first epoch and a\n"
        "                             MID 232 SID 1 ephemeris push once a minute\n"
        "        --serve-pty          a live receiver behind a pseudo-terminal: prints the\n"
        "                             terminal's path, then plays the log through it as a\n"
        "                             receiver does (NMEA at 4800 baud until switched, raw\n"
        "                             messages once a MID 128 turns them on); -o records\n"
        "                             what it sends after its last restart\n"
        "        --start-binary BAUD  with --serve-pty: start in SiRF binary at BAUD\n"
        "        --start-nmea BAUD    with --serve-pty: start in NMEA at BAUD (default 4800)\n"
        "        --reject MID         with --serve-pty: answer host MID with a rejection\n"
        "        --silent             with --serve-pty: a receiver that never answers\n"
        "        --lose MID           with --serve-pty: the first host MID sent goes unheard\n"
        "    -v, --verbose            summary on standard error, with the satellite-epochs\n"
        "                             above the mask and what was injected\n"
        "    -h, --help               this text\n",
        program, program);
}

ParseResult parse_options(int argc, char** argv, Options* o, std::string* error) {
    static const option kLong[] = {
        {"output", required_argument, nullptr, 'o'},
        {"nav", required_argument, nullptr, kNav},
        {"station", required_argument, nullptr, kStation},
        {"llh", required_argument, nullptr, kLlh},
        {"week", required_argument, nullptr, kWeek},
        {"tow", required_argument, nullptr, kTow},
        {"duration", required_argument, nullptr, kDuration},
        {"rate", required_argument, nullptr, kRate},
        {"clock-bias", required_argument, nullptr, kClockBias},
        {"clock-drift", required_argument, nullptr, kClockDrift},
        {"no-clock-steering", no_argument, nullptr, kNoSteering},
        {"mask", required_argument, nullptr, kMask},
        {"noise", required_argument, nullptr, kNoise},
        {"no-atmosphere", no_argument, nullptr, kNoAtmosphere},
        {"polarity", required_argument, nullptr, kPolarity},
        {"seed", required_argument, nullptr, kSeed},
        {"gsw230", no_argument, nullptr, '2'},
        {"faults", required_argument, nullptr, kFaults},
        {"host-traffic", no_argument, nullptr, kHostTraffic},
        {"subframes-for", required_argument, nullptr, kSubframesFor},
        {"generation", required_argument, nullptr, kGeneration},
        {"serve-pty", no_argument, nullptr, kServePty},
        {"start-binary", required_argument, nullptr, kStartBinary},
        {"start-nmea", required_argument, nullptr, kStartNmea},
        {"reject", required_argument, nullptr, kReject},
        {"silent", no_argument, nullptr, kSilent},
        {"lose", required_argument, nullptr, kLose},
        {"measure-offset", required_argument, nullptr, kMeasureOffset},
        {"power-on", required_argument, nullptr, kPowerOn},
        {"slips", required_argument, nullptr, kSlips},
        {"unflagged-slips", required_argument, nullptr, kUnflaggedSlips},
        {"multipath", required_argument, nullptr, kMultipath},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    Scenario& s = o->scenario;
    s.station = ecef_from_geodetic({50.0 * kPi / 180.0, 10.0 * kPi / 180.0, 300.0});
    bool week_given = false, tow_given = false;
    optind = 1;
    int c;
    while ((c = getopt_long(argc, argv, "o:2vh", kLong, nullptr)) != -1) {
        double v = 0, t[3];
        const std::string arg = optarg ? optarg : "";
        const auto bad = [&](const char* what) {
            *error = std::string("invalid ") + what + ": " + arg;
            return ParseResult::Error;
        };
        switch (c) {
        case 'o': o->output_path = arg == "-" ? "" : arg; break;
        case kNav: s.nav_path = arg; break;
        case kStation:
            if (!parse_triple(optarg, t)) return bad("--station");
            s.station = {t[0], t[1], t[2]};
            break;
        case kLlh:
            if (!parse_triple(optarg, t) || std::fabs(t[0]) > 90) return bad("--llh");
            s.station = ecef_from_geodetic({t[0] * kPi / 180.0, t[1] * kPi / 180.0, t[2]});
            break;
        case kWeek:
            if (!parse_number(optarg, &v) || v < 0 || v > 65535 || v != std::floor(v)) return bad("--week");
            s.start.week = static_cast<int32_t>(v);
            week_given = true;
            break;
        case kTow:
            if (!parse_number(optarg, &v) || v < 0 || v >= kSecondsPerWeek) return bad("--tow");
            s.start.sow = std::round(v * 100.0) / 100.0;
            tow_given = true;
            break;
        case kDuration:
            if (!parse_number(optarg, &v) || v <= 0 || v > 30 * 86400.0) return bad("--duration");
            s.duration = v;
            break;
        case kRate: {
            if (!parse_number(optarg, &v) || v <= 0 || v > 100) return bad("--rate");
            const double ms = 1000.0 / v;
            const long rounded = std::lround(ms / 10.0) * 10;
            if (rounded == 0 || std::fabs(ms - static_cast<double>(rounded)) > 1e-6 || rounded > 65535)
                return bad("--rate (the interval must be a multiple of 10 ms)");
            s.interval_ms = static_cast<int32_t>(rounded);
            break;
        }
        case kClockBias:
            if (!parse_number(optarg, &v) || v < 0 || v > 99e6 || v != std::floor(v))
                return bad("--clock-bias");
            s.clock_bias_ns = static_cast<uint32_t>(v);
            break;
        case kClockDrift:
            if (!parse_number(optarg, &v) || v < 0 || v > 200000 || v != std::floor(v))
                return bad("--clock-drift");
            s.clock_drift_hz = static_cast<uint32_t>(v);
            break;
        case kNoSteering: s.clock_steering = false; break;
        case kMask:
            if (!parse_number(optarg, &v) || v < -5 || v > 80) return bad("--mask");
            s.elevation_mask_deg = v;
            break;
        case kNoise:
            if (!parse_number(optarg, &v) || v < 0 || v > 100) return bad("--noise");
            s.noise_scale = v;
            break;
        case kNoAtmosphere: s.atmosphere = false; break;
        case kPolarity:
            if (arg != "mixed" && arg != "normal") return bad("--polarity");
            s.mixed_polarity = arg == "mixed";
            break;
        case kSeed:
            if (!parse_number(optarg, &v) || v < 0 || v != std::floor(v)) return bad("--seed");
            s.seed = static_cast<uint64_t>(v);
            break;
        case '2': s.alternate_double_order = true; break;
        case kFaults:
            if (!parse_number(optarg, &v) || v < 1 || v > 1e9 || v != std::floor(v)) return bad("--faults");
            s.fault_every = static_cast<uint32_t>(v);
            break;
        case kHostTraffic: s.host_traffic = true; break;
        case kSubframesFor:
            if (!parse_number(optarg, &v) || v < 0) return bad("--subframes-for");
            s.subframes_for = v;
            break;
        case kGeneration: {
            const std::string name = optarg;
            if (name == "sirf3")
                s.generation = Generation::Sirf3;
            else if (name == "sirf2")
                s.generation = Generation::Sirf2;
            else if (name == "sirf2-no41")
                s.generation = Generation::Sirf2No41;
            else if (name == "sirf5")
                s.generation = Generation::Sirf5;
            else {
                *error = "unknown --generation " + name;
                return ParseResult::Error;
            }
            break;
        }
        case kServePty: o->serve_pty = true; break;
        case kStartBinary:
            if (!parse_number(optarg, &v) || v < 1200 || v > 921600 || v != std::floor(v))
                return bad("--start-binary");
            o->live.starts_in_nmea = false;
            o->live.start_baud = static_cast<uint32_t>(v);
            break;
        case kStartNmea:
            if (!parse_number(optarg, &v) || v < 1200 || v > 921600 || v != std::floor(v))
                return bad("--start-nmea");
            o->live.starts_in_nmea = true;
            o->live.start_baud = static_cast<uint32_t>(v);
            break;
        case kReject:
            if (!parse_number(optarg, &v) || v < 1 || v > 255 || v != std::floor(v)) return bad("--reject");
            o->live.rejected_mid = static_cast<uint32_t>(v);
            break;
        case kSilent: o->live.silent = true; break;
        case kLose:
            if (!parse_number(optarg, &v) || v < 1 || v > 255 || v != std::floor(v)) return bad("--lose");
            o->live.lost_mid = static_cast<uint32_t>(v);
            break;
        case kMeasureOffset:
            if (!parse_number(optarg, &v) || v < 0 || v >= 1) return bad("--measure-offset");
            s.measure_offset = v;
            break;
        case kPowerOn:
            if (!parse_number(optarg, &v) || v < 0) return bad("--power-on");
            s.power_on_seconds = v;
            break;
        case kSlips:
            if (!parse_number(optarg, &v) || v < 0 || v > 3600) return bad("--slips");
            s.flagged_slips_per_hour = v;
            break;
        case kUnflaggedSlips:
            if (!parse_number(optarg, &v) || v < 0 || v > 3600) return bad("--unflagged-slips");
            s.unflagged_slips_per_hour = v;
            break;
        case kMultipath:
            if (!parse_number(optarg, &v) || v < 0 || v > 100) return bad("--multipath");
            s.multipath_m = v;
            break;
        case 'v': o->verbose = true; break;
        case 'h': return ParseResult::Help;
        default: *error = "unknown option"; return ParseResult::Error;
        }
    }
    if (optind < argc) {
        *error = std::string("unexpected argument: ") + argv[optind];
        return ParseResult::Error;
    }
    o->start_given = week_given || tow_given;
    // MID 7 carries the bias as unsigned 32-bit nanoseconds.
    const double final_bias = s.clock_bias_ns + s.clock_drift_hz / kL1Frequency * s.duration * 1e9;
    if (!s.clock_steering && final_bias > 4.0e9) {
        *error =
            "without clock steering the clock bias would pass 4 s; shorten --duration or lower --clock-drift";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

}  // namespace sim
