/*
 * Turns the command line into settings in the run context. parse_options clears what getopt
 * remembers, then takes one option at a time: the basic ones in its switch, the others through the
 * take function of their row in kSettingOptions. settings_agree judges the whole only when no
 * option is left. The scan works through the library's globals (optind, opterr, optopt, optarg),
 * so two scans must not run at once.
 */
#include "driver/options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

#include "codec/decode.h"
#include "driver/diagnostics.h"
#include "driver/output_kinds.h"
#include "driver/setting_options.h"
#include "driver/terminal_device.h"

namespace skytrawl {

namespace {

constexpr const char* kRevision = "$Revision: 0.4 $";

// Each long name carries the letter of its short option as its code, so both spellings reach the
// same case in parse_options.
const option kBasicOptions[] = {
    {"version", no_argument, nullptr, 'v'},       {"help", no_argument, nullptr, 'h'},
    {"infile", required_argument, nullptr, 'f'},  {"outfile", required_argument, nullptr, 'F'},
    {"outtype", required_argument, nullptr, 'o'}, {"gsw230", no_argument, nullptr, '2'},
    {"baud", required_argument, nullptr, 'b'},    {"raw", required_argument, nullptr, 'r'},
    {"nav", required_argument, nullptr, 'n'},
};
constexpr int kBasicOptionCount = sizeof kBasicOptions / sizeof kBasicOptions[0];

// The rows getopt_long reads: the basic options, the settings and the closing row.
struct LongOptions {
    // The 64 extra places hold the settings and the closing row, so at most 63 settings fit; raise
    // the number before adding more.
    static constexpr int kRowCapacity = kBasicOptionCount + 64;
    option rows[kRowCapacity];
    LongOptions() : rows() {
        int n = 0;
        for (const option& row : kBasicOptions) rows[n++] = row;
        // The bound keeps one place free for the closing row: with 9 basic options and 73 places,
        // copying stops at n = 72, the last index.
        for (int i = 0; i < kSettingOptionCount && n + 1 < kRowCapacity; ++i)
            rows[n++] = kSettingOptions[i].row;
        // getopt_long finds the end of the table by this all-zero row and would read past the
        // array without it.
        rows[n] = option{nullptr, 0, nullptr, 0};
    }
};
const LongOptions kLongOptionTable;
const option* const kLongOptions = kLongOptionTable.rows;

// The setting whose row answers `code`, or nullptr.
const SettingOption* find_setting(int code) {
    for (int i = 0; i < kSettingOptionCount; ++i) {
        if (kSettingOptions[i].row.val == code) return &kSettingOptions[i];
    }
    return nullptr;
}

// Replaces the path held in `slot` with a copy of `value`, or with none for "-".
bool replace_path(char*& slot, const char* value) {
    // The slot must hold null or memory from malloc, as its old path is freed here; this is what
    // makes the last of repeated options win without a leak. `value` must not point into that old
    // path.
    std::free(slot);
    slot = nullptr;
    // A null path is how open_input and open_output recognise the standard streams, so "-" also
    // undoes an earlier file name.
    if (std::strcmp(value, "-") == 0) return true;
    slot = strdup(value);
    return slot != nullptr;
}

// getopt_long answers '?' both for an explicit -? and for its own errors. An error
// on a short option leaves the option letter in optopt; an error on a long option
// consumes that "--" element. A plain -? does neither, but leaves optopt as the last
// error set it (see forget_earlier_errors).
bool is_explicit_question_mark(char** argv, int optind_before) {
    // A missing argument, as in a final -f, leaves its option's code in optopt and is settled
    // here.
    if (optopt != 0) return false;
    // An unknown long option leaves optopt at 0 but moves optind past itself, so the element
    // before optind starts with "--". A lone -? moves optind too, yet that element is "-?"; in
    // -2?h the h is still unread, so optind has not moved.
    return optind == optind_before || std::strncmp(argv[optind - 1], "--", 2) != 0;
}

// The library keeps the option letter of its last error in its own state and shows
// it in optopt after every later call; assigning optopt does not reach that state.
// An unknown long option, read without a diagnostic, sets it back to 0, so that a -?
// of this scan is not taken for the error of an earlier one.
void forget_earlier_errors() {
    static char program[] = "skytrawl";
    static char unknown[] = "--\x7f";
    char* argv[] = {program, unknown, nullptr};
    const int saved_opterr = opterr;
    opterr = 0;
    // For the GNU library 0, unlike 1, also resets its internal scanning state.
    optind = 0;
    // The answer is dropped; the call is made for the state it leaves behind.
    getopt_long(2, argv, "", kLongOptions, nullptr);
    opterr = saved_opterr;
}

// -b: a standard line speed in decimal digits alone.
bool read_line_speed(const char* text, uint32_t* baud) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // The limit is tested before the multiplication: the largest value let through, 10000000,
        // grows to at most 100000009, which still fits 32 bits.
        if (*c < '0' || *c > '9' || value > 10000000) return false;
        value = value * 10 + static_cast<uint32_t>(*c - '0');
    }
    // Empty text arrives here as 0. The caller's baud is written only after this test, so a
    // refused value leaves the earlier speed in place.
    if (!is_standard_line_speed(value)) return false;
    *baud = value;
    return true;
}

}  // namespace

OptionsOutcome parse_options(RunContext* context, int argc, char** argv) {
    forget_earlier_errors();
    optind = 0;  // full rescan, also when called more than once in a process
    // The library prints its own message for a bad option, which is why UsageError is returned
    // without one.
    opterr = 1;
    for (;;) {
        // Must be taken before the call, since is_explicit_question_mark compares it with where
        // the call left optind.
        const int optind_before = optind;
        const int option = getopt_long(argc, argv, "vh?f:F:o:2b:r:n:", kLongOptions, nullptr);
        switch (option) {
        // Options may come in any order, so checks between them wait until all are read. Outcomes
        // returned earlier, such as ShowVersion, skip these checks.
        case -1: return settings_agree(context) ? OptionsOutcome::Run : OptionsOutcome::BadValue;
        case 'v': return OptionsOutcome::ShowVersion;
        case 'h': return OptionsOutcome::ShowUsage;
        case 'f':
            if (!replace_path(context->input_path, optarg)) return OptionsOutcome::OutOfMemory;
            break;
        case 'F':
            if (!replace_path(context->output_path, optarg)) return OptionsOutcome::OutOfMemory;
            break;
        case 'o': {
            const OutputKind* kind = find_output_kind(optarg);
            if (kind == nullptr) return OptionsOutcome::WrongOutputType;
            // The kind is stored only once found; the row lives in a static table, so there is
            // nothing to free.
            context->kind = kind;
            break;
        }
        case '2': context->setup.decode_options = kAlternateDoubleOrder; break;
        case 'b':
            if (!read_line_speed(optarg, &context->line_speed)) {
                std::fprintf(stderr,
                             "%s: -b %s: not a standard line speed (4800, 9600, 19200, 38400, 57600, "
                             "115200, 230400, 460800 or 921600)\n",
                             kProgramName, optarg);
                return OptionsOutcome::BadLineSpeed;
            }
            break;
        case 'r':
            // `-r -` stores a null path, which takes back an earlier -r.
            if (!replace_path(context->raw_path, optarg)) return OptionsOutcome::OutOfMemory;
            break;
        case 'n':
            // replace_path would turn "-" into a null path, and the request for a navigation file
            // would vanish without a word.
            if (std::strcmp(optarg, "-") == 0) {
                std::fprintf(stderr, "%s: -n -: the navigation file needs a name of its own\n", kProgramName);
                return OptionsOutcome::BadValue;
            }
            if (!replace_path(context->nav_path, optarg)) return OptionsOutcome::OutOfMemory;
            break;
        case '?':
            if (is_explicit_question_mark(argv, optind_before)) return OptionsOutcome::ShowUsage;
            return OptionsOutcome::UsageError;
        default: {
            // Only codes that no case above handles get here, so a setting's code must differ from
            // the basic letters.
            const SettingOption* setting = find_setting(option);
            if (setting == nullptr) return OptionsOutcome::UsageError;
            // optarg is null for a setting whose row takes no argument.
            if (!setting->take(context, optarg)) return OptionsOutcome::BadValue;
            break;
        }
        }
    }
}

void print_usage(FILE* stream) {
    std::fprintf(stream, "%s - Sirf binary logger\t\t%s\n", kProgramName, kRevision);
    std::fprintf(stream, "\nUsage:\n    %s [-h] [options]\n", kProgramName);
    // The fixed text goes through fputs, so a percent sign in it would print as it stands and not
    // start a conversion.
    std::fputs(
        "\nOptions:\n"
        "    -f, --infile                Input file, default: - (stdin)\n"
        "    -F, --outfile               Output file, default: - (stdout)\n"
        "    -o, --outtype               Output type: dump / nmea / rinex / rinex-nav / rtcm / report / "
        "rinex3 / rinex3-nav. "
        "default: nmea\n"
        "    -2, --gsw230                Use alternate byte order that is used on GSW 2.3.0 - 2.9.9 "
        "firmwares\n"
        "    -n, --nav FILE              with -o rinex or rinex3: also the navigation file, same pass\n"
        "        --marker NAME           RINEX MARKER NAME (60 characters)\n"
        "        --marker-number NUMBER  RINEX MARKER NUMBER (20)\n"
        "        --marker-type TYPE      RINEX 3 MARKER TYPE (20), default: NON_GEODETIC\n"
        "        --observer NAME         RINEX OBSERVER (20)\n"
        "        --agency NAME           RINEX AGENCY (40)\n"
        "        --receiver N,TYPE,VERS  receiver number, type and version (20 each)\n"
        "        --antenna N,TYPE[,RADOME]  antenna number (20), IGS type (16) and radome (4),\n"
        "                                default radome: NONE\n"
        "        --antenna-delta H,E,N   antenna height, east and north of the marker, m\n"
        "        --position X,Y,Z        marker position, ECEF m (APPROX POSITION XYZ)\n"
        "        --comment TEXT          a RINEX COMMENT line (60), repeatable\n"
        "        --rtcm LIST             RTCM messages and intervals, e.g. '1074,1005(10),1019(60)'\n"
        "                                (1002 1005 1006 1008 1019 1033 1074 1077), default: 1002,1019\n"
        "        --station-id N          RTCM reference station ID, 0 - 4095, default: 0\n"
        "        --align                 rinex and rtcm epochs moved to the nearest whole second\n"
        "        --start TIME            first epoch kept, GPS time \"YYYY-MM-DD HH:MM:SS\"\n"
        "        --end TIME              epochs kept before this GPS time\n"
        "        --interval SECONDS      keep epochs on multiples of SECONDS (RINEX INTERVAL)\n"
        "        --tolerance SECONDS     off a multiple by at most this much, default: 0.005\n"
        "        --date YYYY-MM-DD       day of the recording, for logs with only 10-bit GPS weeks\n"
        "        --report FILE           also write the report page (as -o report) to FILE\n"
        "    -b, --baud                  Line speed of the device named by -f: 4800 ... 921600. default: as "
        "set\n"
        "    -r, --raw                   Raw copy of every byte read, default: none\n"
        "        --setup                 first set the receiver on -f to SiRF binary at -b (57600)\n"
        "                                with its raw measurements on\n"
        "        --setup-only            only that, then exit\n"
        "    -h, --help                  Help\n"
        "    -v, --version               Show version\n"
        "\n",
        stream);
}

void print_version() {
    std::printf("%s %s\n", kProgramName, kRevision);
}

}  // namespace skytrawl
