// Shared checks for the message-group tests: decode a payload, dump it, and check a
// fixed-length message's length rule around its exact payload.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "codec/decode.h"
#include "codec/status.h"
#include "dump/dump.h"
#include "support/capture.h"

using namespace skytrawl;

struct Decoded {
    uint32_t status;
    MessageKey key;
    int32_t record_length;
    MessageRecord record;
};

// Appends ",v" for each value (the way the dump lines separate their fields).
inline void append_values(std::string& text, std::initializer_list<long long> values) {
    for (long long v : values) {
        text += ',';
        text += std::to_string(v);
    }
}

inline Decoded decode_payload(const Bytes& payload, uint32_t options = 0) {
    Decoded d{};
    d.record_length = -1;
    d.status = decode_message(payload.data(), static_cast<uint32_t>(payload.size()), &d.key, &d.record,
                              &d.record_length, &options);
    return d;
}

// The dump of the payloads decoded with the options word, as a run with (-2) or without it.
inline std::string dump_payloads(const std::vector<Bytes>& payloads, uint32_t options = 0) {
    return run_handler(dump_handle_message, nullptr, payloads, options);
}

// A message's exact payload decodes with its record length; one byte less gives
// `short_status`; one byte more gives 0x4202 with key and record length 0.
inline void expect_length_rule(const Bytes& exact, int32_t record_length,
                               uint32_t short_status = kStatusTooShort) {
    Decoded ok = decode_payload(exact);
    EXPECT_EQ(ok.status, kStatusOk);
    EXPECT_EQ(ok.record_length, record_length);

    Bytes shorter(exact.begin(), exact.end() - 1);
    EXPECT_EQ(decode_payload(shorter).status, short_status);

    Bytes longer = exact;
    longer.push_back(0);
    Decoded over = decode_payload(longer);
    EXPECT_EQ(over.status, kStatusBytesLeftOver);
    EXPECT_EQ(over.key, 0u);
    EXPECT_EQ(over.record_length, 0);
}
