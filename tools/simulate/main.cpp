// simulate: writes the SiRF binary log of a simulated receiver (see --help).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulate/constellation.h"
#include "simulate/live_receiver.h"
#include "simulate/log_writer.h"
#include "simulate/options.h"
#include "simulate/receiver.h"

namespace {

// Volatile because a signal handler changes it outside the normal flow of control; serve_pty
// passes its address to the live receiver.
volatile int stop_flag = 0;

// Only sets the flag, since few library calls are allowed inside a signal handler. Closing the
// record and printing the summary wait until serve_live_receiver returns.
void request_stop(int) {
    stop_flag = 1;
}

// The log a live receiver replays, made in memory.
bool make_log(const sim::Scenario& scenario, const sim::Constellation& constellation, std::string* log) {
    char* data = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (memory == nullptr) return false;
    // fault_every keeps its default of 0 here, the writer's setting for a clean log; main copies
    // the scenario's value only into the writer of a file log.
    sim::LogWriter writer;
    writer.out = memory;
    sim::ReceiverStats stats;
    const bool ok = sim::simulate_receiver(scenario, constellation, &writer, &stats);
    // open_memstream guarantees data and size only after a flush or close, so the close must come
    // before the copy. The buffer then belongs to this function and is freed on failure too.
    std::fclose(memory);
    if (ok) log->assign(data, size);
    std::free(data);
    return ok;
}

// Opens a pseudo-terminal pair in raw mode, prints the path of its terminal side and
// serves a live receiver through it until SIGTERM or SIGINT.
int serve_pty(const sim::Options& options, const sim::Constellation& constellation) {
    std::string log;
    if (!make_log(options.scenario, constellation, &log)) {
        std::fprintf(stderr, "simulate: making the receiver's log failed\n");
        return 1;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
        std::perror("simulate: pseudo-terminal");
        return 1;
    }
    // Raw, as a serial line carries bytes; the speed stays the pair's own (38400).
    termios t{};
    tcgetattr(master, &t);
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    // Adds O_NONBLOCK to the flags already set, so that a read with nothing waiting returns at
    // once instead of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    FILE* record = nullptr;
    if (!options.output_path.empty() &&
        (record = std::fopen(options.output_path.c_str(), "w+b")) == nullptr) {
        std::perror(options.output_path.c_str());
        return 1;
    }
    // The empty braces leave sa_flags at 0, without SA_RESTART, so a signal can interrupt a
    // blocked system call.
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Printed only after the handlers are installed, so a parent that has read the path can
    // already send SIGTERM. The flush matters because stdout is fully buffered when it is a pipe.
    std::printf("%s\n", ptsname(master));
    std::fflush(stdout);
    sim::LiveReceiverReport report;
    sim::serve_live_receiver(master, log, options.live, record, &stop_flag, &report);
    if (record != nullptr) std::fclose(record);
    if (options.verbose)
        std::fprintf(stderr,
                     "simulate: %u commands acknowledged, %u ignored, %llu bytes after the last restart\n",
                     report.commands_acknowledged, report.commands_ignored,
                     static_cast<unsigned long long>(report.bytes_after_restart));
    return 0;
}

// The truth a quality check is measured against.
void print_injected(const sim::Scenario& scenario, const sim::ReceiverStats& stats) {
    std::fprintf(stderr, "simulate: %" PRIu64 " satellite-epochs at or above the %g degree mask\n",
                 stats.visible, scenario.elevation_mask_deg);
    const sim::InjectedImpairments& in = stats.injected;
    std::fprintf(stderr,
                 "simulate: %" PRIu64 " cycle slips injected, %" PRIu64
                 " with the loss-of-lock flag, %" PRIu64 " without\n",
                 in.flagged_slips + in.unflagged_slips, in.flagged_slips, in.unflagged_slips);
    if (scenario.multipath_m <= 0.0) return;
    std::fprintf(stderr, "simulate: code multipath RMS by elevation (m):");
    for (int bin = 0; bin < sim::kElevationBins; ++bin) {
        if (in.multipath_count[bin] == 0) continue;
        std::fprintf(stderr, " %d-%d %.3f", bin * 10, bin * 10 + 10,
                     std::sqrt(in.multipath_squares[bin] / static_cast<double>(in.multipath_count[bin])));
    }
    std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    switch (sim::parse_options(argc, argv, &options, &error)) {
    case sim::ParseResult::Help: sim::print_usage(argv[0]); return 0;
    case sim::ParseResult::Error:
        std::fprintf(stderr, "simulate: %s (try --help)\n", error.c_str());
        return 2;
    case sim::ParseResult::Run: break;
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

    if (options.serve_pty) return serve_pty(options, constellation);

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
        print_injected(scenario, stats);
    }
    return 0;
}
