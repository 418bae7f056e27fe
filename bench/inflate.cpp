// The floor of gzip input: zlib inflating standard input, member after member, into a
// buffer that is thrown away, with the same buffer sizes as skytrawl's reading of a
// compressed log. Built and timed by bench/run beside the kinds on the .gz log.
//
//   inflate < LOG.gz
//
// Prints nothing; exits 1 when the data is not whole gzip.
#include <unistd.h>
#include <zlib.h>

#include <cstdio>

int main() {
    static unsigned char compressed[256 * 1024];
    static unsigned char inflated[64 * 1024];
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return 1;
    int result = Z_OK;
    for (;;) {
        if (stream.avail_in == 0) {
            const ssize_t count = read(0, compressed, sizeof compressed);
            if (count <= 0) break;
            stream.next_in = compressed;
            stream.avail_in = static_cast<uInt>(count);
        }
        stream.next_out = inflated;
        stream.avail_out = sizeof inflated;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            inflateReset(&stream);
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            std::fprintf(stderr, "inflate: %s\n", stream.msg != nullptr ? stream.msg : "damaged data");
            return 1;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? 0 : 1;
}
