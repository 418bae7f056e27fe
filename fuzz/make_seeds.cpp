// Writes the hand-made part of the fuzzer's seed corpus into a directory: frames of
// every catalogued message at its own length and one byte either side, the raw-copy
// messages, and the framing corner cases the reader must survive.
#include <cstdio>
#include <string>
#include <vector>

#include "codec/catalogue.h"
#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

std::string directory;
int written = 0;

void write_seed(const std::string& name, const Bytes& bytes) {
    std::string path = directory + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return;
    }
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ++written;
}

// A payload of `length` bytes starting with the key's MID (and SID), the rest a
// fixed pseudo-random pattern, so that fields hold varied values.
Bytes payload_of(MessageKey key, uint32_t length) {
    Bytes p;
    uint32_t state = key * 2654435761u;
    for (uint32_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        p.push_back(static_cast<uint8_t>(state >> 16));
    }
    if (length > 0) p[0] = static_cast<uint8_t>(key_mid(key));
    if (length > 1 && mid_carries_sid(key_mid(key))) p[1] = static_cast<uint8_t>(key_sid(key));
    return p;
}

void append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

void catalogue_seeds() {
    for (const CatalogueEntry* entry : catalogue_all()) {
        Bytes frames;
        for (int delta : {-1, 0, 1, 8, 40}) {
            int length = static_cast<int>(entry->length) + delta;
            if (length < 1 || length > 1016) continue;
            append(frames, sirf_frame(payload_of(entry->key, static_cast<uint32_t>(length))));
        }
        char name[32];
        std::snprintf(name, sizeof name, "key-%06X", entry->key);
        write_seed(name, frames);
    }
    Bytes raw;
    for (uint32_t mid = 180; mid <= 199; ++mid) append(raw, sirf_frame(payload_of(message_key(mid), 12)));
    append(raw, sirf_frame(payload_of(message_key(228), 30)));
    append(raw, sirf_frame(payload_of(message_key(225, 0), 20)));
    append(raw, sirf_frame(payload_of(message_key(225, 0), 400)));  // too long for its line
    write_seed("raw-copy", raw);
}

Bytes frame_with_length_field(uint16_t length_field, const Bytes& body) {
    Bytes f{0xA0, 0xA2, static_cast<uint8_t>(length_field >> 8), static_cast<uint8_t>(length_field)};
    append(f, body);
    return f;
}

void framing_seeds() {
    write_seed("empty", {});
    Bytes pairs;
    for (int i = 0; i < 64; ++i) append(pairs, {0xA0, 0xA2});
    write_seed("start-pairs", pairs);
    Bytes huge;
    for (int i = 0; i < 16; ++i) append(huge, frame_with_length_field(0xFFFF, {0x02, 0xB0, 0xB3}));
    write_seed("length-ffff", huge);
    write_seed("empty-payload", sirf_frame({}));
    // Lengths around the read buffer's limit: the largest frame that fits, the first
    // that cannot, the largest the length test lets through, the first it rejects.
    for (uint32_t length : {1016u, 1017u, 1022u, 1023u}) {
        Bytes b = sirf_frame(payload_of(message_key(255), length));
        append(b, sirf_frame(payload_of(message_key(190), 3)));
        write_seed("length-" + std::to_string(length), b);
    }
    // A frame hidden inside one whose end sequence is wrong.
    Bytes inner = sirf_frame(payload_of(message_key(7), 20));
    Bytes outer = frame_with_length_field(static_cast<uint16_t>(inner.size()), inner);
    append(outer, {0x00, 0x00, 0xB0, 0xB4});
    write_seed("frame-in-rejected-frame", outer);
    // Garbage, then a frame cut short by the end of input.
    Bytes cut{0x11, 0xA0, 0x22, 0xB0, 0xB3, 0xA0};
    Bytes whole = sirf_frame(payload_of(message_key(41), 91));
    append(cut, whole);
    append(cut, Bytes(whole.begin(), whole.begin() + 40));
    write_seed("garbage-and-cut-frame", cut);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    directory = argv[1];
    catalogue_seeds();
    framing_seeds();
    std::printf("%d seeds written to %s\n", written, directory.c_str());
    return 0;
}
