#include "tables.h"

#include <memory>
#include <new>

#include "codec/status.h"
#include "columns.h"
#include "command_words.h"
#include "reading_run.h"
#include "table/csv.h"
#include "table/csv_rows.h"
#include "table/fix_rows.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

enum ObservationColumn {
    kWeek,
    kTow,
    kUtc,
    kPrn,
    kSystem,
    kPseudorange,
    kPhase,
    kDoppler,
    kCn0,
    kLli,
    kLockTime,
    kPhaseValid,
    kElevation,
    kAzimuth,
    kChannel
};

Columns observation_columns() {
    return Columns{{"gps_week", ColumnType::Integer},
                   {"tow", ColumnType::Real},
                   {"utc", ColumnType::Time},
                   {"prn", ColumnType::Integer},
                   {"system", ColumnType::Text},
                   {"pseudorange_m", ColumnType::Real},
                   {"carrier_phase_cycles", ColumnType::Real},
                   {"doppler_hz", ColumnType::Real},
                   {"cn0_dbhz", ColumnType::Real},
                   {"lli", ColumnType::Real},
                   {"lock_time_s", ColumnType::Real},
                   {"phase_valid", ColumnType::Flag},
                   {"elevation_deg", ColumnType::Real},
                   {"azimuth_deg", ColumnType::Real},
                   {"channel", ColumnType::Integer}};
}

enum FixColumn {
    kFixWeek,
    kFixTow,
    kFixUtc,
    kLatitude,
    kLongitude,
    kHeightEllipsoid,
    kHeightMsl,
    kSpeed,
    kCourse,
    kClimb,
    kFix,
    kSatellites,
    kHdop,
    kPdop,
    kVdop,
    kSource
};

Columns fix_columns() {
    return Columns{{"gps_week", ColumnType::Integer},   {"tow", ColumnType::Real},
                   {"utc", ColumnType::Time},           {"latitude_deg", ColumnType::Real},
                   {"longitude_deg", ColumnType::Real}, {"height_ellipsoid_m", ColumnType::Real},
                   {"height_msl_m", ColumnType::Real},  {"speed_mps", ColumnType::Real},
                   {"course_deg", ColumnType::Real},    {"climb_mps", ColumnType::Real},
                   {"fix", ColumnType::Text},           {"satellites", ColumnType::Integer},
                   {"hdop", ColumnType::Real},          {"pdop", ColumnType::Real},
                   {"vdop", ColumnType::Real},          {"source", ColumnType::Text}};
}

double value_or_missing(double value, bool present) {
    return present ? value : kMissing;
}

// A value written as count / 10^digits, as the text writes it (the division rounds
// as reading the text back does).
double scaled(int64_t count, double power_of_ten) {
    return static_cast<double>(count) / power_of_ten;
}

void take_epoch(void* target, const EpochRows& rows) {
    Columns& c = *static_cast<Columns*>(target);
    const int64_t utc = utc_text_nanoseconds(rows.utc);
    for (uint32_t i = 0; i < rows.count; ++i) {
        const ObservationRow& row = rows.rows[i];
        const SlotObservables& o = row.observables;
        c[kWeek].integers.push_back(rows.gps_week);
        c[kTow].reals.push_back(rows.tow);
        c[kUtc].integers.push_back(utc);
        c[kPrn].integers.push_back(row.prn);
        c[kSystem].add_text(std::string_view(&row.system, 1));
        c[kPseudorange].reals.push_back(value_or_missing(o.pseudorange, o.has_pseudorange));
        c[kPhase].reals.push_back(value_or_missing(o.carrier_phase, o.has_phase));
        c[kDoppler].reals.push_back(value_or_missing(o.doppler, o.has_doppler));
        c[kCn0].reals.push_back(o.cn0);
        c[kLli].reals.push_back(o.has_phase ? (o.lost_lock ? 1.0 : 0.0) : kMissing);
        c[kLockTime].reals.push_back(scaled(row.lock_time_ms, 1e3));
        c[kPhaseValid].integers.push_back(o.has_phase && o.phase_locked);
        c[kElevation].reals.push_back(row.direction.known ? scaled(row.direction.elevation, 10) : kMissing);
        c[kAzimuth].reals.push_back(row.direction.known ? scaled(row.direction.azimuth, 10) : kMissing);
        c[kChannel].integers.push_back(row.channel);
    }
}

double dop(int32_t tenths) {
    return tenths >= 0 ? scaled(tenths, 10) : kMissing;
}

void take_fix(void* target, const FixRow& row) {
    Columns& c = *static_cast<Columns*>(target);
    c[kFixWeek].integers.push_back(row.gps_week);
    c[kFixTow].reals.push_back(scaled(row.tow_ms, 1e3));
    c[kFixUtc].integers.push_back(row.has_utc ? calendar_nanoseconds(row.utc_year, row.utc_month, row.utc_day,
                                                                     row.utc_hour, row.utc_minute,
                                                                     row.utc_ms_of_minute * 1000000LL)
                                              : kNoTime);
    c[kLatitude].reals.push_back(scaled(row.latitude_e7, 1e7));
    c[kLongitude].reals.push_back(scaled(row.longitude_e7, 1e7));
    c[kHeightEllipsoid].reals.push_back(scaled(row.height_ellipsoid_cm, 1e2));
    c[kHeightMsl].reals.push_back(scaled(row.height_msl_cm, 1e2));
    c[kSpeed].reals.push_back(scaled(row.speed_cmps, 1e2));
    c[kCourse].reals.push_back(scaled(row.course_e2, 1e2));
    c[kClimb].reals.push_back(scaled(row.climb_cmps, 1e2));
    c[kFix].add_text(row.fix);
    c[kSatellites].integers.push_back(row.satellites);
    c[kHdop].reals.push_back(dop(row.hdop_e1));
    c[kPdop].reals.push_back(dop(row.pdop_e1));
    c[kVdop].reals.push_back(dop(row.vdop_e1));
    c[kSource].add_text(row.source);
}

py::object read_table(py::handle source, const std::vector<std::string>& words, Columns& columns,
                      bool as_numpy, uint64_t bytes_per_row) {
    ReadingRun run(source, "csv", words);
    columns.reserve(run.size_hint() / bytes_per_row + 64);
    const std::unique_ptr<void, void (*)(void*)> csv(csv_context_create(run.setup()), csv_context_release);
    if (!csv) throw std::bad_alloc();
    csv_send_rows(csv.get(), TableRowSink{take_epoch, take_fix, &columns});
    read_into_kind(run, kCsvKeys, csv.get(), csv_handle_message, nullptr);
    {
        py::gil_scoped_release unlocked;
        csv_finish(csv.get(), nullptr);
    }
    run.raise_read_failure();
    return columns.to_python(as_numpy);
}

}  // namespace

py::object observation_table(py::handle source, const py::dict& window, bool as_numpy) {
    std::vector<std::string> words;
    append_option_words(window, &words);
    Columns columns = observation_columns();
    // A row per satellite per epoch comes with a MID 28 frame of 64 bytes at least.
    return read_table(source, words, columns, as_numpy, 64);
}

py::object fix_table(py::handle source, const py::dict& settings, bool as_numpy) {
    std::vector<std::string> words{"--fixes"};
    append_option_words(settings, &words);
    Columns columns = fix_columns();
    // A fix second comes with a MID 41 frame of 99 bytes or a MID 2 of 49 at least.
    return read_table(source, words, columns, as_numpy, 49);
}

}  // namespace skytrawl
