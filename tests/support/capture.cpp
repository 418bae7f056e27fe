/*
 * Captures go into temporary files that are read back whole. Handler output passes through feed,
 * one payload at a time; run_handler shares one `state` across its payloads, so later ones see
 * what earlier ones left. Standard error is captured by pointing descriptor 2 at the file until
 * text() or the destructor restores it.
 */
#include "support/capture.h"

#include <unistd.h>

#include <stdexcept>

#include "codec/status.h"

using namespace skytrawl;

CapturedOutput::CapturedOutput() : file_(std::tmpfile()) {
    if (!file_) throw std::runtime_error("tmpfile failed");
}
CapturedOutput::~CapturedOutput() {
    std::fclose(file_);
}

static std::string read_all(FILE* f) {
    std::fflush(f);
    // The position is restored after reading, so later writes continue where they stopped.
    long here = std::ftell(f);
    std::string out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fseek(f, here, SEEK_SET);
    return out;
}

std::string CapturedOutput::text() {
    return read_all(file_);
}

uint32_t feed(MessageHandler handler, void* state, FILE* output, const Bytes& payload,
              uint32_t decode_options) {
    DecodedMessage message;
    const uint32_t status =
        decode_packet(payload.data(), static_cast<uint32_t>(payload.size()), decode_options, true, &message);
    if (status == kStatusOk) handler(state, message, output);
    return status;
}

std::string run_handler(MessageHandler handler, void* state, const std::vector<Bytes>& payloads,
                        uint32_t decode_options) {
    CapturedOutput out;
    for (const Bytes& p : payloads) feed(handler, state, out.stream(), p, decode_options);
    return out.text();
}

CapturedStderr::CapturedStderr() : file_(std::tmpfile()) {
    // Text still buffered from before would otherwise end up in the capture.
    std::fflush(stderr);
    saved_fd_ = dup(2);
    dup2(fileno(file_), 2);
}
CapturedStderr::~CapturedStderr() {
    // Gives descriptor 2 back when the test never asked for the text.
    if (!done_) text();
    std::fclose(file_);
}
std::string CapturedStderr::text() {
    if (!done_) {
        std::fflush(stderr);
        dup2(saved_fd_, 2);
        close(saved_fd_);
        done_ = true;
    }
    std::fseek(file_, 0, SEEK_END);
    return read_all(file_);
}
