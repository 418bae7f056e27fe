// What the page says about small logs built frame by frame, through the built program:
// the spread measured from the median position (a cold-start fix far off does not move
// it), a spread below one histogram cell, the receiver's version text as printable
// ASCII, and 10-bit GPS weeks dated by --date or inferred with one line of advice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

#include "report/page_reading.h"
#include "support/external_tools.h"
#include "support/frame_builder.h"
#include "support/program_run.h"

namespace {

struct Fix {
    int32_t latitude;   // degrees x 1e7
    int32_t longitude;  // degrees x 1e7
};

// MID 41 with a 3D fix at `fix`, 300 m over the ellipsoid, second `second` of a week of 2014.
Bytes mid41(const Fix& fix, uint32_t second) {
    PayloadBuilder p(41);
    p.u16(0).u16(4).u16(1797).u32(second * 1000);
    p.u16(2014).u8(6).u8(20).u8(12).u8(0).u16(0);
    p.u32(0).i32(fix.latitude).i32(fix.longitude).i32(30000).i32(25000);
    p.zeros(88 - 39).u8(8).u8(5).u8(0);
    return p.bytes();
}

// MID 6 with the two version texts as the receiver sent them.
Bytes mid6(const std::string& sirf, const std::string& customer) {
    PayloadBuilder p(6);
    p.u8(static_cast<uint8_t>(sirf.size())).u8(static_cast<uint8_t>(customer.size()));
    for (char ch : sirf + customer) p.u8(static_cast<uint8_t>(ch));
    return p.bytes();
}

// A SiRF-II MID 2 fix of 2005-06-09 (10-bit week 302), `count` seconds of it.
std::vector<Bytes> sirf2_fixes(uint32_t count) {
    std::vector<Bytes> payloads;
    for (uint32_t i = 0; i < count; ++i) {
        PayloadBuilder p(2);
        p.i32(4360953).i32(579351).i32(4604559).i16(0).i16(0).i16(0).u8(4).u8(12).u8(2).u16(302);
        p.u32(39810328 + 100 * i).u8(5).raw({8, 10, 4, 2, 27}).zeros(7);
        payloads.push_back(p.bytes());
    }
    return payloads;
}

struct Page {
    std::string html, err;
    int status;
};

class PageFacts : public ::testing::Test {
  protected:
    Page report(const std::vector<Bytes>& payloads, const std::string& options = "") {
        const std::string log = dir_.write("log.sirf", sirf_frames(payloads)), page = dir_ / "page.html";
        setenv("SKYTRAWL_NOW", "1767225600", 1);
        std::vector<std::string> args{"-o", "report", "-f", log, "-F", page};
        for (std::string& word : words_of(options)) args.push_back(word);
        const ProgramRun run = run_program(args);
        return {read_file(page), run.err, run.status};
    }

    TempDir dir_;
};

// The text of the element with this id, all of it up to its closing tag.
std::string between(const std::string& html, const std::string& from, const std::string& to) {
    const size_t start = html.find(from);
    if (start == std::string::npos) return "";
    const size_t end = html.find(to, start);
    return html.substr(start, end == std::string::npos ? std::string::npos : end + to.size() - start);
}

TEST_F(PageFacts, SpreadIsMeasuredFromTheMedianNotFromAFarFirstFix) {
    // A cold start 540 m east (7.0473e-3 degrees of longitude at 46.5 N), then 120 fixes
    // that stand still within a few centimetres.
    const Fix truth{465000000, 75000000};
    std::vector<Bytes> payloads{mid41({truth.latitude, truth.longitude + 70473}, 1000)};
    for (uint32_t i = 1; i <= 120; ++i)
        payloads.push_back(
            mid41({truth.latitude + static_cast<int32_t>(i % 3) - 1, truth.longitude}, 1000 + i));
    const Page page = report(payloads);
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.err, "");

    const std::regex median(
        "<dd id=\"median\">(\\d+\\.\\d+)&#176;, (\\d+\\.\\d+)&#176;, (-?\\d+\\.\\d+) m</dd>");
    std::smatch m;
    const std::string& html = page.html;
    ASSERT_TRUE(std::regex_search(html, m, median)) << html;
    // The median is an estimate made as the fixes arrive: within 0.25 m of the truth here.
    EXPECT_NEAR(std::stod(m[1]), 46.5, 0.25 / 111200);
    EXPECT_NEAR(std::stod(m[2]), 7.5, 0.25 / 76600);
    EXPECT_NEAR(std::stod(m[3]), 300.0, 0.01);
    const std::regex first(
        "<dt>first fix</dt><dd>46\\.5000000&#176;, 7\\.5070473&#176;, 300\\.00 m \\((\\d+\\.\\d) m "
        "from the median\\)</dd>");
    ASSERT_TRUE(std::regex_search(html, m, first)) << between(html, "<dt>first fix", "</dd>");
    const double far = std::stod(m[1]);
    EXPECT_NEAR(far, 541.0, 0.5);  // the first fix's distance from the truth
    // The mean, pulled far / 121 m east by the first fix, is given as its offset from the
    // median; the deviation is that of every fix.
    const std::regex east(
        "<tr><td>east</td><td class=\"n\">(-?\\d+\\.\\d+)</td><td class=\"n\">(\\d+\\.\\d+)</td>");
    ASSERT_TRUE(std::regex_search(html, m, east));
    const double mean = far / 121;
    EXPECT_NEAR(std::stod(m[1]), mean, 0.25);
    EXPECT_NEAR(std::stod(m[2]), std::sqrt(((far - mean) * (far - mean) + 120 * mean * mean) / 120), 0.01);
    // Every fix but the first lies in the histogram cell of the median.
    EXPECT_NE(html.find("<dd id=\"radius95\">under 32.000 m</dd>\n<dt>its resolution</dt><dd>32.000 m"),
              std::string::npos)
        << between(html, "<dl class=\"facts\"><dt>95", "</dl>");
    EXPECT_NE(html.find("; 95 % of them lie under 32.00 m from their median.</li>"), std::string::npos);
    EXPECT_NE(html.find("Positions are metres from the median position"), std::string::npos);
    EXPECT_NE(html.find("Track: east and north metres from the median position"), std::string::npos);
}

TEST_F(PageFacts, RadiusLabelStaysOnTheTrackPlot) {
    // A first fix 1.5 km east: the median's small circle sits near the plot's left edge.
    std::vector<Bytes> payloads{mid41({465000000, 75000000 + 195700}, 1000)};
    for (uint32_t i = 1; i <= 60; ++i) payloads.push_back(mid41({465000000, 75000000}, 1000 + i));
    const std::string html = report(payloads).html;
    const std::regex label(
        "<text x=\"(-?\\d+\\.\\d)\" y=\"[^\"]*\" class=\"end-label\" text-anchor=\"(end|start)\">"
        "(95 %: [^<]*)</text>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(html, m, label)) << html;
    // About 6.2 px a character of the 11 px label.
    const double left = std::stod(m[1]) - (m[2] == "end" ? 6.2 * m[3].length() : 0.0);
    EXPECT_GE(left, 0.0) << m[0];
    EXPECT_LE(left + 6.2 * m[3].length(), 420.0) << m[0];
}

TEST_F(PageFacts, SpreadBelowOneCellReadsUnderTheCell) {
    std::vector<Bytes> payloads;
    for (uint32_t i = 0; i < 30; ++i) payloads.push_back(mid41({465000000, 75000000}, 2000 + i));
    const std::string html = report(payloads).html;
    EXPECT_NE(html.find("<dd id=\"radius95\">under 0.250 m</dd>"), std::string::npos);
    EXPECT_NE(html.find("; 95 % of them lie under 0.25 m from their median.</li>"), std::string::npos);
    EXPECT_NE(html.find(">95 %: under 0.25 m</text>"), std::string::npos);
    // One cell more and the radius is a number.
    payloads.push_back(mid41({465000000 + 27, 75000000}, 2030));  // 0.30 m north
    payloads.push_back(mid41({465000000 + 27, 75000000}, 2031));
    const std::string wider = report(payloads).html;
    EXPECT_NE(wider.find("<dd id=\"radius95\">0.500 m</dd>"), std::string::npos)
        << between(wider, "<dl class=\"facts\"><dt>95", "</dl>");
}

TEST_F(PageFacts, VersionTextIsPrintableAsciiWithOtherBytesEscaped) {
    const std::vector<Bytes> payloads{mid6("GSW3.5.0 <final>\\", std::string("\xCF\xCF\xCF\xDF\x01\x7F", 6))};
    const Page page = report(payloads);
    EXPECT_NE(page.html.find("<dt>Version text (MID 6)</dt><dd>GSW3.5.0 &lt;final&gt;\\\\ / "
                             "\\xCF\\xCF\\xCF\\xDF\\x01\\x7F</dd>"),
              std::string::npos)
        << between(page.html, "<dt>Version text", "</dd>");
}

TEST_F(PageFacts, TenBitWeeksAreDatedByDateOrInferredWithAdvice) {
    const std::string dated = report(sirf2_fixes(3), "--date 2005-06-09").html;
    EXPECT_NE(dated.find("<dt>GPS time</dt><dd>2005-06-09 14:35:03.3 GPS (week 1326, 398103.28 s) to "
                         "2005-06-09 14:35:05.3 GPS (week 1326, 398105.28 s); 2 s (0.00 h)</dd>"),
              std::string::npos)
        << between(dated, "<dt>GPS time", "</dd>");

    // Without --date: the latest such week not before SKYTRAWL_NOW (2026-01-01), said on
    // the page and once on standard error.
    const Page inferred = report(sirf2_fixes(3));
    EXPECT_EQ(inferred.status, 0);
    EXPECT_NE(
        inferred.html.find("<dt>GPS time</dt><dd>2025-01-23 14:35:03.3 GPS (week 2350, 398103.28 s) to "
                           "2025-01-23 14:35:05.3 GPS (week 2350, 398105.28 s); 2 s (0.00 h); the weeks "
                           "inferred from 10-bit counts as the latest such week not after today (give "
                           "--date YYYY-MM-DD, a day near the recording, if the dates are off)</dd>"),
        std::string::npos)
        << between(inferred.html, "<dt>GPS time", "</dd>");
    EXPECT_EQ(
        inferred.err,
        "skytrawl: the GPS weeks of the report were inferred from their 10-bit counts as the latest such "
        "week not after today; give --date YYYY-MM-DD (a day near the recording) if the dates are off\n");

    // A full week later in the log dates the page: no advice.
    std::vector<Bytes> with_full = sirf2_fixes(3);
    with_full.push_back(mid41({465000000, 75000000}, 398106));
    const Page full = report(with_full);
    EXPECT_EQ(full.err, "");
    EXPECT_EQ(full.html.find("the weeks inferred"), std::string::npos);
}

// "Bytes skipped" is every byte of the log in no frame: garbage, a damaged frame and the
// cut tail, with the 0xA0 of each rejected candidate (the census counts it by its reason).
TEST_F(PageFacts, BytesSkippedAreTheBytesInNoFrame) {
    const Bytes good = sirf_frame(mid41({465000000, 75000000}, 398100));
    Bytes damaged = sirf_frame(mid41({465000000, 75000000}, 398101));
    damaged[damaged.size() - 3] ^= 0x01;  // the checksum
    const Bytes garbage = {'x', 'y', 'z'}, over_long = {0xA0, 0xA2, 0xFF, 0xFF},
                tail = {0xA0, 0xA2, 0x00, 0x20, 1, 2, 3, 4, 5, 6};  // 32 bytes announced
    Bytes log;
    for (const Bytes& part : {garbage, good, damaged, good, over_long, good, tail})
        log.insert(log.end(), part.begin(), part.end());
    const std::string path = dir_.write("damaged.sirf", log);
    const ProgramRun run = run_program({"-o", "report", "-f", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t outside = log.size() - 3 * good.size();  // 3 + the damaged frame + 4 + 10
    EXPECT_NE(run.out.find("<dt>Bytes skipped</dt><dd>" + std::to_string(outside) + "</dd>"),
              std::string::npos)
        << between(run.out, "<dt>Bytes skipped", "</dd>");
    EXPECT_NE(run.out.find("<tr><td>checksum</td><td class=\"n\">1</td></tr>"), std::string::npos);
    EXPECT_NE(run.out.find("<tr><td>cut short by the end of input</td><td class=\"n\">1</td></tr>"),
              std::string::npos);
}

}  // namespace
