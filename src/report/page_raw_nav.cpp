// The raw measurement and navigation data sections.
#include <cmath>

#include "report/page_parts.h"
#include "report/svg_plot.h"

namespace skytrawl {

namespace {

// Writes two page sections as HTML from counts and time-bin statistics that are already in the
// report context, which is read and not changed. The raw section prints its totals, then the
// carrier phase shares, then three plots. For each plot, one BinStats member is unpacked from the
// bins into mean, low and high arrays that the next plot reuses. The navigation section adds up
// the per-satellite tallies for its summary and then walks the same satellites again for its
// table. Output goes straight to the stream, so the order of statements is the order on the page.
void stats_series(const RawBin* bins, const BinStats RawBin::*member, double* mean, double* low,
                  double* high) {
    // Runs over the full kTimeBins, not just the bins in use, because the caller hands in
    // uninitialised arrays and each entry has to be set.
    for (uint32_t b = 0; b < kTimeBins; ++b) {
        const BinStats& s = bins[b].*member;
        // An empty bin becomes NaN, so that it can't be taken for a real reading of 0, which is a
        // possible value for a bias or a drift.
        mean[b] = s.count ? bin_mean(s) : NAN;
        if (low != nullptr) low[b] = s.count ? s.min : NAN;
        if (high != nullptr) high[b] = s.count ? s.max : NAN;
    }
}

// The label is printed unescaped, so a caller has to pass text that is already valid HTML. With a
// total of 0 the share reads 0.0.
void phase_row(FILE* out, const char* what, uint64_t count, uint64_t total) {
    std::fprintf(out, "<tr><td>%s</td><td class=\"n\">%llu</td><td class=\"n\">%.1f %%</td></tr>\n", what,
                 static_cast<unsigned long long>(count), percent(count, total));
}

}  // namespace

void write_raw_section(FILE* out, const ReportContext& c) {
    std::fprintf(
        out,
        "<section id=\"raw\"><h2>Raw measurements</h2>\n<p class=\"meaning\">What RINEX and RTCM are "
        "made of: pseudoranges and carrier phases (MID 28), closed into epochs by the clock (MID 7). "
        "Carrier-phase positioning needs valid, continuously locked phases.</p>\n<dl class=\"facts\">\n"
        "<dt>Measurements (MID 28)</dt><dd>%llu</dd>\n<dt>Clock messages (MID 7)</dt><dd>%llu</dd>\n"
        "<dt>Epochs</dt><dd id=\"epochs\">%llu with at least one measurement of the clock's time</dd>\n"
        "<dt>Measurements of another epoch</dt><dd>%llu (dropped, as the observation kinds drop them)</dd>\n",
        static_cast<unsigned long long>(c.measurements), static_cast<unsigned long long>(c.clock_messages),
        static_cast<unsigned long long>(c.matched_epochs),
        static_cast<unsigned long long>(c.stray_measurements));
    // Left out when the count is 0, so a log with no such channels shows no row for them.
    if (c.bad_channels > 0) {
        std::fprintf(out, "<dt>Channel numbers above 11</dt><dd>%llu (skipped)</dd>\n",
                     static_cast<unsigned long long>(c.bad_channels));
    }
    if (c.measurements > 0) {
        std::fprintf(
            out,
            "<dt>Implausible measurement times</dt><dd>%llu (many of them mean the wrong byte order)</dd>\n",
            static_cast<unsigned long long>(c.rtcm_epoch.tally.implausible_times));
    }
    std::fputs("</dl>\n", out);
    // The function carries on after this notice: the phase table and the plots are still written,
    // with zero counts and empty bins, so the section keeps its layout.
    if (c.measurements == 0) {
        std::fputs(
            "<p><strong>Raw measurements are off:</strong> the receiver sent no MID 28. It must be set up to "
            "output them before RINEX observations or RTCM 1002 can be made.</p>\n",
            out);
    }
    // Shares are taken of the phase census's own measurement count, not of c.measurements, which
    // also includes measurements that were dropped from epochs.
    const PhaseCensus& p = c.phase;
    std::fputs(
        "<h3>Carrier phase</h3>\n<table id=\"phase\"><tr><th>Measurements in epochs</th><th "
        "class=\"n\">Count</th>"
        "<th class=\"n\">Share</th></tr>\n",
        out);
    // The four rows share one denominator and can be compared directly: 150 valid out of 200
    // prints 75.0 %.
    phase_row(out, "valid: a phase, continuously locked, no phase errors", p.valid, p.measurements);
    phase_row(out, "a phase, but the sync flags say lock was lost", p.no_lock, p.measurements);
    phase_row(out, "a phase with phase errors counted (50 marks it unusable)", p.phase_errors,
              p.measurements);
    phase_row(out, "no carrier phase measured (0)", p.no_phase, p.measurements);
    std::fputs("</table>\n", out);

    // One set of buffers serves three plots. Each series must be written out before stats_series
    // fills the arrays for the next, or a plot would show another quantity's values.
    double mean[kTimeBins], low[kTimeBins], high[kTimeBins];
    stats_series(c.raw, &RawBin::satellites, mean, low, high);
    std::fputs("<h3>Satellites per epoch</h3>\n", out);
    TimeSeries s{"satellites", mean, low, high, 2};
    write_time_plot(out, "satellites-per-epoch", "Satellites per epoch", "satellites", c.axis, &s, 1, true);
    std::fputs("<h3>Clock bias</h3>\n", out);
    stats_series(c.raw, &RawBin::clock_bias, mean, low, high);
    s = {"bias", mean, low, high, 0};
    write_time_plot(out, "clock-bias", "Receiver clock bias, microseconds (MID 7)", "&#181;s", c.axis, &s, 1);
    std::fputs("<h3>Clock drift</h3>\n", out);
    stats_series(c.raw, &RawBin::clock_drift, mean, low, high);
    s = {"drift", mean, low, high, 1};
    write_time_plot(out, "clock-drift", "Receiver clock drift, Hz (MID 7)", "Hz", c.axis, &s, 1);
    std::fputs("</section>\n", out);
}

void write_navigation_section(FILE* out, const ReportContext& c) {
    uint32_t complete = 0;
    uint64_t parity = 0, unknown = 0;
    for (const NavSatellite& s : c.nav) {
        // Counts satellites, not ephemerides: one with three complete ephemerides adds 1 here and
        // shows 3 in its table row.
        complete += s.complete > 0 ? 1 : 0;
        parity += s.parity_failed;
        unknown += s.unknown_pages;
    }
    std::fprintf(
        out,
        "<section id=\"navigation\"><h2>Navigation data</h2>\n<p class=\"meaning\">The broadcast "
        "ephemerides (MID 8 and MID 56 SID 5 subframes) that RINEX navigation files and RTCM 1019 are "
        "made of; without them positions from the observations need an ephemeris from elsewhere.</p>\n"
        "<dl class=\"facts\"><dt>Subframes</dt><dd>%llu</dd>\n<dt>Failing the preamble or parity</dt>"
        "<dd id=\"parity-failed\">%llu</dd>\n<dt>Sound but of a page not used</dt><dd>%llu</dd>\n"
        "<dt>Satellites with a complete ephemeris</dt><dd id=\"complete\">%u</dd>\n"
        "<dt>Ionosphere and UTC (page 18)</dt><dd>%s</dd>\n</dl>\n",
        static_cast<unsigned long long>(c.subframes), static_cast<unsigned long long>(parity),
        static_cast<unsigned long long>(unknown), complete, c.iono_utc_seen ? "received" : "not received");
    std::fputs(
        "<table id=\"ephemerides\"><tr><th>PRN</th><th class=\"n\">Subframes</th><th class=\"n\">Failing "
        "parity</th><th class=\"n\">Complete ephemerides</th><th>Issues of data</th></tr>\n",
        out);
    // PRNs start at 1 and the array at 0, so PRN 1 is nav[0] and PRN kMaxPrn is the last entry
    // read.
    for (uint32_t prn = 1; prn <= kMaxPrn; ++prn) {
        const NavSatellite& s = c.nav[prn - 1];
        // A satellite that sent no subframe gets no row.
        if (s.subframes == 0) continue;
        std::fprintf(
            out,
            "<tr><td>%u</td><td class=\"n\">%llu</td><td class=\"n\">%llu</td><td class=\"n\">%llu</td><td>",
            prn, static_cast<unsigned long long>(s.subframes),
            static_cast<unsigned long long>(s.parity_failed), static_cast<unsigned long long>(s.complete));
        // issue_count can run past the number of issues listed, so the loop is capped at
        // kIssuesKept. With a count of kIssuesKept + 3, the kept ones are printed, followed by
        // "and 3 more".
        const uint32_t listed = s.issue_count < kIssuesKept ? s.issue_count : kIssuesKept;
        for (uint32_t i = 0; i < listed; ++i) std::fprintf(out, "%s%u", i == 0 ? "" : ", ", s.issues[i]);
        if (s.issue_count > listed) std::fprintf(out, " and %u more", s.issue_count - listed);
        std::fputs("</td></tr>\n", out);
    }
    std::fputs("</table>\n</section>\n", out);
}

}  // namespace skytrawl
