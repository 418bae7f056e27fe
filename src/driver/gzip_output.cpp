#include "driver/gzip_output.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/file_access.h"
#include "platform/function_stream.h"

namespace skytrawl {

namespace {

// A window of 16 KiB and hash tables of memory level 7: 128 KiB per stream instead of
// zlib's 256 KiB, so that several compressed outputs stay within the run's memory; text
// of records repeats within a few lines, so the smaller window costs little.
constexpr int kWindowBits = 16 + 14;  // 16 +: the gzip wrapper
constexpr int kMemoryLevel = 7;
constexpr size_t kStreamBuffer = 64 * 1024;  // text gathered before it is compressed
constexpr size_t kCompressedChunk = 16 * 1024;

struct GzipOutput {
    z_stream stream;
    FILE* file;
    uint8_t out[kCompressedChunk];
    char text[kStreamBuffer];  // the stream's buffer
};

// The streams open now, to find the file beneath one (a run has a handful).
constexpr int kMaxOpen = 32;
struct OpenStream {
    FILE* stream;
    GzipOutput* gzip;
};
OpenStream open_streams[kMaxOpen];

bool remember(FILE* stream, GzipOutput* gzip) {
    for (OpenStream& slot : open_streams) {
        if (slot.stream != nullptr) continue;
        slot = {stream, gzip};
        return true;
    }
    return false;
}

void forget(const GzipOutput* gzip) {
    for (OpenStream& slot : open_streams) {
        if (slot.gzip == gzip) slot = {nullptr, nullptr};
    }
}

// Compresses `count` bytes with `flush` and writes what comes out; false (errno set) on
// a failed write.
bool deflate_into_file(GzipOutput* gzip, const char* bytes, size_t count, int flush) {
    z_stream& stream = gzip->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = static_cast<uInt>(count);
    do {
        stream.next_out = gzip->out;
        stream.avail_out = sizeof gzip->out;
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR) {
            errno = EIO;
            return false;
        }
        const size_t produced = sizeof gzip->out - stream.avail_out;
        if (produced > 0 && std::fwrite(gzip->out, 1, produced, gzip->file) != produced) {
            if (errno == 0) errno = EIO;
            return false;
        }
    } while (stream.avail_out == 0 || stream.avail_in > 0);
    return true;
}

// What the stream hands on: compressed up to a sync point and written through.
int64_t write_compressed(void* cookie, const char* bytes, size_t count) {
    GzipOutput* gzip = static_cast<GzipOutput*>(cookie);
    errno = 0;
    if (!deflate_into_file(gzip, bytes, count, Z_SYNC_FLUSH) || std::fflush(gzip->file) != 0) return -1;
    return static_cast<int64_t>(count);
}

// The member's end (the last block, CRC and length), then the file closed.
int close_compressed(void* cookie) {
    GzipOutput* gzip = static_cast<GzipOutput*>(cookie);
    errno = 0;
    bool sound = deflate_into_file(gzip, nullptr, 0, Z_FINISH);
    int error = sound ? 0 : errno;
    if (std::fflush(gzip->file) != 0 || std::ferror(gzip->file)) {
        sound = false;
        if (error == 0) error = errno != 0 ? errno : EIO;
    }
    if (std::fclose(gzip->file) != 0 && sound) {
        sound = false;
        error = errno != 0 ? errno : EIO;
    }
    deflateEnd(&gzip->stream);
    forget(gzip);
    delete gzip;
    if (sound) return 0;
    errno = error;
    return -1;
}

}  // namespace

bool names_gzip_file(const char* path) {
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    return length > 3 && std::strcmp(path + length - 3, ".gz") == 0;
}

bool names_file_holding_nothing(const char* path) {
    if (names_empty_file(path)) return true;
    if (!names_gzip_file(path)) return false;
    // An empty member is some 20 bytes, with sync points some more: a larger file holds something.
    constexpr size_t kLargestEmpty = 1024;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    uint8_t bytes[kLargestEmpty];
    const size_t length = std::fread(bytes, 1, sizeof bytes, file);
    const bool whole = std::feof(file) != 0;
    std::fclose(file);
    if (!whole || length == 0) return false;
    // Inflated member after member: nothing may come out, and every member must end.
    z_stream stream{};
    if (inflateInit2(&stream, 16 + 15) != Z_OK) return false;  // a gzip member, any window
    stream.next_in = bytes;
    stream.avail_in = static_cast<uInt>(length);
    uint8_t out[64];
    bool nothing = true;
    while (nothing) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        nothing = stream.avail_out == sizeof out;
        if (result != Z_STREAM_END) {
            nothing = false;  // damaged or cut: not an output that got nothing
            break;
        }
        if (stream.avail_in == 0 || inflateReset(&stream) != Z_OK) break;
    }
    inflateEnd(&stream);
    return nothing;
}

FILE* open_gzip_stream(FILE* file) {
    GzipOutput* gzip = new (std::nothrow) GzipOutput{};
    if (gzip == nullptr || deflateInit2(&gzip->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits,
                                        kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete gzip;
        std::fclose(file);
        errno = ENOMEM;
        return nullptr;
    }
    gzip->file = file;
    FILE* stream = open_function_stream(gzip, StreamFunctions{write_compressed, close_compressed});
    if (stream == nullptr || !remember(stream, gzip) ||
        setvbuf(stream, gzip->text, _IOFBF, sizeof gzip->text) != 0) {
        if (stream != nullptr) {
            close_stream_file(stream);  // closes the file too
        } else {
            deflateEnd(&gzip->stream);
            delete gzip;
            std::fclose(file);
        }
        errno = ENOMEM;
        return nullptr;
    }
    return stream;
}

int stream_descriptor(FILE* stream) {
    if (stream == nullptr) return -1;
    for (const OpenStream& slot : open_streams) {
        if (slot.stream == stream) return fileno(slot.gzip->file);
    }
    return fileno(stream);
}

}  // namespace skytrawl
