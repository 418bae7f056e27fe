// GSV: the satellites the receiver tracks, four to a page, from one MID 4 message.
#include "nmea/body_text.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

constexpr uint32_t kSatellitesPerPage = 4;

// A channel counts when it names a satellite and its first C/N0 sample is not 0.
bool qualifies(const TrackerChannel& channel) {
    return channel.sv_id != 0 && channel.cno[0] != 0;
}

// PRNs from 120 (the augmentation satellites) print 87 lower, as NMEA numbers them.
int32_t printed_satellite(uint8_t sv_id) {
    return sv_id >= 120 ? sv_id - 87 : sv_id;
}

// Mean of the non-zero C/N0 samples; sample 0 is among them for a qualifying channel.
int16_t signal_strength(const TrackerChannel& channel) {
    uint32_t sum = 0, count = 0;
    for (uint8_t sample : channel.cno) {
        if (sample != 0) {
            sum += sample;
            ++count;
        }
    }
    return static_cast<int16_t>(static_cast<float>(sum) / static_cast<float>(count));
}

// ",%02d,%02hd,%03hd,%02hd": number, elevation, azimuth, signal strength. All four are
// below 400 and never negative, so the zero-padded unsigned digits are printf's.
void put_satellite(BodyText& b, const TrackerChannel& channel) {
    const int16_t elevation = static_cast<int16_t>(channel.elevation * 0.5f);
    const int16_t azimuth = static_cast<int16_t>(channel.azimuth * 1.5f);
    put_char(b, ',');
    put_zero_padded(b, static_cast<uint32_t>(printed_satellite(channel.sv_id)), 2);
    put_char(b, ',');
    put_zero_padded(b, static_cast<uint32_t>(elevation), 2);
    put_char(b, ',');
    put_zero_padded(b, static_cast<uint32_t>(azimuth), 3);
    put_char(b, ',');
    put_zero_padded(b, static_cast<uint32_t>(signal_strength(channel)), 2);
}

uint32_t satellites_in_view(const TrackerDataRecord& record) {
    uint32_t in_view = 0;
    for (uint32_t c = 0; c < record.channel_count; ++c) in_view += qualifies(record.channels[c]) ? 1 : 0;
    return in_view;
}

}  // namespace

uint32_t build_gsv(const TrackerDataRecord* record, char* body, uint32_t* capacity,
                   SentenceSequence* sequence, uint32_t channels) {
    if (record == nullptr || body == nullptr || capacity == nullptr || sequence == nullptr)
        return kNmeaCannotBuild;
    if (record->channel_count > channels || channels > kChannelsWide) return kNmeaCannotBuild;
    const uint32_t page = *sequence;
    const uint32_t in_view = satellites_in_view(*record);
    const uint32_t pages = (in_view + kSatellitesPerPage - 1) / kSatellitesPerPage;
    if (pages == 0) {
        *sequence = make_sequence(1, page);
        BodyText b;
        put_text(b, "GPGSV,1,1,,,,,,,,,,,,,");
        finish_body(b, body, capacity);
        return 0;
    }
    if (page > pages) return kNmeaCannotBuild;
    *sequence = make_sequence(pages, page);
    BodyText b;
    put_text(b, "GPGSV,");
    put_zero_padded(b, pages, 1);
    put_char(b, ',');
    put_zero_padded(b, page, 1);
    put_char(b, ',');
    put_zero_padded(b, in_view, 2);
    // The page holds the qualifying satellites numbered last - 3 to last, counted from 1.
    const uint64_t last = uint64_t{kSatellitesPerPage} * page;
    uint64_t index = 0;
    for (uint32_t c = 0; c < record->channel_count; ++c) {
        const TrackerChannel& channel = record->channels[c];
        if (!qualifies(channel)) continue;
        ++index;
        if (index + kSatellitesPerPage > last && index <= last) put_satellite(b, channel);
    }
    finish_body(b, body, capacity);
    return 0;
}

}  // namespace skytrawl
