/*
 * Builds the setup commands in the caller's buffer, without touching the serial line. A binary
 * command starts as a record, which frame_command lays out through a field table and wraps in SiRF
 * framing. The NMEA sentence is printed as text and closed with its checksum. Each builder returns
 * the number of bytes to send, 0 when the command could not be built.
 */
#include "setup/host_commands.h"

#include <cstdio>

#include "codec/records_host.h"
#include "codec/table_macros.h"
#include "codec/write_fields.h"
#include "setup/sirf_frame.h"

namespace skytrawl {

namespace {

// MID 134: set the binary serial port.
struct SetBinaryPortRecord {
    uint32_t baud;
    uint8_t data_bits;
    uint8_t stop_bits;
    uint8_t parity;
    uint8_t pad;
};

using R134 = SetBinaryPortRecord;
// Offsets count from the message ID at payload byte 0, so baud takes bytes 1 to 4 and pad byte 8:
// 9 bytes, one more than the record.
constexpr CatalogueEntry set_binary_port = {
    .key = message_key(134),
    .record_name = "SetBinaryPortRecord",
    .record_length = sizeof(R134),
    .length = 9,
    .fields =
        {
            FIELD(R134, baud, 1, 4, U32),
            FIELD(R134, data_bits, 5, 1, U8),
            FIELD(R134, stop_bits, 6, 1, U8),
            FIELD(R134, parity, 7, 1, U8),
            FIELD(R134, pad, 8, 1, U8),
        },
};
static_assert(entry_is_consistent(set_binary_port));

constexpr uint8_t kKeepAndRawTrackData = 0x10;

// A null entry, as from a failed catalogue lookup, gives 0, and so does a record that write_fields
// cannot lay out.
uint32_t frame_command(const CatalogueEntry* entry, const void* record, uint8_t* frame, uint32_t capacity) {
    uint8_t payload[kCommandFrameCapacity];
    if (entry == nullptr) return 0;
    const uint32_t length = write_fields(*entry, record, payload, sizeof payload);
    return length == 0 ? 0 : write_sirf_frame(payload, length, frame, capacity);
}

}  // namespace

uint32_t build_raw_data_on_frame(uint8_t* frame, uint32_t capacity) {
    InitDataSourceRecord init{};
    init.channel_count = 12;
    init.reset_config = kKeepAndRawTrackData;
    return frame_command(catalogue_find(message_key(128)), &init, frame, capacity);
}

uint32_t build_message_rate_frame(uint8_t mid, uint8_t seconds, uint8_t* frame, uint32_t capacity) {
    SetMessageRateRecord rate{};
    rate.rate_mode = 0;
    rate.message_id = mid;
    rate.update_rate = seconds;
    return frame_command(catalogue_find(message_key(166)), &rate, frame, capacity);
}

uint32_t build_binary_port_frame(uint32_t baud, uint8_t* frame, uint32_t capacity) {
    const SetBinaryPortRecord port{baud, 8, 1, 0, 0};
    return frame_command(&set_binary_port, &port, frame, capacity);
}

uint32_t build_switch_to_binary_sentence(uint32_t baud, char* text, uint32_t capacity) {
    char body[40];
    const int n = std::snprintf(body, sizeof body, "PSRF100,0,%u,8,1,0", baud);
    if (n <= 0 || static_cast<uint32_t>(n) >= sizeof body) return 0;
    // The sum leaves out the "$" and the "*": "PSRF100,0,4800,8,1,0" gives 0F.
    uint8_t sum = 0;
    for (int i = 0; i < n; ++i) sum ^= static_cast<uint8_t>(body[i]);
    // snprintf returns the length it wanted, so a total equal to `capacity` already means a cut
    // sentence.
    const int total = std::snprintf(text, capacity, "$%s*%02X\r\n", body, sum);
    return total > 0 && static_cast<uint32_t>(total) < capacity ? static_cast<uint32_t>(total) : 0;
}

}  // namespace skytrawl
