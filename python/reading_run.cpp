#include "reading_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "codec/status.h"
#include "driver/context_lifetime.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/live_input.h"
#include "driver/options.h"
#include "driver/reader.h"
#include "driver/run.h"
#include "driver/run_end.h"
#include "epoch/run_clock.h"
#include "errors.h"
#include "program_run.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

int status_of(OptionsOutcome outcome) {
    switch (outcome) {
    case OptionsOutcome::UsageError:
    case OptionsOutcome::BadValue:
    case OptionsOutcome::BadLineSpeed: return kExitUsageError;
    default: return kExitFailure;
    }
}

// What the opening said on standard error, kept for the exception.
struct CapturedDiagnostics {
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = nullptr;
    FILE* saved = nullptr;
    CapturedDiagnostics() {
        stream = open_memstream(&text, &size);
        saved = stderr;
        if (stream != nullptr) stderr = stream;
    }
    std::string end() {
        if (stream == nullptr) return "skytrawl: out of memory";
        stderr = saved;
        std::fclose(stream);
        stream = nullptr;
        std::string taken(text, size);
        std::free(text);
        return taken;
    }
    ~CapturedDiagnostics() {
        if (stream != nullptr) end();
    }
};

}  // namespace

ReadingRun::ReadingRun(py::handle source, const char* kind, const std::vector<std::string>& option_words) {
    log_ = std::make_unique<LogSource>(source);
    std::vector<std::string> words{"skytrawl", "-o", kind};
    words.insert(words.end(), option_words.begin(), option_words.end());
    if (log_->is_path()) {
        words.emplace_back("-f");
        words.push_back(log_->path());
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    context_ = run_context_create();
    if (context_ == nullptr) throw std::bad_alloc();
    int status = kExitSuccess;
    std::string diagnostics;
    {
        py::gil_scoped_release unlocked;
        lock_command_line();
        CapturedDiagnostics captured;
        const OptionsOutcome outcome = parse_options(context_, static_cast<int>(words.size()), argv.data());
        if (outcome != OptionsOutcome::Run) {
            status = status_of(outcome);
        } else if (log_->is_path() && !open_input(context_)) {
            status = kExitFailure;
        }
        diagnostics = captured.end();
        unlock_command_line();
    }
    if (status != kExitSuccess) raise_program_error(diagnostics, status);
    if (!log_->is_path()) {
        fed_input_ = log_->start_feeding();
        if (fed_input_ < 0) {
            PyErr_SetFromErrno(PyExc_OSError);
            throw py::error_already_set();
        }
        context_->input.standard_input = fed_input_;
        context_->input.fd = fed_input_;
    }
    struct stat input;
    if (fstat(context_->input.fd, &input) == 0 && S_ISREG(input.st_mode)) size_hint_ = input.st_size;
    if (size_hint_ == 0) size_hint_ = log_->buffer_size();
    // Reads as the program reads a regular file: straight on, waiting where it must.
    context_->input.kind = InputKind::Plain;
    context_->options.setup.input_path = context_->options.input_path;
    context_->options.setup.now = run_clock_now();
}

ReadingRun::~ReadingRun() {
    if (log_) log_->close_reading_end();
    run_context_release(context_);
    if (fed_input_ >= 0) ::close(fed_input_);
    log_.reset();
}

bool ReadingRun::deliver(RunContext* context, const Packet& packet) {
    ReadingRun* run = static_cast<ReadingRun*>(context->reader.sink_state);
    if (run->sink_(run->state_, packet)) return true;
    run->paused_ = true;
    return false;
}

bool ReadingRun::read_on(FrameSink sink, void* state) {
    if (ended_) return true;
    sink_ = sink;
    state_ = state;
    paused_ = false;
    context_->reader.packet_sink = deliver;
    context_->reader.sink_state = this;
    read_packets(context_);
    ended_ = !paused_ || context_->reader.read_errno != 0;
    return ended_;
}

void ReadingRun::raise_read_failure() {
    log_->raise_feeding_error();
    if (context_->reader.read_errno != 0) {
        const std::string text = std::string("skytrawl: ") + input_name(context_) + ": " +
                                 read_error_text(context_->reader.read_errno);
        raise_program_error(text, kExitFailure);
    }
}

bool reading_uses(const KeySet& keys, const Packet& packet, MessageKey* key) {
    return payload_key(packet.payload, packet.length, key) && key_set_has(keys, *key);
}

namespace {

struct KindFeed {
    const KeySet& keys;
    void* state;
    KindHandle handle;
    KindCount count;
    uint32_t decode_options;
    uint32_t until_look;  // frames before the reading looks for a signal to the interpreter
    DecodedMessage message;
};

// Frames read between two looks for Ctrl-C: a few milliseconds of reading.
constexpr uint32_t kFramesBetweenLooks = 1u << 16;

bool feed_kind(void* opaque, const Packet& packet) {
    KindFeed& feed = *static_cast<KindFeed*>(opaque);
    MessageKey key;
    const bool used = feed.handle != nullptr && reading_uses(feed.keys, packet, &key);
    if (!used && feed.count == nullptr) return true;
    const uint32_t status =
        decode_packet(packet.payload, packet.length, feed.decode_options, false, &feed.message);
    if (feed.count != nullptr) feed.count(feed.state, packet, status);
    if (used && status == kStatusOk) feed.handle(feed.state, feed.message, nullptr);
    return --feed.until_look != 0;
}

}  // namespace

void read_into_kind(ReadingRun& run, const KeySet& keys, void* state, KindHandle handle, KindCount count) {
    auto feed =
        std::make_unique<KindFeed>(KindFeed{keys, state, handle, count, run.setup().decode_options, 0, {}});
    for (;;) {
        feed->until_look = kFramesBetweenLooks;
        bool ended;
        {
            py::gil_scoped_release unlocked;
            ended = run.read_on(feed_kind, feed.get());
        }
        // Ctrl-C stops a long reading here, as KeyboardInterrupt.
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (ended) return;
    }
}

}  // namespace skytrawl
