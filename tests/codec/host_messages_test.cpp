#include <gtest/gtest.h>

#include <string>

#include "codec/decode.h"
#include "codec/dump.h"
#include "codec/records_host.h"
#include "codec/status.h"
#include "support/capture.h"

namespace {

std::string dump(const Bytes& payload) { return run_handler(dump_handle_packet, nullptr, {payload}); }

uint32_t decode_status(const Bytes& payload, int32_t* record_length = nullptr, MessageRecord* out = nullptr) {
    MessageKey key = 0;
    MessageRecord record;
    int32_t length = -1;
    uint32_t options = 0;
    uint32_t status = decode_message(payload.data(), static_cast<uint32_t>(payload.size()), &key, &record,
                                     &length, &options);
    if (record_length) *record_length = length;
    if (out) *out = record;
    return status;
}

}  // namespace

TEST(HostMessages, SetMessageRateFillsItsRecord) {
    MessageRecord record;
    int32_t length = 0;
    ASSERT_EQ(decode_status(PayloadBuilder(166).raw({1, 2, 3, 4, 5, 6, 7}), &length, &record), kStatusOk);
    EXPECT_EQ(length, 7);
    SetMessageRateRecord rate = record_as<SetMessageRateRecord>(record);
    EXPECT_EQ(rate.rate_mode, 1);
    EXPECT_EQ(rate.message_id, 2);
    EXPECT_EQ(rate.update_rate, 3);
    EXPECT_EQ(rate.reserved[3], 7);
    EXPECT_EQ(dump(PayloadBuilder(166).raw({1, 2, 3, 4, 5, 6, 7})), "166,01,02,03,04,05,06,07\r\n");
    EXPECT_EQ(decode_status(PayloadBuilder(166).zeros(8)), kStatusBytesLeftOver);
}
