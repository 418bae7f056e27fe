// Feeds arbitrary bytes through the reader and each output kind, in both byte orders,
// and through the rtcm kind of a base station.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "driver/output_kinds.h"
#include "driver/reader.h"
#include "driver/run_context.h"

namespace {

// The rtcm kind as a base station runs it: every message, with their intervals, moved
// to the whole second, the position from the receiver's fixes.
void base_station(RunContext* context) {
    parse_rtcm_list("1002,1005(1),1008(1),1033(1),1074,1077,1019(2)", &context->rtcm);
    context->rtcm.station_id = 4095;
    context->align = true;
    context->station.has_antenna_delta = true;
    context->station.antenna_delta[0] = 1.5;
}

void run_kind(const uint8_t* data, size_t size, OutputType type, uint32_t gsw230, bool as_base = false) {
    FILE* sink = std::fopen("/dev/null", "wb");
    if (!sink) return;
    int fd = memfd_create("skytrawl-fuzz", 0);
    if (fd < 0) return;
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);

    RunContext* context = run_context_create();
    if (context) {
        context->output_type = type;
        context->gsw230 = gsw230;
        context->input_fd = fd;
        context->output = sink;
        if (as_base) base_station(context);
        char program[] = "skytrawl";
        char* argv[] = {program, nullptr};
        if (start_output_kind(context, 1, argv)) {
            read_packets(context);
            stop_output_kind(context);
        }
        context->input_fd = -1;        // closed below
        run_context_release(context);  // closes the sink
    } else {
        std::fclose(sink);
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (OutputType type : {OutputType::dump, OutputType::nmea, OutputType::rinex, OutputType::rinex_nav,
                            OutputType::rtcm, OutputType::rinex3, OutputType::rinex3_nav})
        for (uint32_t gsw230 : {0u, 1u}) run_kind(data, size, type, gsw230);
    run_kind(data, size, OutputType::rtcm, 0, true);
    return 0;
}
