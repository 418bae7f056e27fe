// Feeds arbitrary bytes through the whole program: options, reader, every output kind
// with its settings (support/run_variants.h), in both byte orders, from a file to a
// file. A run that ends in a failure or a usage error is a finding too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.h"
#include "support/run_variants.h"

namespace {

int input_fd = -1;
int output_fd = -1;
std::string input_path;
std::string output_path;

void run_variant(const std::vector<std::string>& variant, bool gsw230) {
    std::vector<std::string> args = {"skytrawl", "-f", input_path, "-F", output_path};
    if (gsw230) args.push_back("-2");
    args.insert(args.end(), variant.begin(), variant.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int status = run_skytrawl(static_cast<int>(args.size()), argv.data());
    if (status != kExitSuccess && status != kExitNothingWritten) {
        std::fprintf(stderr, "skytrawl exited with %d:", status);
        for (const std::string& arg : args) std::fprintf(stderr, " '%s'", arg.c_str());
        std::fprintf(stderr, "\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SKYTRAWL_NOW", "1362492420", 1);  // the RINEX creation date, fixed
    input_fd = memfd_create("skytrawl-fuzz-input", 0);
    output_fd = memfd_create("skytrawl-fuzz-output", 0);
    if (input_fd < 0 || output_fd < 0) std::abort();
    input_path = "/proc/self/fd/" + std::to_string(input_fd);
    output_path = "/proc/self/fd/" + std::to_string(output_fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(input_fd, 0) != 0 || pwrite(input_fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    for (const std::vector<std::string>& variant : kRunVariants)
        for (bool gsw230 : {false, true}) run_variant(variant, gsw230);
    return 0;
}
