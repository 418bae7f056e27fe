// One output kind's handler fed decoded records in the fuzzer's own process, with every
// setting of the fuzzer's command lines for that kind (support/run_variants.h), in both
// byte orders. The input is read as SiRF frames whose checksum is not looked at, so that
// a mutated payload still reaches the kind. Its output must pass the kind's checks
// (output_checks.h).
//
// The kind is the one SKYTRAWL_FUZZ_KIND names (fuzz/run runs one fuzzer per kind, each
// with its own corpus); without it every kind of the command lines. `kind_fuzzer -kinds`
// lists them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/decode.h"
#include "codec/decode_packet.h"
#include "codec/status.h"
#include "driver/context_lifetime.h"
#include "driver/options.h"
#include "driver/output_kinds.h"
#include "driver/reader.h"
#include "driver/run_context.h"
#include "memory_file.h"
#include "output_checks.h"
#include "support/run_variants.h"

using namespace skytrawl;

namespace {

// A command line of the kind, read once by the program's own option reader.
struct Setting {
    std::string what;  // the command line, for a finding's message
    const OutputKind* kind;
    KindSetup setup;
};
std::vector<Setting> settings;

MemoryFile output;  // the output given with -F

bool uses_side_file(const std::vector<std::string>& variant) {
    for (const std::string& arg : variant)
        if (arg == kNavFile || arg == kPageFile) return true;
    return false;
}

void add_setting(const std::vector<std::string>& variant, bool gsw230) {
    std::vector<std::string> args{"skytrawl"};
    args.insert(args.end(), variant.begin(), variant.end());
    if (gsw230) args.push_back("-2");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    RunContext* context = run_context_create();
    if (context == nullptr ||
        parse_options(context, static_cast<int>(args.size()), argv.data()) != OptionsOutcome::Run)
        std::abort();
    Setting setting{"", context->options.kind, context->options.setup};
    run_context_release(context);
    setting.setup.input_path = nullptr;  // the one pointer into the context
    for (size_t i = 1; i < args.size(); ++i) setting.what += (i > 1 ? " " : "") + args[i];
    setting.setup.now = 1362492420;  // the RINEX creation date, fixed
    settings.push_back(setting);
}

// The payloads of the frames in `data`: 0xA0 0xA2, a length the reader takes, the
// payload, two checksum bytes whatever they hold, 0xB0 0xB3.
template <class Visit>
void each_payload(const uint8_t* data, size_t size, Visit visit) {
    for (size_t at = 0; at + 8 <= size;) {
        const uint32_t length = static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
        const size_t end = at + 4 + length + 2;
        if (data[at] == 0xA0 && data[at + 1] == 0xA2 && length <= kMaxPayloadLength && end + 2 <= size &&
            data[end] == 0xB0 && data[end + 1] == 0xB3) {
            visit(data + at + 4, length);
            at = end + 2;
        } else {
            ++at;
        }
    }
}

void run_setting(const Setting& setting, const uint8_t* data, size_t size) {
    empty_memory_file(output);
    const OutputKind& kind = *setting.kind;
    void* state = kind.create ? kind.create(setting.setup) : nullptr;
    if (kind.create && state == nullptr) std::abort();
    static DecodedMessage message;
    each_payload(data, size, [&](const uint8_t* payload, uint32_t length) {
        MessageKey key;
        const bool keyed = payload_key(payload, length, &key);
        if (!kind.count_frame && !(keyed && key_set_has(kind.keys, key))) return;
        const uint32_t status =
            decode_packet(payload, length, setting.setup.decode_options, kind.whole_record, &message);
        const Packet packet{payload, length, 0, 0};
        if (kind.count_frame) kind.count_frame(state, packet, status);
        if (status == kStatusOk && key_set_has(kind.keys, message.key))
            kind.handle(state, message, output.stream);
    });
    if (kind.finish) kind.finish(state, output.stream);
    if (kind.outcome) kind.outcome(state);
    if (kind.release) kind.release(state);
    check_kind_output(kind.name, memory_file_text(output), setting.what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp((*argv)[i], "-kinds") != 0) continue;
        std::string listed;
        for (const std::vector<std::string>& variant : kRunVariants) {
            if (listed.find(" " + variant[1] + " ") != std::string::npos) continue;
            std::printf("%s\n", variant[1].c_str());
            listed += " " + variant[1] + " ";
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    const char* only = std::getenv("SKYTRAWL_FUZZ_KIND");
    if (only != nullptr && *only == '\0') only = nullptr;
    for (const std::vector<std::string>& variant : kRunVariants) {
        if (uses_side_file(variant) || (only != nullptr && variant[1] != only)) continue;
        add_setting(variant, false);
        add_setting(variant, true);
    }
    if (settings.empty()) {
        std::fprintf(stderr, "kind_fuzzer: no command line of kind %s\n", only);
        std::exit(2);
    }
    output = memory_file("skytrawl-fuzz-kind");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const Setting& setting : settings) run_setting(setting, data, size);
    return 0;
}
