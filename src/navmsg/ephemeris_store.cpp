#include "navmsg/ephemeris_store.h"

#include <cstring>

#include "navmsg/parity.h"

namespace skytrawl {

namespace {

uint8_t issue_of_clock(const SubframeRecord& subframe1) {
    // The IODE has eight bits, so only the low eight of the IODC can be compared with it: 0x155
    // gives 0x55.
    return static_cast<uint8_t>(subframe1.sf1.iodc & 0xFF);
}

// Clears each held subframe whose issue of data differs from the one just stored.
void drop_other_issues(SatelliteEphemeris* entry, uint8_t issue) {
    // Only the flag is cleared; the old record stays in place until overwritten, so its fields
    // count for nothing without the flag.
    if (entry->has_subframe1 && issue_of_clock(entry->subframe1) != issue) entry->has_subframe1 = 0;
    if (entry->has_subframe2 && entry->subframe2.sf2.iode != issue) entry->has_subframe2 = 0;
    if (entry->has_subframe3 && entry->subframe3.sf3.iode != issue) entry->has_subframe3 = 0;
}

// A subframe 2 or 3 under the IODE already held is a repeat: nothing else is compared.
int32_t take_orbit_subframe(SatelliteEphemeris* entry, int32_t* held, SubframeRecord* slot, uint8_t held_iode,
                            const SubframeRecord& record, uint8_t iode) {
    // The held IODE may be left over from a dropped record, so it counts only while the flag is
    // set.
    if (*held && held_iode == iode) return kStoreNothingNew;
    *slot = record;
    *held = 1;
    drop_other_issues(entry, iode);
    return kStoreEphemerisTaken;
}

bool same_coefficients(const EphemerisStore& store, const Page18Fields& page) {
    for (int i = 0; i < 4; ++i) {
        if (store.alpha[i] != page.alpha[i] || store.beta[i] != page.beta[i]) return false;
    }
    return true;
}

int32_t take_page18(EphemerisStore* store, const Page18Fields& page) {
    // Only the ionosphere coefficients decide whether the page is new.
    if (store->iono_utc_valid && same_coefficients(*store, page)) return kStoreNothingNew;
    std::memcpy(store->alpha, page.alpha, sizeof store->alpha);
    std::memcpy(store->beta, page.beta, sizeof store->beta);
    store->a0 = page.a0;
    store->a1 = page.a1;
    store->tot = page.tot;
    store->wnt = page.wnt;
    store->leap_seconds = page.leap_seconds;
    store->iono_utc_valid = 1;
    return kStoreIonoUtcTaken;
}

}  // namespace

void ephemeris_store_init(EphemerisStore* store) {
    // Zero flags mean that nothing is held; ephemeris_store_add reads them, so this must run
    // before the first add.
    std::memset(store, 0, sizeof *store);
}

int32_t ephemeris_store_add(const SubframeDataRecord* record, EphemerisStore* store) {
    uint32_t words[10];
    std::memcpy(words, record->words, sizeof words);
    SubframeRecord subframe;
    if (interpret_subframe_raw(&subframe, record->sv_id, words) == 0) return kStoreBadSubframe;
    if (subframe.sv_id == 0 || subframe.sv_id > kMaxPrn) return kStoreBadPrn;
    SatelliteEphemeris* entry = &store->satellites[subframe.sv_id - 1];

    switch (subframe.subframe_id) {
    case 1:
        // A subframe 1 goes only into an empty place, whatever its IODC.
        if (entry->has_subframe1) return kStoreNothingNew;
        entry->subframe1 = subframe;
        entry->has_subframe1 = 1;
        drop_other_issues(entry, issue_of_clock(subframe));
        return kStoreEphemerisTaken;
    case 2:
        return take_orbit_subframe(entry, &entry->has_subframe2, &entry->subframe2, entry->subframe2.sf2.iode,
                                   subframe, subframe.sf2.iode);
    case 3:
        return take_orbit_subframe(entry, &entry->has_subframe3, &entry->subframe3, entry->subframe3.sf3.iode,
                                   subframe, subframe.sf3.iode);
    case 4:
        if (subframe.page_id != kPage18Id) return kStoreNothingNew;
        return take_page18(store, subframe.page18);
    default: return kStoreNothingNew;
    }
}

const SatelliteEphemeris* ephemeris_store_lookup(const EphemerisStore* store, uint32_t prn) {
    if (prn == 0 || prn > kMaxPrn) return nullptr;
    // An entry comes back even when nothing is held for the PRN, so check its flags before using
    // its records.
    return &store->satellites[prn - 1];
}

bool ephemeris_is_complete(const SatelliteEphemeris* entry) {
    // No issues are compared here, because ephemeris_store_add has already dropped the subframes
    // that differ.
    return entry->has_subframe1 && entry->has_subframe2 && entry->has_subframe3;
}

bool ephemeris_record_due(int32_t store_result, const SatelliteEphemeris* entry) {
    return store_result == kStoreEphemerisTaken && entry != nullptr && ephemeris_is_complete(entry);
}

bool ephemeris_broadcast_due(int32_t store_result, const SatelliteEphemeris* entry) {
    return store_result >= kStoreNothingNew && entry != nullptr && ephemeris_is_complete(entry);
}

}  // namespace skytrawl
