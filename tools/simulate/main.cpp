// simulate: writes the SiRF binary log of a simulated receiver (see --help).
#include <cinttypes>
#include <cstdio>
#include <string>

#include "simulate/constellation.h"
#include "simulate/log_writer.h"
#include "simulate/options.h"
#include "simulate/receiver.h"

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    switch (sim::parse_options(argc, argv, &options, &error)) {
    case sim::ParseResult::help: sim::print_usage(argv[0]); return 0;
    case sim::ParseResult::error:
        std::fprintf(stderr, "simulate: %s (try --help)\n", error.c_str());
        return 2;
    case sim::ParseResult::run: break;
    }
    sim::Scenario& scenario = options.scenario;
    sim::Constellation constellation;
    if (!scenario.nav_path.empty()) {
        if (!sim::read_rinex_nav(scenario.nav_path, &constellation, &error)) {
            std::fprintf(stderr, "simulate: %s\n", error.c_str());
            return 1;
        }
        if (!options.start_given) scenario.start = sim::earliest_broadcast(constellation);
    } else {
        constellation =
            sim::builtin_constellation(scenario.start, sim::add_seconds(scenario.start, scenario.duration));
    }

    FILE* out = stdout;
    if (!options.output_path.empty()) {
        out = std::fopen(options.output_path.c_str(), "wb");
        if (out == nullptr) {
            std::perror(options.output_path.c_str());
            return 1;
        }
    }
    static char buffer[1 << 16];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    sim::LogWriter log;
    log.out = out;
    log.fault_every = scenario.fault_every;
    log.random = sim::Random{scenario.seed + 99};
    sim::ReceiverStats stats;
    const bool ok = sim::simulate_receiver(scenario, constellation, &log, &stats);
    if (out != stdout && std::fclose(out) != 0) {
        std::perror(options.output_path.c_str());
        return 1;
    }
    if (!ok) {
        std::fprintf(stderr, "simulate: writing the log failed\n");
        return 1;
    }
    if (options.verbose) {
        std::fprintf(stderr,
                     "simulate: %" PRIu64 " epochs, %" PRIu64 " measurements, %" PRIu64 " subframes, %" PRIu64
                     " acquisitions, %" PRIu64 " frames, %" PRIu64 " faults, %" PRIu64 " bytes\n",
                     stats.epochs, stats.measurements, stats.subframes, stats.acquisitions, log.frames,
                     log.faults, log.bytes);
    }
    return 0;
}
