#include "driver/output_names.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "codec/decode_packet.h"
#include "codec/records_navigation.h"
#include "codec/status.h"
#include "driver/claimed_names.h"
#include "driver/diagnostics.h"
#include "driver/gzip_output.h"
#include "driver/name_template.h"
#include "driver/run_end.h"
#include "epoch/gps_time.h"
#include "epoch/time_window.h"
#include "epoch/week_resolution.h"
#include "platform/file_access.h"
#include "platform/file_identity.h"
#include "platform/path_names.h"

namespace skytrawl {

namespace {

// The RINEX header's rule for the first epoch: a clock with 3 satellites or more.
constexpr uint8_t kEpochMinimumSatellites = 3;

// The exit statuses of plan_named_outputs.

// Which standard name a file takes, if any.
enum class StandardFile : uint8_t { None, Observations, Navigation };

}  // namespace

struct NamedOutput {
    char* name;     // what is to be completed: a template, or the folder of a standard name (owned)
    char** path;    // the run's slot that holds the output's path: now its part file's
    FILE** stream;  // the output's stream
    StandardFile standard;
    bool named;
};

struct OutputNaming {
    NamedOutput outputs[kMaxConsumers + 1];
    uint32_t count;
    WeekResolution weeks;
    uint32_t epochs;
    int32_t first_week;
    double first_seconds_of_week;
    double first;  // s since the GPS epoch
    double second;
    double piece_start;  // --split: where the piece being named begins, s since the GPS epoch
    // --split: a piece without an epoch is named from where it begins.
    bool piece_begins_known;
    double piece_begins;
    double last;
    bool failed;
};

namespace {

// The first `length` characters of `text`, in memory of their own (nullptr when there is none).
char* copy_of_prefix(const char* text, size_t length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

const char* base_name(const char* path) {
    const char* slash = last_path_separator(path);
    return slash != nullptr ? slash + 1 : path;
}

// The input's base name (%r without --marker) and that without its extension (%i),
// a ".gz" left out first.
void input_names(const RunContext* context, char* base, char* bare, size_t size) {
    std::snprintf(base, size, "%s",
                  context->options.input_path != nullptr ? base_name(context->options.input_path) : "stdin");
    std::snprintf(bare, size, "%s", base);
    size_t length = std::strlen(bare);
    if (length > 3 && std::strcmp(bare + length - 3, ".gz") == 0) bare[length -= 3] = '\0';
    char* dot = std::strrchr(bare, '.');
    if (dot != nullptr && dot != bare) *dot = '\0';
}

// The file's period for the standard names, and the spacing of its epochs.
double epoch_spacing(const RunContext* context, const OutputNaming& n) {
    if (context->options.setup.window.interval > 0.0) return context->options.setup.window.interval;
    return n.epochs >= 2 ? n.second - n.first : 0.0;
}
double file_span(const RunContext* context, const OutputNaming& n) {
    if (context->outputs.split.span > 0.0) return context->outputs.split.span;
    return n.epochs == 0 ? 0.0 : n.last - n.first + epoch_spacing(context, n);
}

// The output's name from the data so far; false when it cannot be made yet (no epoch).
// With `from_piece_start`, a piece without an epoch is named from where it begins.
bool complete_name(const RunContext* context, const NamedOutput& output, char* out, size_t size,
                   bool from_piece_start = false) {
    OutputNaming n = *context->outputs.naming;
    if (from_piece_start && n.epochs == 0 && n.piece_begins_known) {
        constexpr double kSecondsPerWeek = 604800.0;
        n.first_week = static_cast<int32_t>(std::floor(n.piece_begins / kSecondsPerWeek));
        n.first_seconds_of_week = n.piece_begins - n.first_week * kSecondsPerWeek;
        n.first = n.last = n.piece_begins;
        n.epochs = 1;
    }
    char base[PATH_MAX], bare[PATH_MAX];
    input_names(context, base, bare, sizeof base);
    const char* marker = context->options.setup.rinex.marker_name;
    const char* station = marker[0] != '\0' ? marker : base;
    if (output.standard != StandardFile::None) {
        const StandardNameFacts facts{context->options.standard_names == StandardNames::Rinex3,
                                      output.standard == StandardFile::Navigation,
                                      context->options.standard_names_compressed,
                                      output.name,
                                      station,
                                      n.first_week,
                                      n.first_seconds_of_week,
                                      file_span(context, n),
                                      epoch_spacing(context, n)};
        return n.epochs > 0 && standard_file_name(facts, out, size);
    }
    if (n.epochs == 0 && name_has_time_keywords(output.name)) return false;
    const NameFacts facts{n.first_week, n.first_seconds_of_week, station, bare};
    return expand_name(output.name, facts, out, size);
}

// Why `path` may not become the name of `output`: it reaches the input or another of
// the run's outputs. nullptr when it may.
const char* name_clash(const RunContext* context, const NamedOutput& output, const char* path) {
    const FileIdentity file = identify_path(path);
    if (!file.known) return nullptr;
    if (same_file(file, identify_open_file(context->input.fd)))
        return "the output file is the input file; refusing to overwrite it";
    FILE* const streams[] = {context->outputs.main, context->outputs.raw_copy};
    for (FILE* stream : streams) {
        if (stream != nullptr && stream != *output.stream &&
            same_file(file, identify_open_file(stream_descriptor(stream))))
            return "the file is another output of the run; refusing";
    }
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        FILE* stream = context->outputs.consumers[i].output;
        if (stream != nullptr && !context->outputs.consumers[i].counted_only && stream != *output.stream &&
            same_file(file, identify_open_file(stream_descriptor(stream))))
            return "the file is another output of the run; refusing";
    }
    return nullptr;
}

// Gives the output's part file the name made for it.
void take_name(RunContext* context, NamedOutput& output, const char* name) {
    output.named = true;
    if (const char* clash = name_clash(context, output, name)) {
        std::fprintf(stderr, "%s: %s: %s; what was written is in %s\n", kProgramName, name, clash,
                     *output.path);
        context->outputs.naming->failed = true;
        return;
    }
    int32_t other = -1;
    if (!claim_output_name(name, &other)) {
        const bool known = other >= 0 && static_cast<uint32_t>(other) < context->options.operand_count;
        std::fprintf(
            stderr, "%s: %s: the name of an output of %s as well; refusing; what was written is in %s\n",
            kProgramName, name, known ? context->options.operands[other] : "another log", *output.path);
        context->outputs.naming->failed = true;
        return;
    }
    if (!rename_replacing(*output.path, name)) {
        std::fprintf(stderr, "%s: %s: %s; what was written is in %s\n", kProgramName, name,
                     std::strerror(errno), *output.path);
        context->outputs.naming->failed = true;
        return;
    }
    // Messages about the file name it by its name from now on.
    if (char* given = strdup(name)) {
        std::free(*output.path);
        *output.path = given;
    }
}

// Renames the output's part file to its name, once the name can be made.
void give_name(RunContext* context, NamedOutput& output, bool at_end) {
    char name[PATH_MAX];
    if (!complete_name(context, output, name, sizeof name)) {
        if (!at_end) return;
        const bool holds_nothing = (*output.stream == nullptr || std::fflush(*output.stream) == 0) &&
                                   names_file_holding_nothing(*output.path);
        // A piece that holds something and no epoch (navigation after --end) is named from its start.
        if (!holds_nothing && complete_name(context, output, name, sizeof name, true))
            return take_name(context, output, name);
        // Nothing written, nothing to name: the run says why it wrote nothing.
        if (holds_nothing) {
            std::remove(*output.path);
            output.named = true;
            // What the messages about it name now: the name asked for (and the log whose
            // file it would be, which says it when several logs are converted).
            char asked[PATH_MAX];
            const char* log =
                context->options.input_path != nullptr ? context->options.input_path : "standard input";
            if (output.standard != StandardFile::None)
                std::snprintf(asked, sizeof asked, "%s/(the file --name names for %s)", output.name, log);
            else
                std::snprintf(asked, sizeof asked, "%s", output.name);
            if (char* given = strdup(asked)) {
                std::free(*output.path);
                *output.path = given;
            }
            return;
        }
        std::fprintf(stderr, "%s: %s: no epoch in the log to name the file by; what was written is in %s\n",
                     kProgramName, output.name, *output.path);
        context->outputs.naming->failed = true;
        output.named = true;
        return;
    }
    take_name(context, output, name);
}

// Makes an empty part file beside `name` (in the folder `name` itself when
// `is_folder`); its path into `part`. False, said on standard error, when it cannot.
bool make_part_file(const char* name, bool is_folder, bool compressed, char* part, size_t size) {
    const char* slash = is_folder ? name + std::strlen(name) : last_path_separator(name);
    const size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - name) : 0;
    const int length =
        std::snprintf(part, size, "%.*s%sskytrawl-XXXXXX.part%s", static_cast<int>(folder_length), name,
                      slash != nullptr ? "/" : "", compressed ? ".gz" : "");
    if (length <= 0 || static_cast<size_t>(length) >= size) {
        report(name, std::strerror(ENAMETOOLONG));
        return false;
    }
    if (!create_unique_file(part, compressed ? 8 : 5)) {
        report(name, std::strerror(errno));
        return false;
    }
    return true;
}

// Takes `slot`'s name as one to complete from the data: a part file in its folder
// writes it meanwhile.
bool add_named_output(RunContext* context, char** slot, FILE** stream, StandardFile standard) {
    OutputNaming* n = context->outputs.naming;
    const char* name = *slot;
    const char* slash = last_path_separator(name);
    const size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - name) : 0;
    const bool compressed =
        standard != StandardFile::None ? context->options.standard_names_compressed : names_gzip_file(name);
    char part[PATH_MAX];
    if (!make_part_file(name, false, compressed, part, sizeof part)) return false;
    char* part_copy = strdup(part);
    // A standard name keeps its folder only; a template is kept whole.
    char* kept = standard != StandardFile::None ? copy_of_prefix(name, folder_length) : strdup(name);
    if (part_copy == nullptr || kept == nullptr) {
        std::remove(part);
        std::free(part_copy);
        std::free(kept);
        report_system_error(ENOMEM);
        return false;
    }
    std::free(*slot);
    *slot = part_copy;
    n->outputs[n->count++] = NamedOutput{kept, slot, stream, standard, false};
    return true;
}

// Puts -d's folder before a relative name.
bool put_in_folder(const RunContext* context, char** slot) {
    if (context->options.output_folder == nullptr || *slot == nullptr || (*slot)[0] == '/') return true;
    const size_t length = std::strlen(context->options.output_folder) + std::strlen(*slot) + 2;
    char* joined = static_cast<char*>(std::malloc(length));
    if (joined == nullptr) return false;
    std::snprintf(joined, length, "%s/%s", context->options.output_folder, *slot);
    std::free(*slot);
    *slot = joined;
    return true;
}

bool is_observation_kind(const OutputKind* kind) {
    return kind == find_output_kind("rinex") || kind == find_output_kind("rinex3");
}

// A standard name's place: "-d DIR", or the working folder.
bool standard_slot(RunContext* context, char** slot) {
    std::free(*slot);
    *slot = strdup(context->options.output_folder != nullptr ? context->options.output_folder : ".");
    if (*slot == nullptr) return false;
    // The folder alone, to take the part file: "DIR/x" keeps DIR.
    const size_t length = std::strlen(*slot) + 3;
    char* with_file = static_cast<char*>(std::malloc(length));
    if (with_file == nullptr) return false;
    std::snprintf(with_file, length, "%s/x", *slot);
    std::free(*slot);
    *slot = with_file;
    return true;
}

}  // namespace

bool output_name_acceptable(RunContext* context, const char* option, const char* value) {
    if (const char unknown = unknown_keyword(value)) {
        std::fprintf(
            stderr,
            "%s: %s %s: %%%c is no name keyword (%%Y %%y %%m %%d %%n %%h %%M %%H %%W %%D %%r %%i %%%%)\n",
            kProgramName, option, value, unknown);
        return false;
    }
    const char* slash = last_path_separator(value);
    if (slash != nullptr) {
        const size_t folder = static_cast<size_t>(slash - value);
        for (size_t i = 0; i < folder; ++i) {
            if (value[i] == '%') {
                std::fprintf(stderr, "%s: %s %s: keywords name the file, not its folder\n", kProgramName,
                             option, value);
                return false;
            }
        }
    }
    if (std::strstr(value, "%r") != nullptr) { context->options.marker_in_names = true; }
    return true;
}

bool take_standard_names(RunContext* context, const char* value) {
    const struct {
        const char* text;
        StandardNames style;
        bool compressed;
    } styles[] = {{"rinex2", StandardNames::Rinex2, false},
                  {"rinex2.gz", StandardNames::Rinex2, true},
                  {"rinex3", StandardNames::Rinex3, false},
                  {"rinex3.gz", StandardNames::Rinex3, true}};
    for (const auto& style : styles) {
        if (std::strcmp(value, style.text) != 0) continue;
        context->options.standard_names = style.style;
        context->options.standard_names_compressed = style.compressed;
        context->options.marker_in_names = true;
        return true;
    }
    std::fprintf(stderr, "%s: --name %s: the names are rinex2 or rinex3, each also with .gz\n", kProgramName,
                 value);
    return false;
}

bool take_output_folder(RunContext* context, const char* value) {
    if (value[0] == '\0' || !names_folder(value)) {
        std::fprintf(stderr, "%s: -d %s: not a folder\n", kProgramName, value);
        return false;
    }
    std::free(context->options.output_folder);
    context->options.output_folder = strdup(value);
    return context->options.output_folder != nullptr;
}

int plan_named_outputs(RunContext* context) {
    const bool standard = context->options.standard_names != StandardNames::None;
    const bool nav_standard =
        context->options.nav_path != nullptr && std::strcmp(context->options.nav_path, "+") == 0;
    if (standard && context->options.output_path != nullptr) {
        std::fprintf(stderr, "%s: --name names the output; -F %s as well\n", kProgramName,
                     context->options.output_path);
        return kExitUsageError;
    }
    if (nav_standard && !standard) {
        std::fprintf(stderr, "%s: -n +: the navigation file takes the name of --name rinex2 or rinex3\n",
                     kProgramName);
        return kExitUsageError;
    }
    bool any = standard;
    char** slots[] = {&context->options.output_path, &context->options.raw_path};
    for (char** slot : slots) any |= *slot != nullptr && name_has_keywords(*slot);
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        const char* path = context->outputs.consumers[i].path;
        any |= path != nullptr && (name_has_keywords(path) || std::strcmp(path, "+") == 0);
    }
    bool sound = true;
    for (char** slot : slots) sound &= put_in_folder(context, slot);
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        if (std::strcmp(context->outputs.consumers[i].path, "+") != 0)
            sound &= put_in_folder(context, &context->outputs.consumers[i].path);
    }
    if (!sound) {
        report_system_error(ENOMEM);
        return kExitFailure;
    }
    if (!any) return 0;
    context->outputs.naming = new (std::nothrow) OutputNaming{};
    if (context->outputs.naming == nullptr) {
        report_system_error(ENOMEM);
        return kExitFailure;
    }
    context->outputs.naming->weeks = week_resolution_start(
        context->options.setup.date_given ? context->options.setup.recording_day : kNoDay,
        context->options.setup.now);
    if (standard) {
        if (!standard_slot(context, &context->options.output_path)) return kExitFailure;
        const StandardFile file = is_observation_kind(context->options.kind) ? StandardFile::Observations
                                                                             : StandardFile::Navigation;
        if (!add_named_output(context, &context->options.output_path, &context->outputs.main, file))
            return kExitFailure;
    } else if (context->options.output_path != nullptr && name_has_keywords(context->options.output_path)) {
        if (!add_named_output(context, &context->options.output_path, &context->outputs.main,
                              StandardFile::None))
            return kExitFailure;
    }
    if (context->options.raw_path != nullptr && name_has_keywords(context->options.raw_path) &&
        !add_named_output(context, &context->options.raw_path, &context->outputs.raw_copy,
                          StandardFile::None))
        return kExitFailure;
    for (uint32_t i = 1; i < context->outputs.consumer_count; ++i) {
        Consumer& side = context->outputs.consumers[i];
        if (std::strcmp(side.path, "+") == 0) {
            if (!standard_slot(context, &side.path) ||
                !add_named_output(context, &side.path, &side.output, StandardFile::Navigation))
                return kExitFailure;
        } else if (name_has_keywords(side.path) &&
                   !add_named_output(context, &side.path, &side.output, StandardFile::None)) {
            return kExitFailure;
        }
    }
    return 0;
}

void note_epoch_for_names(RunContext* context, const DecodedMessage& message) {
    OutputNaming& n = *context->outputs.naming;
    // A piece's names need its first two epochs (the name, the spacing); its span is --split's.
    if (n.epochs >= 2 && context->outputs.split.span > 0.0) return;
    const ClockStatusRecord clock = record_as<ClockStatusRecord>(message.record);
    if (clock.sv_count < kEpochMinimumSatellites) return;
    int32_t week = clock.gps_week;
    if (clock.gps_week >= 1024) {
        take_full_week(&n.weeks, clock.gps_week);
    } else {
        week = resolve_week(&n.weeks, clock.gps_week);
    }
    double seconds_of_week = clock.gps_tow / 100.0;
    if (!window_keeps(context->options.setup.window, week, seconds_of_week)) return;
    double seconds = gps_seconds(week, seconds_of_week);
    // A piece's first clock may stand a moment before the boundary that began the piece
    // (its measurements after it): the piece is named from where it begins.
    if (n.epochs == 0 && seconds < n.piece_start) {
        seconds = n.piece_start;
        constexpr double kSecondsPerWeek = 604800.0;
        week = static_cast<int32_t>(std::floor(seconds / kSecondsPerWeek));
        seconds_of_week = seconds - week * kSecondsPerWeek;
    }
    if (n.epochs == 0) {
        n.first_week = week;
        n.first_seconds_of_week = seconds_of_week;
        n.first = seconds;
    } else if (n.epochs == 1) {
        n.second = seconds;
    }
    if (n.epochs == 0 || seconds > n.last) n.last = seconds;
    ++n.epochs;
    if (n.epochs != 1) return;
    for (uint32_t i = 0; i < n.count; ++i) {
        if (n.outputs[i].standard == StandardFile::None) give_name(context, n.outputs[i], false);
    }
}

namespace {

NamedOutput* output_on(RunContext* context, FILE** stream) {
    OutputNaming* n = context->outputs.naming;
    for (uint32_t i = 0; n != nullptr && i < n->count; ++i) {
        if (n->outputs[i].stream == stream) return &n->outputs[i];
    }
    return nullptr;
}

}  // namespace

void name_piece(RunContext* context, FILE** stream) {
    NamedOutput* output = output_on(context, stream);
    if (output != nullptr && !output->named) give_name(context, *output, true);
}

void fail_naming(RunContext* context) {
    if (context->outputs.naming != nullptr) context->outputs.naming->failed = true;
}

bool names_wait_for_data(RunContext* context, FILE** stream) {
    return output_on(context, stream) != nullptr;
}

const char* raw_copy_name(RunContext* context) {
    const NamedOutput* output = output_on(context, &context->outputs.raw_copy);
    return output != nullptr ? output->name : context->options.raw_path;
}

void start_piece_names(RunContext* context, double piece_start) {
    if (context->outputs.naming == nullptr) return;
    context->outputs.naming->epochs = 0;
    context->outputs.naming->piece_start = piece_start;
    note_piece_start(context, piece_start);
}

void note_piece_start(RunContext* context, double piece_start) {
    if (context->outputs.naming == nullptr) return;
    context->outputs.naming->piece_begins_known = true;
    context->outputs.naming->piece_begins = piece_start;
}

const char* next_piece_part(RunContext* context, FILE** stream) {
    NamedOutput* output = output_on(context, stream);
    if (output == nullptr) return nullptr;
    const bool compressed = output->standard != StandardFile::None
                                ? context->options.standard_names_compressed
                                : names_gzip_file(output->name);
    char part[PATH_MAX];
    if (!make_part_file(output->name, output->standard != StandardFile::None, compressed, part, sizeof part))
        return nullptr;
    char* copy = strdup(part);
    if (copy == nullptr) {
        std::remove(part);
        report_system_error(ENOMEM);
        return nullptr;
    }
    std::free(*output->path);
    *output->path = copy;
    output->named = false;
    return copy;
}

int32_t name_outputs_at_end(RunContext* context) {
    OutputNaming* n = context->outputs.naming;
    if (n == nullptr) return 0;
    for (uint32_t i = 0; i < n->count; ++i) {
        if (!n->outputs[i].named) give_name(context, n->outputs[i], true);
    }
    return n->failed ? EEXIST : 0;
}

void release_output_names(RunContext* context) {
    OutputNaming* n = context->outputs.naming;
    context->outputs.naming = nullptr;
    std::free(context->options.output_folder);
    context->options.output_folder = nullptr;
    if (n == nullptr) return;
    for (uint32_t i = 0; i < n->count; ++i) {
        // A part file that never got its name and holds nothing (a run refused or
        // stopped before it wrote) goes again.
        const NamedOutput& output = n->outputs[i];
        if (!output.named && *output.path != nullptr &&
            (*output.stream != nullptr || names_file_holding_nothing(*output.path)))
            std::remove(*output.path);
        std::free(output.name);
    }
    delete n;
}

}  // namespace skytrawl
