#include "rtcm/rtcm_frame.h"

#include <cstring>

#include "rtcm/crc24q.h"

namespace skytrawl {

namespace {
constexpr uint32_t kHeaderSize = 3;
constexpr uint32_t kCrcSize = 3;
constexpr uint8_t kPreamble = 0xD3;
}  // namespace

int32_t write_rtcm_frame(FILE* output, const uint8_t* payload, uint32_t length) {
    if (length > kRtcmMaxPayload) return -1;  // the length field has 10 bits
    uint8_t frame[kHeaderSize + kRtcmMaxPayload + kCrcSize];
    frame[0] = kPreamble;
    frame[1] = static_cast<uint8_t>((length >> 8) & 3u);  // six reserved zero bits
    frame[2] = static_cast<uint8_t>(length & 0xFFu);
    if (length > 0) std::memcpy(frame + kHeaderSize, payload, length);

    // The header and the payload lie together in the frame: one range.
    const ByteRange range{frame, kHeaderSize + length};
    const uint32_t crc = crc24q(&range, 1);
    uint8_t* tail = frame + kHeaderSize + length;
    tail[0] = static_cast<uint8_t>(crc >> 16);
    tail[1] = static_cast<uint8_t>(crc >> 8);
    tail[2] = static_cast<uint8_t>(crc);

    // Some streams report a failed write only through the error flag, so a new error
    // counts as a short write too.
    const bool had_error = std::ferror(output) != 0;
    const size_t total = kHeaderSize + length + kCrcSize;
    const size_t written = std::fwrite(frame, 1, total, output);
    if (written != total || (!had_error && std::ferror(output))) return -1;
    return 0;
}

}  // namespace skytrawl
