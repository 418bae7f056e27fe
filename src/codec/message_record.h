// The caller-owned buffer that receives a decoded record.
#pragma once
#include <cstdint>
#include <cstring>

namespace skytrawl {

inline constexpr uint32_t kMessageRecordSize = 2048;

struct MessageRecord {
    alignas(8) uint8_t bytes[kMessageRecordSize];
};

// Copies the decoded record out of the buffer as its typed form.
template <class Record>
Record record_as(const MessageRecord& buffer) {
    static_assert(sizeof(Record) <= kMessageRecordSize);
    Record record;
    std::memcpy(&record, buffer.bytes, sizeof record);
    return record;
}

}  // namespace skytrawl
