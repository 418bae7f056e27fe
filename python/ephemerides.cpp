#include "ephemerides.h"

#include <cmath>
#include <memory>
#include <new>

#include "codec/status.h"
#include "columns.h"
#include "command_words.h"
#include "reading_run.h"
#include "rinex/nav_record.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_nav_context.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

// The record's values under their RINEX names, in its order (nav_record.h).
constexpr const char* kClockNames[3] = {"af0", "af1", "af2"};
constexpr const char* kOrbitNames[25] = {"iode",      "crs",    "delta_n",  "m0",   "cuc",
                                         "e",         "cus",    "sqrt_a",   "toe",  "cic",
                                         "omega0",    "cis",    "i0",       "crc",  "omega",
                                         "omega_dot", "idot",   "codes_l2", "week", "l2p_flag",
                                         "accuracy",  "health", "tgd",      "iodc", "transmission_time"};
// Values that are counts and flags: integers in the table.
bool is_whole(const char* name) {
    for (const char* whole : {"iode", "codes_l2", "week", "l2p_flag", "health", "iodc"})
        if (std::string_view(name) == whole) return true;
    return false;
}

Columns ephemeris_columns() {
    Columns columns{{"prn", ColumnType::Integer}, {"toc", ColumnType::Time}};
    for (const char* name : kClockNames) columns.add(name, ColumnType::Real);
    for (const char* name : kOrbitNames)
        columns.add(name, is_whole(name) ? ColumnType::Integer : ColumnType::Real);
    return columns;
}

void take_record(void* target, const RinexNavContext& context, const SatelliteEphemeris& entry) {
    NavRecordValues v;
    if (!nav_record_values(&context, &entry, &v)) return;
    Columns& c = *static_cast<Columns*>(target);
    c[0].integers.push_back(v.prn);
    const CalendarTime& t = v.epoch;
    c[1].integers.push_back(
        calendar_nanoseconds(t.year, t.month, t.day, t.hour, t.minute, std::llround(t.seconds * 1e9)));
    size_t column = 2;
    for (double value : v.clock) c[column++].reals.push_back(value);
    for (double value : v.orbit) {
        Column& to = c[column++];
        if (to.type == ColumnType::Integer)
            to.integers.push_back(static_cast<int64_t>(value));
        else
            to.reals.push_back(value);
    }
}

}  // namespace

py::object ephemeris_table(py::handle source, const py::dict& settings, bool as_numpy) {
    std::vector<std::string> words;
    append_option_words(settings, &words);
    ReadingRun run(source, "rinex-nav", words);
    Columns columns = ephemeris_columns();
    const std::unique_ptr<void, void (*)(void*)> nav(rinex_nav_context_create(run.setup()),
                                                     rinex_nav_context_release);
    if (!nav) throw std::bad_alloc();
    static_cast<RinexNavContext*>(nav.get())->record_sink = NavRecordSink{take_record, &columns};
    read_into_kind(run, kRinexNavKeys, nav.get(), rinex_nav_handle_message, nullptr);
    run.raise_read_failure();
    return columns.to_python(as_numpy);
}

}  // namespace skytrawl
