// Feeds arbitrary bytes through the reader and each output kind, in both byte orders.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "driver/output_kinds.h"
#include "driver/reader.h"
#include "driver/run_context.h"

namespace {

void run_kind(const uint8_t* data, size_t size, OutputType type, uint32_t gsw230) {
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
    for (OutputType type :
         {OutputType::dump, OutputType::nmea, OutputType::rinex, OutputType::rinex_nav, OutputType::rtcm})
        for (uint32_t gsw230 : {0u, 1u}) run_kind(data, size, type, gsw230);
    return 0;
}
