#include "census.h"

#include <algorithm>
#include <memory>
#include <new>

#include "codec/catalogue.h"
#include "reading_run.h"
#include "report/report.h"
#include "report/report_context.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

py::dict key_census(uint32_t mid, int32_t sid, const KeyCensus& k) {
    const MessageKey key = sid < 0 ? message_key(mid) : message_key(mid, static_cast<uint32_t>(sid));
    const CatalogueEntry* entry = catalogue_find(key);
    py::dict row;
    row["name"] = entry != nullptr ? py::object(py::str(entry->record_name)) : py::none();
    row["frames"] = k.frames;
    row["undecoded"] = k.undecoded;
    row["no_layout"] = k.no_layout;
    return row;
}

py::dict census_dict(const ReportContext& c, const FrameSearchCounts& counts) {
    py::dict census;
    census["frames"] = c.frames;
    census["empty_frames"] = c.empty_frames;
    census["bytes_skipped"] = bytes_outside_frames(counts);
    const KeyCensus total = census_total(c);
    census["no_layout"] = total.no_layout;
    census["undecoded"] = total.undecoded;
    py::dict rejected;
    rejected["checksum"] = counts.bad_checksum;
    rejected["length"] = counts.bad_length;
    rejected["end"] = counts.bad_end;
    rejected["cut_short"] = counts.cut_short;
    census["rejected"] = rejected;
    if (counts.hex_text) census["text_lines_skipped"] = counts.text_lines_skipped;

    // By message, in MID and SID order as the page lists them; (mid, None) for a MID
    // without sub-IDs.
    SidCensus sorted[kSidKeys];
    std::copy(c.sids, c.sids + c.sid_count, sorted);
    std::sort(sorted, sorted + c.sid_count, [](const SidCensus& a, const SidCensus& b) {
        return a.mid != b.mid ? a.mid < b.mid : a.sid < b.sid;
    });
    py::dict messages;
    uint32_t next = 0;
    for (uint32_t mid = 0; mid < 256; ++mid) {
        if (c.mids[mid].frames > 0)
            messages[py::make_tuple(mid, py::none())] = key_census(mid, -1, c.mids[mid]);
        for (; next < c.sid_count && sorted[next].mid == mid; ++next)
            messages[py::make_tuple(mid, sorted[next].sid)] =
                key_census(mid, static_cast<int32_t>(sorted[next].sid), sorted[next].census);
    }
    census["messages"] = messages;
    if (c.other_sids.frames > 0) census["other_sids"] = key_census(0, -1, c.other_sids);
    return census;
}

}  // namespace

py::dict census(py::handle source, bool gsw230) {
    std::vector<std::string> words;
    if (gsw230) words.emplace_back("-2");
    ReadingRun run(source, "report", words);
    const std::unique_ptr<void, void (*)(void*)> report(report_context_create(run.setup()),
                                                        report_context_release);
    if (!report) throw std::bad_alloc();
    read_into_kind(run, kEveryKey, report.get(), nullptr, report_count_frame);
    py::dict result =
        census_dict(*static_cast<const ReportContext*>(report.get()), run.context().reader.frame_counts);
    run.raise_read_failure();
    return result;
}

}  // namespace skytrawl
