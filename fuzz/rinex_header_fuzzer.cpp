// The RINEX writers that go back into a header already written: the observation
// file's INTERVAL and TIME OF LAST OBS, filled at the end from the epochs written
// (fill_reserved_lines), and the navigation file's ionosphere and UTC lines, written
// over their placeholders once page 18 arrives (write_iono_utc_lines). The input gives
// the version, --interval, the epochs' weeks and times, the week and the page's words.
// A rewrite must replace exactly the lines it reserved (the file's length stays), and
// every header line must stay 80 columns wide.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "epoch/gps_time.h"
#include "memory_file.h"
#include "navmsg/subframe.h"
#include "rinex/nav_header.h"
#include "rinex/observation_span.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_nav_context.h"
#include "rinex/rinex_obs.h"
#include "rinex/rinex_obs_context.h"
#include "rinex/rinex_obs_writer.h"

using namespace skytrawl;

namespace {

// The input read as numbers, zeros once it is used up.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool left() const { return at < size; }
    uint32_t take(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 8 | (at < size ? data[at++] : 0);
        return value;
    }
};

[[noreturn]] void finding(const char* fault, const std::string& text) {
    std::fprintf(stderr, "%s\n%s", fault, text.c_str());
    std::abort();
}

MemoryFile output;  // the output given with -F

void expect_header_lines_whole(const std::string& text) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos || end - start != 80)
            finding(("a header line not 80 columns wide: line " +
                     std::to_string(1 + std::count(text.begin(), text.begin() + start, '\n')))
                        .c_str(),
                    text);
        start = end + 1;
    }
}

// An epoch time as the receiver's clock gives it: a week, and hundredths of a second
// with a fraction for an epoch moved to the tag.
void take_epoch(Bytes& in, int32_t* week, double* seconds) {
    if (in.take(1) & 1) *week = static_cast<int32_t>(in.take(2));
    *seconds = in.take(4) / 100.0 + in.take(1) / 25600.0;
}

void fuzz_observation_header(Bytes& in) {
    const uint32_t flags = in.take(1);
    RinexObsSetup setup;
    setup.version = flags & 1 ? 3 : 2;
    if (flags & 2) setup.window.interval = (in.take(2) + 1) / 100.0;
    RinexObsContext* context = rinex_obs_context_create(setup);
    if (context == nullptr) std::abort();
    int32_t week = 0;
    double seconds = 0;
    take_epoch(in, &week, &seconds);
    gps_time_to_calendar(week, seconds, &context->first_obs);
    context->first_obs_set = 1;
    empty_memory_file(output);
    write_obs_header(output.stream, context);
    context->header_written = 1;
    span_add_epoch(&context->span, week, seconds);
    for (int epochs = 1; in.left() && epochs < 64; ++epochs) {
        take_epoch(in, &week, &seconds);
        span_add_epoch(&context->span, week, seconds);
    }
    const std::string before = memory_file_text(output);
    expect_header_lines_whole(before);
    fill_reserved_lines(output.stream, context);
    const std::string after = memory_file_text(output);
    if (after.size() != before.size()) finding("the filled lines are not the reserved ones", after);
    expect_header_lines_whole(after);
    rinex_obs_context_release(context);
}

void fuzz_navigation_header(Bytes& in) {
    const uint32_t flags = in.take(1);
    RinexNavContext* context = rinex_nav_context_create(flags & 1 ? 3 : 2);
    if (context == nullptr) std::abort();
    context->current_week = static_cast<int32_t>(in.take(2));
    context->full_week_seen = (flags & 2) != 0;
    context->date_week = flags & 4 ? static_cast<int32_t>(in.take(2)) : -1;
    SatelliteEphemeris entry{};
    entry.has_subframe1 = 1;
    entry.subframe1.sf1.week = static_cast<uint16_t>(in.take(2) & 0x3FF);

    empty_memory_file(output);
    context->header_written = write_nav_header(output.stream, context, &entry);  // with placeholders
    // Page 18 of subframe 4 from the input's words, as the store takes it.
    uint32_t words[10];
    for (uint32_t& word : words) word = in.take(3);
    words[1] = (words[1] & ~(7u << 2)) | 4u << 2;
    words[2] = (words[2] & ~(0x3Fu << 16)) | static_cast<uint32_t>(kPage18Id) << 16;
    SubframeRecord page{};
    if (interpret_subframe(&page, 1, words) != 1) std::abort();
    EphemerisStore& store = context->store;
    for (int i = 0; i < 4; ++i) {
        store.alpha[i] = page.page18.alpha[i];
        store.beta[i] = page.page18.beta[i];
    }
    store.a0 = page.page18.a0;
    store.a1 = page.page18.a1;
    store.tot = page.page18.tot;
    store.wnt = page.page18.wnt;
    store.leap_seconds = page.page18.leap_seconds;
    store.iono_utc_valid = 1;

    const std::string before = memory_file_text(output);
    expect_header_lines_whole(before);
    write_iono_utc_lines(output.stream, context, &entry);  // or not, when the values do not fit
    const std::string after = memory_file_text(output);
    if (after.size() != before.size())
        finding("the ionosphere and UTC lines are not the placeholders", after);
    expect_header_lines_whole(after);
    rinex_nav_context_release(context);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SKYTRAWL_NOW", "1362492420", 1);  // the creation date, fixed
    output = memory_file("skytrawl-fuzz-header");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    if (in.take(1) & 1) {
        fuzz_navigation_header(in);
    } else {
        fuzz_observation_header(in);
    }
    return 0;
}
