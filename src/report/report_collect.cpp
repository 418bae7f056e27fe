// The report's packet handler: every packet decoded once, its facts added to fixed-size
// tallies and time bins; the kinds' counts come from the kinds' own steps.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "codec/message_key.h"
#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "codec/status.h"
#include "dump/dump.h"
#include "epoch/message_log.h"
#include "fix/earth_position.h"
#include "navmsg/parity.h"
#include "report/report.h"
#include "report/report_context.h"
#include "table/csv_rows.h"

namespace skytrawl {

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr int32_t kWeekCounts = 1024;    // a week below this is a 10-bit count
constexpr uint32_t kPhaseUnusable = 50;  // the receiver's mark of an unusable carrier phase
constexpr uint32_t kPhaseLockSyncBit = 0x2;

// Finds the tally for a frame's key, adding a row when a pair is first seen. The payload must hold
// at least one byte. A one-byte frame whose MID should carry a SID is counted under the MID alone,
// and pairs that come after the table is full share other_sids.
KeyCensus& census_of(ReportContext* c, const Packet& packet) {
    const uint32_t mid = packet.payload[0];
    if (!mid_carries_sid(mid) || packet.length < 2) return c->mids[mid];
    const uint32_t sid = packet.payload[1];
    for (uint32_t i = 0; i < c->sid_count; ++i) {
        if (c->sids[i].mid == mid && c->sids[i].sid == sid) return c->sids[i].census;
    }
    if (c->sid_count == kSidKeys) return c->other_sids;
    SidCensus& added = c->sids[c->sid_count++];
    added.mid = mid;
    added.sid = sid;
    return added.census;
}

// Only the low three bits select the class, so callers may pass a whole mode field: 12 has the low
// bits 4 and counts as 3D.
uint32_t fix_class(uint32_t fix_kind) {
    switch (fix_kind & 7u) {
    case 0: return 0;  // no fix
    case 4:
    case 6: return 2;   // 3D
    case 7: return 3;   // dead reckoning
    default: return 1;  // 2D
    }
}

void merge_fix_bin(FixBin* into, const FixBin& other) {
    for (uint32_t k = 0; k < kFixClasses; ++k) into->kinds[k] += other.kinds[k];
    merge_stats(&into->height, other.height);
    into->east_sum += other.east_sum;
    into->north_sum += other.north_sum;
    into->positions += other.positions;
}

// Adds sums and counts rather than averages, so the mean C/N0 of the merged bin stays weighted by
// its reports. A position cannot be summed: when both bins have one, that of `other` is kept.
void merge_sky_bin(SkyBin* into, const SkyBin& other) {
    into->cno_count += other.cno_count;
    into->cno_sum += other.cno_sum;
    if (other.placed) {
        into->azimuth = other.azimuth;
        into->elevation = other.elevation;
        into->placed = 1;
    }
}

void merge_raw_bin(RawBin* into, const RawBin& other) {
    merge_stats(&into->satellites, other.satellites);
    merge_stats(&into->clock_bias, other.clock_bias);
    merge_stats(&into->clock_drift, other.clock_drift);
}

// All series are indexed through the one shared axis, so each has to be merged whenever its width
// doubles; one left out would show its old bins at the wrong times. Satellite rows from sky_used
// on are still empty and need no merge.
void double_every_series(ReportContext* c) {
    double_width(&c->axis);
    merge_pairs(c->gnss.bins, merge_fix_bin);
    merge_pairs(c->geodetic.bins, merge_fix_bin);
    merge_pairs(c->ecef.bins, merge_fix_bin);
    for (uint32_t s = 0; s < c->sky_used; ++s) merge_pairs(c->sky[s].bins, merge_sky_bin);
    merge_pairs(c->raw, merge_raw_bin);
}

// Empties every plot over time, for a clock the receiver set during the log.
void restart_time_series(ReportContext* c) {
    // Only what is plotted over time is emptied. Message totals, fix classes and the position
    // spreads do not depend on the clock and carry on.
    c->axis = TimeAxis{};
    for (FixTrack* track : {&c->gnss, &c->geodetic, &c->ecef}) {
        for (FixBin& bin : track->bins) bin = FixBin{};
    }
    for (uint32_t s = 0; s < c->sky_used; ++s) {
        for (SkyBin& bin : c->sky[s].bins) bin = SkyBin{};
    }
    for (RawBin& bin : c->raw) bin = RawBin{};
    // With has_time at 0 the next time becomes the new first_time. last_time has to go back to 0
    // as well, or a new clock earlier than the old one could not replace it.
    c->has_time = 0;
    c->last_time = 0;
    ++c->clock_resets;
}

// Times in a row that must agree on a new clock before the plots start again on it.
constexpr uint32_t kNewClockVotes = 10;

// Takes the GPS time of a message into the span; its time bin, or -1 for a time more
// than a week away from the last one (a damaged or unset clock), which is not plotted.
// Receivers start on a default time and set their clock from the sky later: once ten
// refused times in a row agree, the plots start again on the new clock.
int32_t place_time(ReportContext* c, double time) {
    if (!std::isfinite(time)) return -1;
    // The first time is accepted unchecked, as there is nothing to compare it with. After that the
    // reference is the greatest time accepted, not the most recent one.
    if (c->has_time && std::fabs(time - c->last_time) > kSecondsPerWeek) {
        ++c->times_refused;
        // Each refused time is compared with the refused one before it, so a new clock may run on
        // while it gathers votes. One that disagrees starts the vote again at 1.
        const bool agrees = c->new_clock_votes > 0 && std::fabs(time - c->new_clock) <= kSecondsPerWeek;
        c->new_clock_votes = agrees ? c->new_clock_votes + 1 : 1;
        c->new_clock = time;
        // Nine agreeing times return -1; the tenth falls through and becomes the first time on the
        // emptied plots.
        if (c->new_clock_votes < kNewClockVotes) return -1;
        restart_time_series(c);
    }
    // An accepted time cancels the vote, so refusals scattered among good times do not add up to a
    // restart.
    c->new_clock_votes = 0;
    if (!c->has_time) {
        c->has_time = 1;
        c->first_time = time;
    }
    if (time > c->last_time || c->last_time == 0) c->last_time = time;
    if (time < c->first_time) c->first_time = time;
    // The axis must be wide enough before the bin is looked up. The number of doublings is worked
    // out once, before the series are merged.
    for (uint32_t n = doublings_needed(c->axis, time); n > 0; --n) double_every_series(c);
    return static_cast<int32_t>(bin_index(&c->axis, time));
}

// A time of week; a 10-bit week count (MIDs 2 and 4, and MID 41 of older firmware) is
// completed as the nmea kind completes it: nearest the last full week the receiver
// reported, before one nearest --date, else the latest such week not after today.
double time_of_week(ReportContext* c, int32_t message_week, double tow) {
    const bool ten_bit = message_week >= 0 && message_week < kWeekCounts;
    const int32_t week =
        ten_bit ? resolve_week(&c->weeks, static_cast<uint32_t>(message_week)) : message_week;
    return week * kSecondsPerWeek + tow;
}

// Adds one navigation message to its track. Each track has its own spread, so east and north are
// relative to that track's own first fix and the offsets of two tracks have different origins.
void add_fix(FixTrack* track, int32_t bin, uint32_t fix_kind, const double ecef[3], double height) {
    ++track->messages;
    const uint32_t cls = fix_class(fix_kind);
    ++track->by_class[cls];
    // The class is counted before the return below, so messages without a fix still show in the
    // bin.
    if (bin >= 0) ++track->bins[bin].kinds[cls];
    if (cls == 0) return;
    ++track->fixes;
    // The spread takes the fix even when its time was refused; only the plots need a valid bin.
    const LocalPosition local = spread_add(&track->spread, ecef);
    if (bin < 0) return;
    FixBin& b = track->bins[bin];
    bin_add(&b.height, height);
    b.east_sum += local.east;
    b.north_sum += local.north;
    ++b.positions;
}

void take_utc(ReportContext* c, const UtcStamp& utc) {
    // A year of 0 is taken as no UTC, and leaves the first and last stamps as they were.
    if (utc.year == 0) return;
    if (!c->has_utc) c->first_utc = utc;
    c->last_utc = utc;
    c->has_utc = 1;
}

void take_geodetic(ReportContext* c, const GeodeticNavigationRecord& r) {
    if (r.extended_week >= kWeekCounts) take_full_week(&c->weeks, r.extended_week);
    const int32_t bin = place_time(c, time_of_week(c, r.extended_week, r.gps_tow / 1000.0));
    take_utc(c, {r.utc_year, r.utc_month, r.utc_day, r.utc_hour, r.utc_minute, r.utc_second});
    double ecef[3];
    const double height = r.altitude_ellipsoid / 100.0;
    ecef_from_geodetic({r.latitude * 1e-7, r.longitude * 1e-7, height}, ecef);
    add_fix(&c->geodetic, bin, r.nav_type, ecef, height);
}

void take_gnss_solution(ReportContext* c, const GnssNavigationSolutionRecord& r) {
    take_full_week(&c->weeks, r.gps_week);
    const int32_t bin = place_time(c, time_of_week(c, r.gps_week, r.gps_tow / 1000.0));
    take_utc(c, {r.utc_year, r.utc_month, r.utc_day, r.utc_hour, r.utc_minute, r.utc_second});
    double ecef[3];
    const double height = r.altitude_ellipsoid / 100.0;
    ecef_from_geodetic({r.latitude * 1e-7, r.longitude * 1e-7, height}, ecef);
    add_fix(&c->gnss, bin, static_cast<uint32_t>(gnss_fix_kind(r)), ecef, height);
}

void take_ecef(ReportContext* c, const MeasuredNavigationRecord& r) {
    const int32_t bin = place_time(c, time_of_week(c, r.gps_week, r.gps_tow / 100.0));
    const double ecef[3] = {static_cast<double>(r.x_position), static_cast<double>(r.y_position),
                            static_cast<double>(r.z_position)};
    add_fix(&c->ecef, bin, r.mode1, ecef, geodetic_from_ecef(ecef[0], ecef[1], ecef[2]).height);
}

// Finds a satellite's plot row, or gives it the next free one. The table holds row + 1 so that its
// zeroed start means no row: the first satellite stores 1 and uses sky[0]. Returns nullptr for a
// new satellite once all rows are taken.
SkySatellite* sky_satellite(ReportContext* c, uint32_t system, uint32_t sv_id) {
    uint8_t& slot = c->sky_slot[system % kSkySystems][sv_id & 0xFF];
    if (slot == 0) {
        if (c->sky_used == kSkySatellites) return nullptr;
        c->sky[c->sky_used].system = system % kSkySystems;
        c->sky[c->sky_used].sv_id = sv_id;
        slot = static_cast<uint8_t>(++c->sky_used);
    }
    return &c->sky[slot - 1];
}

// One satellite's report: its C/N0 and, when `placed`, where it stands.
void take_sky_report(ReportContext* c, int32_t bin, uint32_t system, uint32_t sv_id, float cno, bool placed,
                     float azimuth, float elevation) {
    SkySatellite* sat = sky_satellite(c, system, sv_id);
    if (sat == nullptr) {
        ++c->sky_unplotted;
        return;
    }
    // The report count and best C/N0 cover the whole log, so they are updated before a refused
    // time ends the work.
    ++sat->reports;
    if (cno > sat->best_cno) sat->best_cno = cno;
    if (bin < 0) return;
    SkyBin& b = sat->bins[bin];
    b.cno_sum += cno;
    ++b.cno_count;
    if (placed) {
        b.azimuth = static_cast<uint16_t>(std::lround(azimuth * 10.0f));
        b.elevation = static_cast<int16_t>(std::lround(elevation * 10.0f));
        b.placed = 1;
    }
}

void take_tracker(ReportContext* c, const TrackerDataRecord& r) {
    ++c->tracker_messages;
    const int32_t bin = place_time(c, time_of_week(c, r.gps_week, r.gps_tow / 100.0));
    // The channel count comes from the message, so it is limited to the size of the array.
    const uint32_t channels = r.channel_count < kChannelsWide ? r.channel_count : kChannelsWide;
    for (uint32_t i = 0; i < channels; ++i) {
        const TrackerChannel& channel = r.channels[i];
        if (channel.sv_id == 0 || channel.cno[0] == 0) continue;  // as GSV counts them
        // Averages the samples that are not zero: 40, 42 and zeros give 82 / 2 = 41. The check
        // above guarantees that the first sample counts, so the division is not by zero.
        uint32_t sum = 0, count = 0;
        for (uint8_t sample : channel.cno) {
            if (sample != 0) {
                sum += sample;
                ++count;
            }
        }
        // PRNs from 120 are the augmentation satellites.
        const uint32_t system = channel.sv_id >= 120 ? 1 : 0;
        // Azimuth comes in steps of 1.5 degrees and elevation in steps of 0.5, so raw 120 and 90
        // mean 180 and 45 degrees. When both are zero the satellite is taken as having no position
        // yet.
        take_sky_report(c, bin, system, channel.sv_id, static_cast<float>(sum) / static_cast<float>(count),
                        channel.elevation != 0 || channel.azimuth != 0, channel.azimuth * 1.5f,
                        channel.elevation * 0.5f);
    }
}

void take_satellite_data(ReportContext* c, const GnssSatelliteDataRecord& r) {
    ++c->satellite_messages;
    const int32_t bin = place_time(c, time_of_week(c, r.gps_week, r.gps_tow / 1000.0));
    for (const GnssSatellite& s : r.satellites) {
        // The loop runs over the whole array, so unused entries are dropped here along with
        // satellites without a signal.
        if (s.info == 0 || s.cno == 0) continue;
        take_sky_report(c, bin, static_cast<uint32_t>(gnss_system(s)), gnss_satellite_number(s),
                        s.cno / 10.0f, s.azimuth != 0 || s.elevation != 0, s.azimuth / 10.0f,
                        s.elevation / 10.0f);
    }
}

void take_measurement(ReportContext* c, const NavLibMeasurementRecord& r) {
    ++c->measurements;
    if (r.channel >= kEpochChannelCount) {
        ++c->bad_channels;  // the observation kinds report and skip it
        return;
    }
    store_measurement(&c->rtcm_epoch, r);
    // Once observing, the rinex kind's epoch is emptied at every MID 7 as the rtcm kind's
    // is: the two hold the same slots, and the rtcm epoch stands for both.
    if (!c->rinex_epoch.observing) store_measurement(&c->rinex_epoch, r);
}

// Puts each measurement in exactly one state, the first that applies: one with a phase, a nonzero
// error count and no lock counts under phase_errors, not no_lock.
void count_phase(PhaseCensus* p, const ChannelSlot& slot) {
    ++p->measurements;
    // Slots with a pseudorange of 0.0 are empty: the epoch steps never fill them.
    if (slot.carrier_phase == 0.0) {
        ++p->no_phase;
    } else if (slot.phase_error_count != 0) {
        ++p->phase_errors;
    } else if ((slot.sync_flags & kPhaseLockSyncBit) == 0) {
        ++p->no_lock;
    } else {
        ++p->valid;
    }
}

// What the rinex and csv kinds write of an epoch they closed: an epoch record, and a
// row per satellite, by their own rules.
void count_closed_epoch(ReportContext* c, const ObservationEpoch& epoch) {
    if (!epoch_has_observations(epoch)) return;
    ++c->kinds.rinex_epochs;
    c->kinds.csv_rows += epoch_row_count(epoch);
}

// The observation kinds' epoch steps: MID 7 closes the epoch the MID 28s filled. The
// rtcm kind checks and empties it at every MID 7; the rinex and csv kinds keep the slots
// until the observations start, so each has its own epoch here until then. All send
// observations only from that start on.
void take_clock(ReportContext* c, const ClockStatusRecord& r) {
    ++c->clock_messages;
    if (clock_has_gps_time(r)) take_full_week(&c->weeks, r.gps_week);
    const int32_t bin = place_time(c, time_of_week(c, r.gps_week, r.gps_tow / 100.0));
    if (bin >= 0) {
        bin_add(&c->raw[bin].clock_bias, r.clock_bias / 1000.0);
        bin_add(&c->raw[bin].clock_drift, r.clock_drift);
    }

    ObservationEpoch& kept = c->rinex_epoch;
    const bool in_step = kept.observing;  // emptied with the rtcm epoch since the start
    ObservationEpoch& epoch = c->rtcm_epoch;
    set_epoch_clock(&epoch, r);
    uint32_t occupied = 0;
    for (const ChannelSlot& slot : epoch.slots) occupied += slot.in_use != 0 ? 1 : 0;
    const uint32_t matched = check_epoch_consistency(&epoch, nullptr);
    c->stray_measurements += occupied - matched;
    if (matched > 0) {
        ++c->matched_epochs;
        for (const ChannelSlot& slot : epoch.slots) {
            if (slot.in_use != 0) count_phase(&c->phase, slot);
        }
        if (bin >= 0) bin_add(&c->raw[bin].satellites, matched);
    }
    if (epoch_has_observations(epoch)) ++c->kinds.rtcm_1002;
    if (in_step) count_closed_epoch(c, epoch);
    reset_epoch(&epoch);
    if (in_step) return;

    if (close_kept_epoch(&kept, r, nullptr)) {
        count_closed_epoch(c, kept);
        reset_epoch(&kept);
    }
}

void note_issue(NavSatellite* sat, uint32_t issue) {
    // issue_count can grow past the array, so the search is limited to the entries stored: a count
    // of 8 still searches 6.
    const uint32_t kept = sat->issue_count < kIssuesKept ? sat->issue_count : kIssuesKept;
    for (uint32_t i = 0; i < kept; ++i) {
        if (sat->issues[i] == issue) return;
    }
    if (sat->issue_count < kIssuesKept) sat->issues[sat->issue_count] = issue;
    ++sat->issue_count;
}

// The navigation kinds' step: the ephemeris store, as rinex-nav and rtcm feed it.
void take_subframe(ReportContext* c, const SubframeDataRecord& r) {
    ++c->subframes;
    const int32_t result = ephemeris_store_add(&r, &c->store);
    if (result == kStoreBadPrn) {
        ++c->nav_bad_prn;
        return;
    }
    const SatelliteEphemeris* entry = ephemeris_store_lookup(&c->store, r.sv_id);
    NavSatellite* sat = entry != nullptr ? &c->nav[r.sv_id - 1] : nullptr;
    if (sat != nullptr) ++sat->subframes;
    if (result == kStoreBadSubframe) {
        uint32_t words[10];
        std::memcpy(words, r.words, sizeof words);
        if (sat != nullptr) ++(subframe_words_check(words) ? sat->unknown_pages : sat->parity_failed);
        return;
    }
    if (result == kStoreIonoUtcTaken) c->iono_utc_seen = 1;
    if (entry == nullptr) return;
    if (ephemeris_broadcast_due(result, entry)) ++c->kinds.rtcm_1019;
    if (ephemeris_record_due(result, entry)) {
        ++c->kinds.rinex_nav_records;
        ++sat->complete;
        note_issue(sat, entry->subframe2.sf2.iode);
    }
}

void count_track_point(void* target, const SecondFix& fix) {
    if (fix.sound) ++static_cast<ReportContext*>(target)->kinds.track_points;
}

}  // namespace

void* report_context_create(const KindSetup& setup) {
    ReportContext* c = new (std::nothrow) ReportContext{};
    if (c == nullptr) return nullptr;
    const char* input_name = setup.input_path;
    std::snprintf(c->input_name, sizeof c->input_name, "%s", input_name != nullptr ? input_name : "");
    c->gsw230 = setup.decode_options != 0 ? 1 : 0;
    c->weeks = week_resolution_start(setup.date_given ? setup.recording_day : kNoDay, setup.now);
    c->quiet = setup.quiet;
    c->rtcm_epoch = ObservationEpoch{};
    c->rinex_epoch = ObservationEpoch{};
    ephemeris_store_init(&c->store);
    c->quality = static_cast<QualityFigures*>(std::calloc(1, sizeof(QualityFigures)));
    c->sky = static_cast<SkySatellite*>(std::calloc(kSkySatellites, sizeof(SkySatellite)));
    if (c->quality == nullptr || c->sky == nullptr) {
        report_context_release(c);
        return nullptr;
    }
    quality_init(c->quality, setup.qc.mask_degrees, &c->store);
    FixSourceSettings fixes;
    fixes.recording_day = setup.date_given ? setup.recording_day : kNoDay;
    fixes.now = setup.now;
    fixes.quiet = true;
    fix_source_start(&c->fixes, fixes);
    return c;
}

void report_context_release(void* opaque) {
    auto* context = static_cast<ReportContext*>(opaque);
    if (context == nullptr) return;
    std::free(context->quality);
    std::free(context->sky);
    delete context;
}

void settle_kind_counts(ReportContext* c) {
    const bool known = c->counts_given && c->counts.kinds.nmea_known;
    c->kinds.nmea_sentences = known ? c->counts.kinds.nmea_sentences : kCountUnknown;
}

KeyCensus census_total(const ReportContext& c) {
    KeyCensus total = c.other_sids;
    auto add = [&total](const KeyCensus& k) {
        total.frames += k.frames;
        total.undecoded += k.undecoded;
        total.no_layout += k.no_layout;
    };
    for (const KeyCensus& k : c.mids) add(k);
    for (uint32_t i = 0; i < c.sid_count; ++i) add(c.sids[i].census);
    return total;
}

void report_count_frame(void* opaque, const Packet& packet, uint32_t status) {
    auto* c = static_cast<ReportContext*>(opaque);
    ++c->frames;
    if (packet.length == 0) {
        ++c->empty_frames;
        return;
    }
    KeyCensus& census = census_of(c, packet);
    ++census.frames;
    if (status == kStatusNoLayout) {
        ++census.no_layout;
    } else if (status != kStatusOk) {
        ++census.undecoded;
    }
}

void report_handle_message(void* opaque, const DecodedMessage& message, FILE*) {
    auto* c = static_cast<ReportContext*>(opaque);
    const MessageRecord& record = message.record;
    if (dump_writes_line(message)) ++c->kinds.dump_messages;
    quality_take_message(c->quality, message);
    fix_source_take(&c->fixes, message.key, record, message.record_length, FixSink{count_track_point, c});
    switch (message.key) {
    case message_key(2): take_ecef(c, record_as<MeasuredNavigationRecord>(record)); break;
    case message_key(4): take_tracker(c, record_as<TrackerDataRecord>(record)); break;
    case message_key(6):
        c->version = record_as<SoftwareVersionRecord>(record);
        c->has_version = 1;
        break;
    case message_key(7): take_clock(c, record_as<ClockStatusRecord>(record)); break;
    case message_key(8):
    case message_key(56, 5): take_subframe(c, record_as<SubframeDataRecord>(record)); break;
    case message_key(28): take_measurement(c, record_as<NavLibMeasurementRecord>(record)); break;
    case message_key(41): take_geodetic(c, record_as<GeodeticNavigationRecord>(record)); break;
    case message_key(67, 1): take_gnss_solution(c, record_as<GnssNavigationSolutionRecord>(record)); break;
    case message_key(67, 16): take_satellite_data(c, record_as<GnssSatelliteDataRecord>(record)); break;
    default: break;
    }
}

void report_take_counts(void* opaque, const RunCounts& counts) {
    auto* c = static_cast<ReportContext*>(opaque);
    c->counts = counts;
    c->counts_given = true;
}

void report_finish(void* opaque, FILE* output) {
    auto* c = static_cast<ReportContext*>(opaque);
    fix_source_finish(&c->fixes, FixSink{count_track_point, c});
    report_write_page(c, output, c->counts_given ? &c->counts.frames : nullptr);
    if (weeks_guessed(*c) && !c->quiet) {
        std::fprintf(
            stderr,
            "skytrawl: %sthe GPS weeks of the report were inferred from their 10-bit counts as the latest "
            "such "
            "week not after today; give --date YYYY-MM-DD (a day near the recording) if the dates are off\n",
            message_log_prefix());
    }
}

}  // namespace skytrawl
