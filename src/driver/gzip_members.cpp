#include "driver/gzip_members.h"

#include <cstdio>
#include <cstring>

namespace skytrawl {

namespace {

// 16 + the largest window: the gzip wrapper only, with any window a member may use.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

void finish_at_damage(GzipMembers* gzip, const char* what) {
    std::snprintf(gzip->damage, sizeof gzip->damage, "%s", what);
    gzip->finished = true;
}

}  // namespace

bool start_members(GzipMembers* gzip, const uint8_t* head, size_t count) {
    if (inflateInit2(&gzip->stream, kGzipWindowBits) != Z_OK) return false;
    std::memcpy(gzip->compressed, head, count);
    gzip->stream.next_in = gzip->compressed;
    gzip->stream.avail_in = static_cast<uInt>(count);
    return true;
}

void take_compressed(GzipMembers* gzip, size_t count, bool stopped) {
    gzip->stream.next_in = gzip->compressed;
    gzip->stream.avail_in = static_cast<uInt>(count);
    if (count > 0) return;
    gzip->finished = true;
    if (!stopped && (gzip->member_begun || gzip->members_ended == 0))
        finish_at_damage(gzip, "the gzip data is cut short; converted up to the cut");
}

size_t inflate_members(GzipMembers* gzip, uint8_t* into, size_t room) {
    z_stream& stream = gzip->stream;
    stream.next_out = into;
    stream.avail_out = static_cast<uInt>(room);
    while (stream.avail_out > 0 && stream.avail_in > 0 && !gzip->finished) {
        const int result = inflate(&stream, Z_NO_FLUSH);
        gzip->member_begun = true;
        if (result == Z_STREAM_END) {
            ++gzip->members_ended;
            gzip->member_begun = false;
            inflateReset(&stream);
        } else if (result == Z_DATA_ERROR && gzip->members_ended > 0 && stream.total_out == 0) {
            // Nothing of a further member came out: what follows the data is no member at all.
            finish_at_damage(gzip, "the bytes after the gzip data are not compressed; passed over");
        } else if (result == Z_MEM_ERROR) {
            finish_at_damage(gzip, "out of memory while inflating; converted up to there");
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            char what[sizeof gzip->damage];
            std::snprintf(what, sizeof what, "the gzip data is damaged (%s); converted up to the damage",
                          stream.msg != nullptr ? stream.msg : "unreadable");
            finish_at_damage(gzip, what);
        }
    }
    return room - stream.avail_out;
}

void end_members(GzipMembers* gzip) {
    inflateEnd(&gzip->stream);
}

}  // namespace skytrawl
