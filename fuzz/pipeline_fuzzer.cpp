// Feeds arbitrary bytes through the reader and each output kind, in both byte orders,
// and through the rtcm kind of a base station.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "codec/decode.h"
#include "driver/consumers.h"
#include "driver/reader.h"
#include "driver/run_context.h"

namespace {

// The rtcm kind as a base station runs it: every message, with their intervals, moved
// to the whole second, the position from the receiver's fixes.
void base_station(RunContext* context) {
    parse_rtcm_list("1002,1005(1),1008(1),1033(1),1074,1077,1019(2)", &context->setup.rtcm);
    context->setup.rtcm.station_id = 4095;
    context->setup.align = true;
    context->setup.station.has_antenna_delta = true;
    context->setup.station.antenna_delta[0] = 1.5;
}

void run_kind(const uint8_t* data, size_t size, const char* kind, uint32_t decode_options,
              bool as_base = false) {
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
        context->kind = find_output_kind(kind);
        context->setup.decode_options = decode_options;
        context->input_fd = fd;
        context->output = sink;
        if (as_base) base_station(context);
        if (start_consumers(context)) {
            read_packets(context);
            finish_consumers(context);
        }
        release_consumers(context);
        context->input_fd = -1;        // closed below
        run_context_release(context);  // closes the sink
    } else {
        std::fclose(sink);
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* kind : {"dump", "nmea", "rinex", "rinex-nav", "rtcm", "rinex3", "rinex3-nav"})
        for (uint32_t options : {0u, kAlternateDoubleOrder}) run_kind(data, size, kind, options);
    run_kind(data, size, "rtcm", 0, true);
    return 0;
}
