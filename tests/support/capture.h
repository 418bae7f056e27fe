// Runs an output kind's handler over payloads and captures what it writes.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "codec/packet.h"
#include "support/frame_builder.h"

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

// Calls `handler` once per payload, as the reader would, and returns the output.
std::string run_handler(PacketHandler handler, void* context, const std::vector<Bytes>& payloads);
// Hands one payload to `handler`, writing into `output`; returns the handler's status.
int32_t feed(PacketHandler handler, void* context, FILE* output, const Bytes& payload);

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
