// The verdict, the receiver, the message census and the outputs' counts.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "codec/catalogue.h"
#include "epoch/gps_time.h"
#include "report/page_parts.h"

namespace skytrawl {

namespace {

// Writes the verdict, the receiver facts, the message census and the table of output counts, each
// as a finished HTML block. The section functions share no state of their own: they read the
// collected context, and two of them also take the frame search counts. The verdict chooses one
// headline through a chain of tests and then adds remarks with the figures behind it. The census
// merges per-MID tallies with a sorted copy of the MID/SID tallies into one table. Small helpers
// turn times, record names and tallies into text.
constexpr double kSecondsPerWeek = 604800.0;

// The four reasons summed here are the rows of the census's rejected table, so the verdict's
// figure equals the total of that table.
uint64_t rejected_candidates(const FrameSearchCounts& k) {
    return k.bad_length + k.bad_end + k.bad_checksum + k.cut_short;
}

void put_gps_time(FILE* out, double gps_seconds) {
    // The cast drops the fraction, which gives the whole weeks for times of 0 or later: 1209700 s
    // is week 2, and 100 s remain as the time of week.
    const int32_t week = static_cast<int32_t>(gps_seconds / kSecondsPerWeek);
    const double tow = gps_seconds - week * kSecondsPerWeek;
    CalendarTime t{};
    gps_time_to_calendar(week, tow, &t);
    // Seconds are padded to four characters including the decimal, so 5 s prints as 05.0.
    std::fprintf(out, "%04d-%02d-%02d %02d:%02d:%04.1f GPS (week %d, %.2f s)", t.year, t.month, t.day, t.hour,
                 t.minute, t.seconds, week, tow);
}

void put_utc(FILE* out, const UtcStamp& u) {
    // The millisecond field carries the whole seconds as well: 5500 prints as 05.5.
    std::fprintf(out, "%04u-%02u-%02u %02u:%02u:%04.1f UTC", u.year, u.month, u.day, u.hour, u.minute,
                 u.millisecond / 1000.0);
}

// "SoftwareVersionRecord" as "Software version".
void put_record_words(FILE* out, const char* record_name) {
    // The suffix is cut only from names longer than it, so a record called just "Record" keeps its
    // name.
    const size_t length = std::strlen(record_name);
    const size_t end =
        length > 6 && std::strcmp(record_name + length - 6, "Record") == 0 ? length - 6 : length;
    for (size_t i = 0; i < end; ++i) {
        const char ch = record_name[i];
        // A capital starts a new word unless the character before it is also a capital, which
        // keeps runs of capitals together. "ClockStatusRecord" becomes "Clock status". The casts
        // to unsigned char are needed because isupper and tolower are undefined for other negative
        // values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(ch)) &&
            !std::isupper(static_cast<unsigned char>(record_name[i - 1]))) {
            std::fputc(' ', out);
            std::fputc(std::tolower(static_cast<unsigned char>(ch)), out);
        } else {
            std::fputc(ch, out);
        }
    }
}

// A sid of -1 marks a row for the MID alone: its SID cell stays blank and the catalogue is asked
// with SID 0.
void census_row(FILE* out, uint32_t mid, int32_t sid, const KeyCensus& k) {
    // The caller runs through all 256 MIDs, so messages that never came are filtered out here.
    if (k.frames == 0) return;
    std::fprintf(out, "<tr><td class=\"n\">%u</td><td class=\"n\">", mid);
    if (sid >= 0) std::fprintf(out, "%d", sid);
    std::fputs("</td><td>", out);
    const auto* entry = catalogue_find(message_key(mid, sid >= 0 ? static_cast<uint32_t>(sid) : 0));
    if (entry != nullptr) {
        put_record_words(out, entry->record_name);
    } else {
        std::fputs("no layout", out);
    }
    std::fprintf(out, "</td><td class=\"n\">%llu</td><td class=\"n\">%llu</td></tr>\n",
                 static_cast<unsigned long long>(k.frames),
                 static_cast<unsigned long long>(k.undecoded + k.no_layout));
}

}  // namespace

void write_verdict(FILE* out, const ReportContext& c, const FrameSearchCounts& counts) {
    const FixTrack& track = chosen_track(c);
    const uint64_t rejected = rejected_candidates(counts);
    double phases_per_slip = 0.0;
    const bool slipping = phases_slip_too_often(*c.quality, &phases_per_slip);
    std::fputs("<div class=\"verdict\" id=\"verdict\"><strong>", out);
    if (c.frames == 0) {
        std::fputs("Nothing to use: no SiRF binary frame was found in this input.", out);
    } else if (c.kinds.rinex_epochs > 0 && c.kinds.rinex_nav_records > 0 &&
               2 * c.phase.valid >= c.phase.measurements && slipping) {
        std::fprintf(out,
                     "Good for code post-processing only: phases valid but slipping every %.0f observations "
                     "(see Quality).",
                     phases_per_slip);
    } else if (c.kinds.rinex_epochs > 0 && c.kinds.rinex_nav_records > 0 &&
               2 * c.phase.valid >= c.phase.measurements) {
        std::fputs(
            "Good for post-processing: raw measurements with valid carrier phase and broadcast ephemerides "
            "are both in the log.",
            out);
    } else if (c.kinds.rinex_epochs > 0 && c.kinds.rinex_nav_records > 0) {
        std::fputs(
            "Good for code post-processing only: raw measurements and broadcast ephemerides are in the log, "
            "but most carrier phases are not valid.",
            out);
    } else if (c.kinds.rinex_epochs > 0) {
        std::fputs(
            "Raw measurements are in the log, but no complete ephemeris: RINEX observations need "
            "navigation data from elsewhere.",
            out);
    } else if (c.measurements == 0 && track.fixes > 0) {
        std::fputs(
            "Positions only: raw measurements are off: the receiver must be set up to output MID 28 (see "
            "--setup).",
            out);
    } else if (c.measurements > 0) {
        std::fputs(
            "Raw measurements are in the log but form no epoch: MID 7 clock messages are missing or "
            "do not match them.",
            out);
    } else {
        std::fputs("Little to use: the log holds neither a fix nor raw measurements.", out);
    }
    std::fputs("</strong><ul>\n", out);
    if (c.frames > 0) {
        if (track.messages > 0) {
            std::fprintf(out, "<li>%.1f %% of %llu navigation solutions are fixes (%.1f %% 3D)",
                         percent(track.fixes, track.messages),
                         static_cast<unsigned long long>(track.messages),
                         percent(track.by_class[2], track.messages));
            if (track.fixes > 0)
                std::fprintf(out, "; 95 %% of them lie %s %.2f m %s their median",
                             spread_radius_under_cell(track.spread) ? "under" : "within",
                             spread_radius95(track.spread),
                             spread_radius_under_cell(track.spread) ? "from" : "of");
            std::fputs(".</li>\n", out);
        } else {
            std::fputs("<li>No navigation solution (MID 41 or MID 2) in the log.</li>\n", out);
        }
        if (c.measurements > 0) {
            std::fprintf(out,
                         "<li>%llu measurement epochs; %.1f %% of their carrier phases are valid.</li>\n",
                         static_cast<unsigned long long>(c.matched_epochs),
                         percent(c.phase.valid, c.phase.measurements));
            write_quality_verdict_line(out, *c.quality);
            // The observation kinds' own test of the byte order.
            if (byte_order_suspect(c.rtcm_epoch.tally)) {
                std::fprintf(
                    out,
                    "<li>The MID 28 measurement times look read in the wrong byte order: try the run %s "
                    "-2.</li>\n",
                    c.gsw230 ? "without" : "with");
            }
        }
        uint32_t complete = 0;
        for (const NavSatellite& s : c.nav) complete += s.complete > 0 ? 1 : 0;
        if (c.subframes == 0) {
            std::fputs(
                "<li>No navigation subframes (MID 8 or MID 56 SID 5): rinex-nav and the RTCM 1019 messages "
                "stay "
                "empty.</li>\n",
                out);
        } else {
            std::fprintf(out, "<li>Complete ephemerides for %u satellite%s.</li>\n", complete,
                         complete == 1 ? "" : "s");
        }
        if (rejected > c.frames / 10 + 10) {
            std::fprintf(out,
                         "<li>%llu rejected frame candidates against %llu frames: much of the input is not "
                         "SiRF binary, or the link damaged it.</li>\n",
                         static_cast<unsigned long long>(rejected),
                         static_cast<unsigned long long>(c.frames));
        }
    }
    std::fputs("</ul></div>\n", out);
}

void write_receiver_section(FILE* out, const ReportContext& c) {
    std::fputs(
        "<section id=\"receiver\"><h2>Receiver</h2>\n<p class=\"meaning\">Which receiver and firmware "
        "wrote the log, and over what time.</p>\n<dl class=\"facts\">\n<dt>Version text (MID 6)</dt><dd>",
        out);
    if (c.has_version) {
        put_receiver_text(out, c.version.sirf_version, sizeof c.version.sirf_version);
        if (c.version.customer_version[0] != '\0') {
            std::fputs(" / ", out);
            put_receiver_text(out, c.version.customer_version, sizeof c.version.customer_version);
        }
    } else {
        std::fputs("not in the log (the receiver sends MID 6 only at start or when polled)", out);
    }
    std::fputs("</dd>\n<dt>GPS time</dt><dd>", out);
    if (c.has_time) {
        put_gps_time(out, c.first_time);
        std::fputs(" to ", out);
        put_gps_time(out, c.last_time);
        const double span = c.last_time - c.first_time;
        std::fprintf(out, "; %.0f s (%.2f h)", span, span / 3600.0);
        if (weeks_guessed(c))
            std::fputs(
                "; the weeks inferred from 10-bit counts as the latest such week not after today (give "
                "--date YYYY-MM-DD, a day near the recording, if the dates are off)",
                out);
    } else {
        std::fputs("no message with a GPS time", out);
    }
    std::fputs("</dd>\n<dt>UTC (MID 41)</dt><dd>", out);
    if (c.has_utc) {
        put_utc(out, c.first_utc);
        std::fputs(" to ", out);
        put_utc(out, c.last_utc);
    } else {
        std::fputs("no MID 41 with a UTC time", out);
    }
    std::fprintf(
        out, "</dd>\n<dt>Byte order of doubles</dt><dd>%s</dd>\n",
        c.gsw230 ? "GSW 2.3.0 to 2.9.9 firmware order (-2 given)" : "the usual order (-2 not given)");
    if (c.clock_resets > 0) {
        std::fprintf(out,
                     "<dt>Clock set during the log</dt><dd>the receiver's time jumped %u time%s by more than "
                     "a week; the span and the plots start at the last jump</dd>\n",
                     c.clock_resets, c.clock_resets == 1 ? "" : "s");
    }
    if (c.times_refused > 0) {
        std::fprintf(out,
                     "<dt>Times left out</dt><dd>%llu messages with a time more than a week from the one "
                     "before (a damaged or unset clock)</dd>\n",
                     static_cast<unsigned long long>(c.times_refused));
    }
    std::fputs("</dl>\n</section>\n", out);
}

void write_census_section(FILE* out, const ReportContext& c, const FrameSearchCounts& counts) {
    const KeyCensus total = census_total(c);
    const uint64_t no_layout = total.no_layout, undecoded = total.undecoded;
    std::fprintf(
        out,
        "<section id=\"census\"><h2>Message census</h2>\n<p class=\"meaning\">What the receiver sent, "
        "frame by frame, and how much of the stream was not a frame.</p>\n<dl class=\"facts\">\n"
        "<dt>Frames</dt><dd id=\"frames\">%llu</dd>\n<dt>Frames without a layout</dt><dd>%llu</dd>\n"
        "<dt>Frames the decoder refused</dt><dd>%llu (too short, too long or a count too large)</dd>\n"
        "<dt>Empty frames</dt><dd>%llu</dd>\n<dt>Bytes skipped</dt><dd>%llu</dd>\n",
        static_cast<unsigned long long>(c.frames), static_cast<unsigned long long>(no_layout),
        static_cast<unsigned long long>(undecoded), static_cast<unsigned long long>(c.empty_frames),
        static_cast<unsigned long long>(bytes_outside_frames(counts)));
    // A hex-text capture is read as the bytes its lines spell; its other lines are counted.
    if (counts.hex_text) {
        std::fprintf(
            out,
            "<dt>Text lines skipped</dt><dd id=\"text-lines-skipped\">%llu (of a hex-text capture)</dd>\n",
            static_cast<unsigned long long>(counts.text_lines_skipped));
    }
    std::fputs("</dl>\n", out);
    std::fprintf(
        out,
        "<h3>Rejected frame candidates</h3>\n<p class=\"note\">A candidate is a 0xA0 0xA2 pair the search "
        "looked at. A stream that is not SiRF binary (NMEA text, a wrong speed, noise) makes many of "
        "them; a few in a good log are damaged frames.</p>\n<table id=\"rejected\"><tr><th>Reason</th>"
        "<th class=\"n\">Candidates</th></tr>\n"
        "<tr><td>checksum</td><td class=\"n\">%llu</td></tr>\n"
        "<tr><td>length above the largest payload</td><td class=\"n\">%llu</td></tr>\n"
        "<tr><td>no end sequence (0xB0 0xB3)</td><td class=\"n\">%llu</td></tr>\n"
        "<tr><td>cut short by the end of input</td><td class=\"n\">%llu</td></tr>\n</table>\n",
        static_cast<unsigned long long>(counts.bad_checksum),
        static_cast<unsigned long long>(counts.bad_length), static_cast<unsigned long long>(counts.bad_end),
        static_cast<unsigned long long>(counts.cut_short));
    std::fputs(
        "<h3>Frames by message</h3>\n<table id=\"messages\"><tr><th "
        "class=\"n\">MID</th>"
        "<th class=\"n\">SID</th><th>Message</th><th class=\"n\">Frames</th><th class=\"n\">Not "
        "decoded</th></tr>\n",
        out);
    // The pairs in MID and SID order.
    SidCensus sorted[kSidKeys];
    std::copy(c.sids, c.sids + c.sid_count, sorted);
    std::sort(sorted, sorted + c.sid_count, [](const SidCensus& a, const SidCensus& b) {
        return a.mid != b.mid ? a.mid < b.mid : a.sid < b.sid;
    });
    uint32_t next = 0;
    for (uint32_t mid = 0; mid < 256; ++mid) {
        census_row(out, mid, -1, c.mids[mid]);
        for (; next < c.sid_count && sorted[next].mid == mid; ++next)
            census_row(out, mid, static_cast<int32_t>(sorted[next].sid), sorted[next].census);
    }
    if (c.other_sids.frames > 0) {
        std::fprintf(
            out,
            "<tr><td colspan=\"3\">other MID/SID pairs (more than %u kinds)</td><td class=\"n\">%llu</td>"
            "<td class=\"n\">%llu</td></tr>\n",
            kSidKeys, static_cast<unsigned long long>(c.other_sids.frames),
            static_cast<unsigned long long>(c.other_sids.undecoded + c.other_sids.no_layout));
    }
    std::fputs("</table>\n</section>\n", out);
}

void write_outputs_section(FILE* out, const ReportContext& c) {
    struct Row {
        const char* id;
        const char* kind;
        const char* what;
        uint64_t count;
    };
    const Row rows[] = {
        {"dump", "dump", "messages (a labelled text may take several lines)", c.kinds.dump_messages},
        {"nmea", "nmea", "sentences", c.kinds.nmea_sentences},
        {"rinex", "rinex, rinex3", "observation epochs", c.kinds.rinex_epochs},
        {"rinex-nav", "rinex-nav, rinex3-nav", "ephemeris records", c.kinds.rinex_nav_records},
        {"rtcm-1002", "rtcm", "message 1002 frames (observations)", c.kinds.rtcm_1002},
        {"rtcm-1019", "rtcm", "message 1019 frames (ephemerides)", c.kinds.rtcm_1019},
        {"csv", "csv", "table rows (a satellite of an observation epoch)", c.kinds.csv_rows},
        {"track", "gpx, kml, geojson", "track points (fix seconds)", c.kinds.track_points},
    };
    std::fputs(
        "<section id=\"outputs\"><h2>What each output kind would produce</h2>\n<p class=\"meaning\">Counted "
        "by the same steps the kinds take (epochs, the ephemeris store, the sentence rules), without "
        "writing their text, over the whole log with each kind's defaults (no --start, --end, --interval, "
        "--align or --rtcm). A kind with 0 here writes nothing useful from this log.</p>\n"
        "<table id=\"kinds\"><tr><th>-o</th><th>Output</th><th class=\"n\">Count</th></tr>\n",
        out);
    for (const Row& row : rows) {
        if (row.count == kCountUnknown) {
            std::fprintf(out,
                         "<tr><td>%s</td><td>%s</td><td class=\"n\" id=\"count-%s\">not known</td></tr>\n",
                         row.kind, row.what, row.id);
            continue;
        }
        std::fprintf(out, "<tr><td>%s</td><td>%s</td><td class=\"n\" id=\"count-%s\">%llu</td></tr>\n",
                     row.kind, row.what, row.id, static_cast<unsigned long long>(row.count));
    }
    std::fputs("</table>\n</section>\n", out);
}

}  // namespace skytrawl
