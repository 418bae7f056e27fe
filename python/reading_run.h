// A reading of a log for the module's tables and iterators: the command line's options
// read for a kind as the program reads them (the same settings, refusals and texts),
// the log opened as the program opens it, and the program's reader driven until the
// reading's own sink asks for a pause or the log ends. No output is opened and no
// signal is handled: the interpreter keeps its own.
#pragma once
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "codec/decode_packet.h"
#include "driver/run_context.h"
#include "log_source.h"

namespace skytrawl {

// A reading's handler of each frame the reader accepts; false pauses the reading.
using FrameSink = bool (*)(void* state, const Packet& packet);

class ReadingRun {
  public:
    // Reads `option_words` as the options of `-o kind` and opens the log; raises
    // skytrawl.Error with the program's text for a refused option or a log it cannot open.
    ReadingRun(pybind11::handle source, const char* kind, const std::vector<std::string>& option_words);
    ~ReadingRun();  // with the GIL held
    ReadingRun(const ReadingRun&) = delete;
    ReadingRun& operator=(const ReadingRun&) = delete;

    // The settings every kind is given, as start_consumers completes them.
    const KindSetup& setup() const { return context_->options.setup; }
    const RunContext& context() const { return *context_; }
    // The log's size in bytes when it is known before reading (a file, a bytes object);
    // 0 otherwise.
    uint64_t size_hint() const { return size_hint_; }

    // Hands frames to `sink` until it returns false, a pause after that frame, or the
    // log ends. Call without the GIL. True once the log has ended.
    bool read_on(FrameSink sink, void* state);
    // With the GIL after read_on: raises for a failed read (skytrawl.Error, the program's
    // message) or what the file object's read raised.
    void raise_read_failure();

  private:
    std::unique_ptr<LogSource> log_;
    RunContext* context_ = nullptr;
    int32_t fed_input_ = -1;
    uint64_t size_hint_ = 0;
    FrameSink sink_ = nullptr;
    void* state_ = nullptr;
    bool paused_ = false;
    bool ended_ = false;
    static bool deliver(RunContext* context, const Packet& packet);
};

// The key of a payload and whether `keys` holds it (the frames a reading decodes).
bool reading_uses(const KeySet& keys, const Packet& packet, MessageKey* key);

// A kind's entry points as the driver calls them (see driver/output_kinds.h); either may
// be nullptr.
using KindHandle = void (*)(void* state, const DecodedMessage& message, FILE* output);
using KindCount = void (*)(void* state, const Packet& packet, uint32_t status);

// Reads the whole log into a kind's state as the driver would feed it: every frame to
// `count` with its decoding status, each decoded message of `keys` to `handle` (no
// output stream: the state hands its results elsewhere). Releases the GIL while it reads,
// taking it back between pieces of the log to raise a pending KeyboardInterrupt.
void read_into_kind(ReadingRun& run, const KeySet& keys, void* state, KindHandle handle, KindCount count);

}  // namespace skytrawl
