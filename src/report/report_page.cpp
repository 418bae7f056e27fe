// The page: head, verdict, the sections in order, and how the plots were binned.
#include <cstring>
#include <initializer_list>

#include "platform/path_names.h"
#include "release_version.h"
#include "report/page_parts.h"
#include "report/page_style.h"
#include "report/report.h"

namespace skytrawl {

// Reading stops at the terminator or after `limit` bytes, whichever comes first, so a fixed-size
// field without a terminator can be passed with its size. The result fits element text and
// double-quoted attribute values.
void put_escaped(FILE* out, const char* text, uint32_t limit) {
    for (uint32_t i = 0; i < limit && text[i] != '\0'; ++i) {
        const char ch = text[i];
        switch (ch) {
        case '&': std::fputs("&amp;", out); break;
        case '<': std::fputs("&lt;", out); break;
        case '>': std::fputs("&gt;", out); break;
        case '"': std::fputs("&quot;", out); break;
        default: {
            // Receivers' texts are bytes, not UTF-8: control bytes become '?' and bytes
            // above 127 their Latin-1 characters, so that the page stays valid UTF-8.
            const auto byte = static_cast<unsigned char>(ch);
            // Tab and newline fall in this range too, so they also come out as '?'.
            if (byte < 0x20 || byte == 0x7F) {
                std::fputc('?', out);
            } else if (byte >= 0x80) {
                // Byte 0xE9, for example, becomes &#xE9;, which is plain ASCII in the file.
                std::fprintf(out, "&#x%02X;", byte);
            } else {
                std::fputc(ch, out);
            }
            break;
        }
        }
    }
}

void put_receiver_text(FILE* out, const char* text, uint32_t limit) {
    for (uint32_t i = 0; i < limit && text[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            std::fputs("\\\\", out);
        } else if (byte < 0x20 || byte > 0x7E) {
            std::fprintf(out, "\\x%02X", byte);
        } else {
            put_escaped(out, text + i, 1);
        }
    }
}

// An empty whole gives 0 instead of a division by zero. The arithmetic is done in double, so 1 of
// 8 gives 12.5 and not a truncated 12.
double percent(uint64_t part, uint64_t whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// The receiver's solution is the source with the most fixes: old firmware sends MID 41
// without a fix beside a MID 2 that has one. On a tie MID 67 SID 1, then MID 41.
static const FixTrack* track_with_most_fixes(const ReportContext& c) {
    // The order of the candidates settles ties, because a later track needs strictly more fixes to
    // win.
    const FixTrack* best = &c.gnss;
    for (const FixTrack* t : {&c.geodetic, &c.ecef}) {
        // The second condition matters only while nobody has a fix: a track without messages then
        // gives way to the next one. With no GNSS messages and 50 geodetic ones, all without a
        // fix, the geodetic track wins and the ECEF track cannot displace it.
        if (t->fixes > best->fixes || (best->fixes == 0 && t->fixes == 0 && best->messages == 0)) best = t;
    }
    return best;
}

// The reference points into `c`, so it must not outlive the context.
const FixTrack& chosen_track(const ReportContext& c) {
    return *track_with_most_fixes(c);
}

const char* chosen_track_name(const ReportContext& c) {
    const FixTrack* t = track_with_most_fixes(c);
    // The track is recognised by its address inside `c`, which works because the selection returns
    // pointers to the context's own members.
    if (t == &c.gnss) return "MID 67 SID 1 (GNSS navigation solution)";
    return t == &c.geodetic ? "MID 41 (geodetic navigation data)" : "MID 2 (measured navigation data)";
}

void report_write_page(ReportContext* c, FILE* out, const FrameSearchCounts* given) {
    const FrameSearchCounts counts = given != nullptr ? *given : FrameSearchCounts{};
    settle_kind_counts(c);
    quality_finish(c->quality);
    const char* name = c->input_name[0] != '\0' ? c->input_name : "standard input";
    const char* base = file_name_in_path(name);

    std::fputs(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>skytrawl report: ",
        out);
    put_escaped(out, base);
    std::fprintf(out, "</title>\n<style>%s</style>\n</head>\n<body>\n", kPageStyle);
    std::fputs("<header class=\"top\"><div><h1>What is in ", out);
    put_escaped(out, base);
    std::fputs("</h1><p>A report of the SiRF binary log <code>", out);
    put_escaped(out, name);
    std::fputs("</code>, made by skytrawl in one pass.</p></div></header>\n<main>\n", out);
    write_verdict(out, *c, counts);
    std::fputs(
        "<nav class=\"sections\">Sections: <a href=\"#receiver\">Receiver</a><a href=\"#census\">Messages</a>"
        "<a href=\"#fix\">Fix</a><a href=\"#sky\">Sky</a><a href=\"#raw\">Raw measurements</a><a "
        "href=\"#quality\">Quality</a>"
        "<a href=\"#navigation\">Navigation data</a><a href=\"#outputs\">Outputs</a></nav>\n",
        out);
    write_receiver_section(out, *c);
    write_census_section(out, *c, counts);
    write_fix_section(out, *c);
    write_sky_section(out, *c);
    write_raw_section(out, *c);
    write_quality_section(out, *c);
    write_navigation_section(out, *c);
    write_outputs_section(out, *c);
    std::fprintf(
        out,
        "<p class=\"note\" id=\"binning\">Plots over time use %u bins over the run's span, decided as the "
        "run went: they start one second wide at the first time and double in width, neighbours merged, "
        "whenever a time falls past the last one; here each bin is %.0f s wide. Each point is the bin's "
        "mean; bands show its least and greatest value. The numbers in the tables come from every "
        "message, not from the bins.</p>\n",
        kTimeBins, c->axis.begun ? c->axis.width : 1.0);
    std::fprintf(out, "</main>\n<footer><p>skytrawl %s</p></footer>\n</body>\n</html>\n", kReleaseVersion);
}

}  // namespace skytrawl
