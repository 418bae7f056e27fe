// Feeds arbitrary bytes through the whole program: options, reader, every output kind
// with its settings (support/run_variants.h), in both byte orders, from a file to a
// file; and once more from a pipe fed in pieces, whose outputs must equal the file's.
// A run that ends in a failure or a usage error is a finding too, and so is a RINEX file
// the checker of the tests finds fault with, an nmea line that is no sentence or rtcm
// output that is no stream of whole frames. The bytes also go through the scanner of a
// receiver's answers during setup.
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
#include "rtcm/crc24q.h"
#include "setup/receiver_setup.h"
#include "setup/traffic_scan.h"
#include "support/rinex_check.h"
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

// A RINEX file the run wrote must pass the checker of the tests, but for the order of
// the epochs: a damaged log's clock may step back, and its epochs go out as they come.
void check_rinex(const std::string& text, const std::vector<std::string>& variant, const char* which) {
    if (text.empty()) return;
    bool faulty = false;
    for (const std::string& fault : rinex_faults(text)) {
        if (fault.find("does not advance") != std::string::npos ||
            fault.find("is not the epochs' spacing") != std::string::npos)
            continue;
        std::fprintf(stderr, "%s\n", fault.c_str());
        faulty = true;
    }
    if (!faulty) return;
    print_command(which, variant);
    std::abort();
}

// Every line of the nmea kind is a sentence: "$", printable ASCII, "*", its checksum in
// two hexadecimal digits and CR LF; a standard one (not "$P...") at most NMEA 0183's 82
// characters, whatever a damaged record holds (PSRF107 is as long as the ephemeris it
// carries).
void check_nmea(const std::string& text, const std::vector<std::string>& variant) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        start = end == std::string::npos ? text.size() : end + 1;
        const size_t n = line.size();
        bool sound =
            n >= 6 && line[0] == '$' && line[n - 1] == '\n' && line[n - 2] == '\r' && line[n - 5] == '*';
        uint8_t sum = 0;
        for (size_t i = 1; sound && i < n - 5; ++i) {
            sound = line[i] >= 0x20 && line[i] < 0x7F && line[i] != '*' && line[i] != '$';
            sum ^= static_cast<uint8_t>(line[i]);
        }
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", sum);
        const bool proprietary = n > 1 && line[1] == 'P';
        if (sound && line.compare(n - 4, 2, digits) == 0 && (proprietary || n <= 82)) continue;
        std::fprintf(stderr, "not a sentence: %s\n", line.c_str());
        print_command("a faulty NMEA line", variant);
        std::abort();
    }
}

// The rtcm kind's output is whole RTCM 3 frames: 0xD3, six zero bits, the length, a
// payload of a message it sends, its CRC-24Q.
void check_rtcm(const std::string& text, const std::vector<std::string>& variant) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
        const size_t left = text.size() - at;
        const uint8_t* f = bytes + at;
        const uint32_t length = left >= 3 ? (f[1] & 0x03u) << 8 | f[2] : 0;
        bool sound = left >= 6 && f[0] == 0xD3 && (f[1] & 0xFC) == 0 && length >= 2 && length + 6 <= left;
        if (sound) {
            const uint32_t number = static_cast<uint32_t>(f[3]) << 4 | f[4] >> 4;
            const ByteRange range{f, length + 3};
            const uint32_t crc =
                static_cast<uint32_t>(f[length + 3]) << 16 | f[length + 4] << 8 | f[length + 5];
            sound = crc24q(&range, 1) == crc;
            sound = sound && (number == 1002 || number == 1005 || number == 1006 || number == 1008 ||
                              number == 1019 || number == 1033 || number == 1074 || number == 1077);
        }
        if (sound) {
            at += length + 6;
            continue;
        }
        std::fprintf(stderr, "no RTCM frame at byte %zu of %zu\n", at, text.size());
        print_command("a faulty RTCM stream", variant);
        std::abort();
    }
}

// A track kind's output is nothing (no frame) or one whole document: its opening and
// closing, latitudes and longitudes on Earth.
void check_track(const std::string& text, const std::vector<std::string>& variant) {
    if (text.empty()) return;
    const std::string& kind = variant[1];
    const std::string opening = kind == "geojson" ? "{\"type\":\"FeatureCollection\"" : "<?xml";
    const std::string closing = kind == "gpx" ? "</gpx>\n" : kind == "kml" ? "</kml>\n" : "]}\n";
    bool sound = text.compare(0, opening.size(), opening) == 0 && text.size() >= closing.size() &&
                 text.compare(text.size() - closing.size(), closing.size(), closing) == 0;
    for (const char* name : {"lat=\"", "lon=\""}) {
        const double limit = name[1] == 'a' ? 90.0 : 180.0;
        for (size_t at = text.find(name); sound && at != std::string::npos; at = text.find(name, at + 1)) {
            const double value = std::strtod(text.c_str() + at + 5, nullptr);
            sound = value >= -limit && value <= limit;
        }
    }
    if (sound) return;
    std::fprintf(stderr, "not a whole %s document (%zu bytes)\n", kind.c_str(), text.size());
    print_command("a faulty track document", variant);
    std::abort();
}

// The input as a receiver's answers during setup: through the traffic scanner, as the
// setup reads them, every frame it recognises whole.
void scan_as_setup_does(const uint8_t* data, size_t size) {
    static TrafficScanner scanner;
    traffic_scanner_reset(&scanner);
    for (size_t i = 0; i < size; ++i) {
        for (Heard heard = scan_byte(&scanner, data[i]); heard != Heard::Nothing;
             heard = scan_queued(&scanner)) {
            const uint32_t length = static_cast<uint32_t>(scanner.frame[2]) << 8 | scanner.frame[3];
            if (heard == Heard::SirfFrame && scanner.frame_length != length + 8) std::abort();
        }
    }
    const uint8_t* rest = nullptr;
    if (scanner_queued_bytes(&scanner, &rest) > kSetupLeftoverCapacity) std::abort();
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
    scan_as_setup_does(data, size);
    for (const std::vector<std::string>& variant : kRunVariants) {
        run_variant(variant, true, Feed::file);
        const RunResult whole = run_variant(variant, false, Feed::file);
        if (variant[1].rfind("rinex", 0) == 0) check_rinex(whole.output, variant, "a faulty RINEX file");
        check_rinex(whole.nav, variant, "a faulty RINEX navigation file");
        if (variant[1] == "nmea") check_nmea(whole.output, variant);
        if (variant[1] == "rtcm") check_rtcm(whole.output, variant);
        if (variant[1] == "gpx" || variant[1] == "kml" || variant[1] == "geojson")
            check_track(whole.output, variant);
        // The report names its input, so its page from a pipe differs; a page beside the
        // output is not compared.
        if (variant[1] == "report") continue;
        const RunResult piecewise = run_from_pipe(variant, data, size);
        if (piecewise.status != whole.status || piecewise.output != whole.output ||
            piecewise.nav != whole.nav) {
            std::fprintf(stderr, "from a pipe: status %d, %zu bytes; from the file: status %d, %zu bytes\n",
                         piecewise.status, piecewise.output.size(), whole.status, whole.output.size());
            print_command("the output depends on the reads", variant);
            std::abort();
        }
    }
    return 0;
}
