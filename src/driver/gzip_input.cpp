#include "driver/gzip_input.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "driver/diagnostics.h"
#include "driver/live_input.h"
#include "driver/run_context.h"

namespace skytrawl {

struct GzipInput {
    z_stream stream;
    uint8_t compressed[kGzipChunk];
    uint32_t members_ended;  // members inflated to their end
    bool member_begun;       // the member in hand has taken bytes or given some
    bool input_ended;        // read_input returned 0: no more compressed bytes
    bool finished;           // nothing more will be inflated
};

namespace {

// 16 + the largest window: the gzip wrapper only, with any window a member may use.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

// Ends the inflating at damage: said once, and the input ends there.
void stop_at_damage(RunContext* context, GzipInput* gzip, const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgramName, input_name(context), what);
    gzip->finished = true;
}

}  // namespace

bool starts_gzip_magic(const uint8_t* bytes, size_t count) {
    return count >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

GzipInput* gzip_input_create(const uint8_t* head, size_t count) {
    GzipInput* gzip = new (std::nothrow) GzipInput{};
    if (gzip == nullptr) return nullptr;
    if (inflateInit2(&gzip->stream, kGzipWindowBits) != Z_OK) {
        delete gzip;
        return nullptr;
    }
    std::memcpy(gzip->compressed, head, count);
    gzip->stream.next_in = gzip->compressed;
    gzip->stream.avail_in = static_cast<uInt>(count);
    return gzip;
}

int64_t gzip_input_read(RunContext* context, GzipInput* gzip, uint8_t* into, size_t room) {
    z_stream& stream = gzip->stream;
    stream.next_out = into;
    stream.avail_out = static_cast<uInt>(room);
    while (stream.avail_out == room && !gzip->finished) {
        if (stream.avail_in == 0) {
            if (gzip->input_ended) {
                if (gzip->member_begun || gzip->members_ended == 0)
                    stop_at_damage(context, gzip, "the gzip data is cut short; converted up to the cut");
                gzip->finished = true;
                break;
            }
            const int64_t count = read_input(context, gzip->compressed, kGzipChunk);
            if (count < 0) return -1;
            if (count == 0) gzip->input_ended = true;
            stream.next_in = gzip->compressed;
            stream.avail_in = static_cast<uInt>(count);
            continue;
        }
        const int result = inflate(&stream, Z_NO_FLUSH);
        gzip->member_begun = true;
        if (result == Z_STREAM_END) {
            ++gzip->members_ended;
            gzip->member_begun = false;
            inflateReset(&stream);
        } else if (result == Z_DATA_ERROR && gzip->members_ended > 0 && stream.total_out == 0) {
            // Nothing of a further member came out: what follows the data is no member at all.
            stop_at_damage(context, gzip, "the bytes after the gzip data are not compressed; passed over");
        } else if (result == Z_MEM_ERROR) {
            stop_at_damage(context, gzip, "out of memory while inflating; converted up to there");
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            char what[160];
            std::snprintf(what, sizeof what, "the gzip data is damaged (%s); converted up to the damage",
                          stream.msg != nullptr ? stream.msg : "unreadable");
            stop_at_damage(context, gzip, what);
        }
    }
    return static_cast<int64_t>(room - stream.avail_out);
}

void gzip_input_release(GzipInput* gzip) {
    if (gzip == nullptr) return;
    inflateEnd(&gzip->stream);
    delete gzip;
}

}  // namespace skytrawl
