#include "nmea/gnss_sentences.h"

#include "nmea/geodetic_values.h"

namespace skytrawl {

namespace {

constexpr uint32_t kSatelliteFields = 12;
constexpr uint32_t kSatellitesPerPage = 4;
constexpr uint32_t kMostSatellitesInView = 99;  // GSV's two digits
constexpr uint32_t kGlonassOffset = 64;         // GLONASS slot n is NMEA 64 + n
constexpr uint32_t kSbasOffset = 87;            // SBAS PRN 120 is NMEA 33

void put_dop(BodyText& b, uint8_t dop) {
    // Only the value is left out for kNoDop; the caller writes the commas, so the field stays in
    // place, empty.
    if (dop != kNoDop) put_one_decimal(b, hdop_value(dop));
}

// ",%02u,%02u,%03u,%02u" of one satellite of a set; an elevation below the horizon and a
// C/N0 of 0 (not tracked) leave their fields empty.
void put_satellite(BodyText& b, uint32_t number, const GnssSatellite& s) {
    put_char(b, ',');
    put_zero_padded(b, number, 2);
    put_char(b, ',');
    // The sign is tested before the division because -5 / 10 truncates to 0 and would print as 00.
    if (s.elevation >= 0) put_zero_padded(b, static_cast<uint32_t>(s.elevation / 10), 2);
    put_char(b, ',');
    // The remainder turns a full circle into north: 3600 tenths give 360, printed as 000.
    put_zero_padded(b, static_cast<uint32_t>(s.azimuth / 10 % 360), 3);
    put_char(b, ',');
    if (s.cno >= 10) put_zero_padded(b, s.cno / 10u, 2);
}

bool used(const GnssSatellite& s) {
    return gnss_used_in_solution(s);
}

}  // namespace

// Maps receiver numbering to NMEA numbering: GLONASS 5 becomes 69, SBAS 120 becomes 33, and
// numbers outside the shifted ranges pass unchanged. A satellite number of 0 returns false
// although `out` has been written, so use `out` only after true.
bool nmea_satellite_of(const GnssSatellite& s, NmeaSatellite* out) {
    if (s.info == 0) return false;
    const uint32_t n = gnss_satellite_number(s);
    switch (gnss_system(s)) {
    case GnssSystem::Gps: *out = {Talker::Gp, n}; return n != 0;  // QZSS 193-202 as they are
    case GnssSystem::Sbas: *out = {Talker::Gp, n >= 120 ? n - kSbasOffset : n}; return n != 0;
    case GnssSystem::Glonass: *out = {Talker::Gl, n <= 32 ? n + kGlonassOffset : n}; return n != 0;
    case GnssSystem::Galileo: *out = {Talker::Ga, n}; return n != 0;
    case GnssSystem::BeiDou: *out = {Talker::Gb, n}; return n != 0;
    }
    return false;
}

const char* talker_text(Talker t) {
    // Indexed by the enum value, so the texts must stay in the order of Talker; system_id_of
    // relies on the same order.
    static constexpr const char* kTexts[kTalkers] = {"GP", "GL", "GA", "GB"};
    return kTexts[static_cast<uint32_t>(t)];
}

uint32_t system_id_of(Talker t) {
    return static_cast<uint32_t>(t) + 1;
}

uint32_t signal_id_of(Talker t) {
    return t == Talker::Ga ? 7 : 1;  // Galileo E1 B/C; L1 C/A, GLONASS L1 C/A, BeiDou B1I
}

// The checksum is the XOR of the body's characters, without the "$" and "*". Framing adds six
// characters, and the sink gets a length because no terminating zero is written.
void emit_body(const BodyText& body, const SentenceSink& sink) {
    char sentence[kBodyTextSize + 8];
    uint8_t checksum = 0;
    sentence[0] = '$';
    for (uint32_t i = 0; i < body.length; ++i) {
        sentence[i + 1] = body.text[i];
        checksum ^= static_cast<uint8_t>(body.text[i]);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* suffix = sentence + body.length + 1;
    suffix[0] = '*';
    suffix[1] = kHex[checksum >> 4];
    suffix[2] = kHex[checksum & 0xF];
    suffix[3] = '\r';
    suffix[4] = '\n';
    sink.write(sink.target, sentence, body.length + 6);
}

void put_gsa(BodyText& b, const char* talker, const SolutionFix& fix, const uint32_t* numbers, uint32_t count,
             uint32_t system_id) {
    const FixIndicators indicators = fix_indicators(fix.geodetic.nav_type);
    put_text(b, talker);
    put_text(b, "GSA,A,");
    put_zero_padded(b, indicators.gsa_mode, 1);
    // Twelve fields are written whatever the count, so the later fields keep their positions.
    // `numbers` is read only below `count`, so with a count of 0 its contents do not matter.
    for (uint32_t i = 0; i < kSatelliteFields; ++i) {
        put_char(b, ',');
        if (i < count) put_zero_padded(b, numbers[i], 2);
    }
    put_char(b, ',');
    if (indicators.has_fix) put_dop(b, fix.pdop);
    put_char(b, ',');
    if (indicators.has_fix) put_dop(b, fix.geodetic.hdop);
    put_char(b, ',');
    if (indicators.has_fix) put_dop(b, fix.vdop);
    // A system_id of 0 leaves out the field and its comma, which gives the form without a system
    // ID.
    if (system_id != 0) {
        put_char(b, ',');
        put_zero_padded(b, system_id, 1);
    }
}

void emit_set_gsv(const GnssSatellite* set, uint32_t count, bool with_signal_id, const SentenceSink& sink) {
    uint32_t in_view[kTalkers] = {};
    NmeaSatellite n;
    for (uint32_t i = 0; i < count; ++i)
        if (nmea_satellite_of(set[i], &n)) ++in_view[static_cast<uint32_t>(n.talker)];
    bool any = false;
    for (uint32_t t = 0; t < kTalkers; ++t) {
        if (in_view[t] == 0) continue;
        any = true;
        if (in_view[t] > kMostSatellitesInView) continue;  // a damaged set: out of the field
        const Talker talker = static_cast<Talker>(t);
        const uint32_t pages = (in_view[t] + kSatellitesPerPage - 1) / kSatellitesPerPage;
        uint32_t index = 0;
        for (uint32_t page = 1; page <= pages; ++page) {
            BodyText b;
            put_text(b, talker_text(talker));
            put_text(b, "GSV,");
            put_zero_padded(b, pages, 1);
            put_char(b, ',');
            put_zero_padded(b, page, 1);
            put_char(b, ',');
            put_zero_padded(b, in_view[t], 2);
            for (uint32_t i = 0, on_page = 0; i < count && on_page < kSatellitesPerPage; ++i) {
                if (!nmea_satellite_of(set[i], &n) || n.talker != talker) continue;
                if (index++ < (page - 1) * kSatellitesPerPage) continue;
                put_satellite(b, n.number, set[i]);
                ++on_page;
            }
            index = 0;
            if (with_signal_id) {
                put_char(b, ',');
                put_zero_padded(b, signal_id_of(talker), 1);
            }
            emit_body(b, sink);
        }
    }
    if (!any) {
        BodyText b;
        put_text(b, "GPGSV,1,1,00");
        if (with_signal_id) put_text(b, ",1");
        emit_body(b, sink);
    }
}

// Sorts the numbers of the satellites in use by talker, then writes one GNGSA for each talker that
// has some. Without multi_gnss only the GP group is written, and satellites of other talkers are
// left out.
void emit_set_gsa(const SolutionFix& fix, const GnssSatellite* set, uint32_t count, bool multi_gnss,
                  const SentenceSink& sink) {
    uint32_t numbers[kTalkers][kSatelliteFields];
    uint32_t used_count[kTalkers] = {};
    NmeaSatellite n;
    for (uint32_t i = 0; i < count; ++i) {
        if (!used(set[i]) || !nmea_satellite_of(set[i], &n)) continue;
        uint32_t& k = used_count[static_cast<uint32_t>(n.talker)];
        // A talker's thirteenth and later satellites are dropped, since a sentence has twelve
        // fields.
        if (k < kSatelliteFields) numbers[static_cast<uint32_t>(n.talker)][k++] = n.number;
    }
    if (!multi_gnss) {
        BodyText b;
        put_gsa(b, "GP", fix, numbers[0], used_count[0], 0);
        emit_body(b, sink);
        return;
    }
    bool any = false;
    for (uint32_t t = 0; t < kTalkers; ++t) {
        if (used_count[t] == 0) continue;
        any = true;
        BodyText b;
        put_gsa(b, "GN", fix, numbers[t], used_count[t], system_id_of(static_cast<Talker>(t)));
        emit_body(b, sink);
    }
    // With no satellite in use one sentence still goes out, with empty satellite fields and the
    // GPS system ID.
    if (!any) {
        BodyText b;
        put_gsa(b, "GN", fix, numbers[0], 0, system_id_of(Talker::Gp));
        emit_body(b, sink);
    }
}

const char* solution_talker(const GnssSatellite* set, uint32_t count) {
    bool in_use[kTalkers] = {};
    NmeaSatellite n;
    for (uint32_t i = 0; i < count; ++i)
        if (used(set[i]) && nmea_satellite_of(set[i], &n)) in_use[static_cast<uint32_t>(n.talker)] = true;
    // `which` is meaningful only when exactly one talker is in use; with none it stays 0, which is
    // GP.
    uint32_t systems = 0, which = 0;
    for (uint32_t t = 0; t < kTalkers; ++t)
        if (in_use[t]) {
            ++systems;
            which = t;
        }
    if (systems > 1) return "GN";
    return talker_text(static_cast<Talker>(which));
}

}  // namespace skytrawl
