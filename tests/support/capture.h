// Runs an output kind's handler over payloads and captures what it writes.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "codec/decode_packet.h"
#include "codec/status.h"
#include "support/frame_builder.h"

using namespace skytrawl;

// A temporary file standing in for the output stream; seekable, like a real file.
class CapturedOutput {
  public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    FILE* stream() const { return file_; }
    std::string text();  // everything written so far

  private:
    FILE* file_;
};

// An output kind's entry for each decoded message.
using MessageHandler = void (*)(void* state, const DecodedMessage& message, FILE* output);

// Decodes each payload as a run does (decode_packet with the options word) and hands
// what decodes to `handler`; returns the output.
std::string run_handler(MessageHandler handler, void* state, const std::vector<Bytes>& payloads,
                        uint32_t decode_options = 0);
// One payload, written into `output`; returns the decoder's status (the handler is
// called only when it is kStatusOk).
uint32_t feed(MessageHandler handler, void* state, FILE* output, const Bytes& payload,
              uint32_t decode_options = 0);

// Captures standard error while alive (for the diagnostics of the observation kinds).
class CapturedStderr {
  public:
    CapturedStderr();
    ~CapturedStderr();
    std::string text();  // stops the capture and returns what was written

  private:
    int saved_fd_;
    FILE* file_;
    bool done_ = false;
};
