// Feeds arbitrary bytes through the whole program: options, reader, every output kind
// with its settings (support/run_variants.h), in both byte orders, from a file to a
// file; and once more from a pipe fed in pieces, whose outputs must equal the file's.
// A run that ends in a failure or a usage error is a finding too, and so is output that
// fails its kind's checks (output_checks.h). The rooms' own fuzzers (fuzz/run) explore
// faster; this one holds the whole program to its end-to-end checks.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "driver/run.h"
#include "driver/run_end.h"
#include "output_checks.h"
#include "support/run_variants.h"

using namespace skytrawl;

namespace {

// The files of a run: memory files reached by their /proc/self/fd names.
struct RunFile {
    int fd = -1;
    std::string path;
};
RunFile input_file, output_file, nav_file, page_file;

RunFile memory_file(const char* name) {
    RunFile file;
    file.fd = memfd_create(name, 0);
    if (file.fd < 0) std::abort();
    file.path = "/proc/self/fd/" + std::to_string(file.fd);
    return file;
}

enum class Feed { file, pipe };

// How a run ended and what it wrote (the output and the navigation file beside it).
struct RunResult {
    int status;
    std::string output;
    std::string nav;
};

std::string written(const RunFile& file) {
    struct stat file_stat;
    if (fstat(file.fd, &file_stat) != 0) std::abort();
    std::string text(static_cast<size_t>(file_stat.st_size), '\0');
    if (pread(file.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) std::abort();
    return text;
}

void print_command(const char* what, const std::vector<std::string>& args) {
    std::fprintf(stderr, "%s:", what);
    for (const std::string& arg : args) std::fprintf(stderr, " '%s'", arg.c_str());
    std::fprintf(stderr, "\n");
}

RunResult run_variant(const std::vector<std::string>& variant, bool gsw230, Feed feed) {
    if (ftruncate(nav_file.fd, 0) != 0) std::abort();  // a run without -n leaves it so
    std::vector<std::string> args = {"skytrawl", "-F", output_file.path};
    if (feed == Feed::file) args.insert(args.end(), {"-f", input_file.path});
    if (gsw230) args.push_back("-2");
    for (const std::string& arg : with_side_files(variant, nav_file.path, page_file.path))
        args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int status = run_skytrawl(static_cast<int>(args.size()), argv.data());
    if (status != kExitSuccess && status != kExitNothingWritten) {
        print_command(("skytrawl exited with " + std::to_string(status)).c_str(), args);
        std::abort();
    }
    return {status, written(output_file), written(nav_file)};
}

// Writes the input into the pipe in pieces of varied sizes, so that the program's reads
// end in many places of the frames.
void write_in_pieces(int fd, const uint8_t* data, size_t size) {
    constexpr size_t kPieces[] = {1, 2, 7, 1, 64, 3, 255, 1, 13, 700, 5, 1, 1023, 2};
    for (size_t done = 0, i = 0; done < size; ++i) {
        const size_t piece = std::min(kPieces[i % std::size(kPieces)], size - done);
        const ssize_t n = write(fd, data + done, piece);
        if (n <= 0) break;  // the program stopped reading
        done += static_cast<size_t>(n);
    }
    close(fd);
}

// The run again with the input on a pipe as the standard input.
RunResult run_from_pipe(const std::vector<std::string>& variant, const uint8_t* data, size_t size) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0 || dup2(ends[0], 0) != 0) std::abort();
    close(ends[0]);
    std::thread writer(write_in_pieces, ends[1], data, size);
    RunResult result = run_variant(variant, false, Feed::pipe);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || dup2(nothing, 0) != 0) std::abort();  // closes the reading end
    close(nothing);
    writer.join();
    return result;
}

// The command line in words, for a finding's message.
std::string described(const std::vector<std::string>& variant) {
    std::string text = "skytrawl";
    for (const std::string& arg : variant) text += " '" + arg + "'";
    return text;
}

// The qc summary names its input (the file, or the standard input from a pipe); the rest
// of it must not depend on the reads.
std::string without_input_name(const std::string& output) {
    const size_t line = output.find("\ninput ");
    if (line == std::string::npos) return output;
    return output.substr(0, line) + output.substr(output.find('\n', line + 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SKYTRAWL_NOW", "1362492420", 1);  // the RINEX creation date, fixed
    std::signal(SIGPIPE, SIG_IGN);            // the writer of a pipe the program left
    input_file = memory_file("skytrawl-fuzz-input");
    output_file = memory_file("skytrawl-fuzz-output");
    nav_file = memory_file("skytrawl-fuzz-nav");
    page_file = memory_file("skytrawl-fuzz-page");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(input_file.fd, 0) != 0 ||
        pwrite(input_file.fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    for (const std::vector<std::string>& variant : kRunVariants) {
        run_variant(variant, true, Feed::file);
        const RunResult whole = run_variant(variant, false, Feed::file);
        check_kind_output(variant[1], whole.output, described(variant));
        check_rinex(whole.nav, described(variant) + " (its navigation file)");
        // The report and qc name their input, so theirs from a pipe differ; a page beside
        // the output is not compared.
        if (variant[1] == "report" || variant[1] == "qc") continue;
        const RunResult piecewise = run_from_pipe(variant, data, size);
        if (piecewise.status != whole.status ||
            without_input_name(piecewise.output) != without_input_name(whole.output) ||
            piecewise.nav != whole.nav) {
            std::fprintf(stderr, "from a pipe: status %d, %zu bytes; from the file: status %d, %zu bytes\n",
                         piecewise.status, piecewise.output.size(), whole.status, whole.output.size());
            print_command("the output depends on the reads", variant);
            std::abort();
        }
    }
    return 0;
}
