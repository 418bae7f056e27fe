// Writes the hand-made part of the fuzzer's seed corpus into a directory: frames of
// every catalogued message at its own length and one byte either side, the raw-copy
// messages, and the framing corner cases the reader must survive.
#include <cstdio>
#include <string>
#include <vector>

#include "codec/catalogue.h"
#include "navmsg/subframe_builder.h"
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

// A damaged frame before every message of a small sound log (clock, an ephemeris, the
// page of ionosphere and UTC, another ephemeris, measurements, fixes): weeks and values
// at and past the width of every field they reach (TIME SYSTEM CORR's week, INTERVAL,
// the NMEA time, position and satellite fields). A seed per damage.
void damaged_value_seeds() {
    const auto mid7 = [](uint32_t week, uint32_t tow_hundredths, uint8_t satellites) {
        return PayloadBuilder(7)
            .u16(week)
            .u32(tow_hundredths)
            .u8(satellites)
            .u32(96000)
            .u32(150000)
            .u32(0)
            .bytes();
    };
    const auto mid41 = [](uint32_t week, uint8_t hour, uint8_t minute, uint16_t second_ms, int32_t latitude,
                          uint8_t satellites) {
        PayloadBuilder p(41);
        p.u16(0).u16(4).u16(week).u32(345600000).u16(2024).u8(2).u8(8).u8(hour).u8(minute).u16(second_ms);
        p.u32(0x00040045).i32(latitude).i32(-latitude).i32(2147483647).i32(-2147483647);
        p.u8(0).u16(65535).u16(65535).zeros(88 - 44).u8(satellites).u8(255).u8(0);
        return p.bytes();
    };
    const auto mid28 = [](uint8_t channel, double time, double range) {
        return PayloadBuilder(28)
            .u8(channel)
            .u32(0)
            .u8(static_cast<uint8_t>(5 + channel))
            .f64(time)
            .f64(range)
            .f32(1500.0f)
            .f64(range)
            .u16(1000)
            .u8(7)
            .repeat_u8(45, 10)
            .u16(1000)
            .u16(500)
            .i16(0)
            .u8(0)
            .u8(7)
            .bytes();
    };
    std::vector<Bytes> sound = {mid7(2300, 34560000, 8)};
    for (const Bytes& b : {mid8_payload(7, transmit(subframe1_words(ClockParams{}))),
                           mid8_payload(7, transmit(subframe2_words(OrbitParams{}))),
                           mid8_payload(7, transmit(subframe3_words(OrbitParams{}))),
                           mid8_payload(7, transmit(page18_words(IonoUtcParams{})))})
        sound.push_back(b);
    for (uint32_t second = 0; second < 3; ++second) {
        for (uint8_t channel = 0; channel < 4; ++channel)
            sound.push_back(mid28(channel, 345600.00015 + second * 1728000.0, 21000000.0 + channel));
        sound.push_back(mid7(2300, 34560000 + second * 172800000u, 8));
        sound.push_back(mid41(2300, 14, 5, 9250, 481173000, 8));
    }
    const struct {
        const char* name;
        Bytes damage;
    } damages[] = {
        {"damaged-mid7-week-10000", mid7(10000, 34560000, 9)},
        {"damaged-mid7-week-65535", mid7(65535, 4294967295u, 255)},
        {"damaged-mid41-week-12345", mid41(12345, 14, 5, 9250, 481173000, 8)},
        {"damaged-mid41-fields", mid41(65535, 181, 255, 65535, 2147483647, 255)},
        {"damaged-mid28-times", mid28(3, 1e300, -1e300)},
    };
    for (const auto& d : damages) {
        Bytes log;
        for (const Bytes& payload : sound) {
            append(log, sirf_frame(d.damage));
            append(log, sirf_frame(payload));
        }
        write_seed(d.name, log);
    }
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
    damaged_value_seeds();
    std::printf("%d seeds written to %s\n", written, directory.c_str());
    return 0;
}
