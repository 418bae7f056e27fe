// The module skytrawl: SiRF binary logs read into Python (messages, observation and fix
// tables, ephemerides, the census) and every output kind run from Python, all by the
// program's own reader, decoder and kinds.
#include <pybind11/pybind11.h>

#include "census.h"
#include "convert.h"
#include "ephemerides.h"
#include "errors.h"
#include "messages.h"
#include "tables.h"

namespace py = pybind11;
using namespace skytrawl;

PYBIND11_MODULE(skytrawl, module) {
    module.doc() =
        "SiRF binary logs of GPS receivers into Python: decoded messages, the observation and fix "
        "tables (pandas or numpy), the broadcast ephemerides and every output kind of the skytrawl "
        "program. A log (`source`) is a path, a bytes-like object or a binary file object; each "
        "function reads it once, in constant memory, with the interpreter free while C++ works.";
    // Each docstring starts with the Python signature, defaults and keywords as they read.
    py::options options;
    options.disable_function_signatures();
    define_errors(module);
    define_messages(module);

    module.def("messages", &message_iterator, py::arg("source"), py::kw_only(), py::arg("gsw230") = false,
               "messages(source, *, gsw230=False)\n\n"
               "An iterator of the log's messages in order, one skytrawl.Message per frame the reader "
               "accepts (frames it rejects are counted by census), decoded as the dump kind decodes "
               "them: fields by the catalogue's names, scaled as the dump prints them. The log is read a "
               "batch at a time as the iteration goes on, in constant memory.");
    module.def("census", &census, py::arg("source"), py::kw_only(), py::arg("gsw230") = false,
               "census(source, *, gsw230=False)\n\n"
               "The report page's census of the log as a dict: frames, empty_frames, bytes_skipped, "
               "no_layout, undecoded, rejected (frame candidates by reason: checksum, length, end, "
               "cut_short), text_lines_skipped for a hex-text capture, and messages: for each "
               "(mid, sid) pair (sid None for a MID without sub-IDs), its name, frames, undecoded "
               "and no_layout counts.");

    module.def(
        "convert",
        [](py::handle source, const std::string& kind, py::handle output, py::kwargs options) {
            return convert(source, kind, output, options);
        },
        py::arg("source"), py::arg("kind"), py::arg("output") = py::none(),
        "convert(source, kind, output=None, **options)\n\n"
        "Runs the output kind `kind` (\"nmea\", \"rinex\", \"rtcm\", ...) over the log, the program's "
        "long options as keywords (marker=\"0759\", rtcm=\"1074,1005(10)\", gsw230=True, "
        "start=datetime(...) in GPS time; a list repeats an option). Returns the output as bytes when "
        "`output` is None (what the program writes to a pipe), else writes the file `output` as the "
        "program does and returns None. Raises skytrawl.Error with the program's message and exit "
        "status, skytrawl.NothingWritten when the log held nothing the kind could write.");

    module.def(
        "observations",
        [](py::handle source, py::handle start, py::handle end, py::handle interval, bool align,
           py::handle tolerance, bool gsw230, bool as_numpy) {
            py::dict window;
            window["start"] = start;
            window["end"] = end;
            window["interval"] = interval;
            window["tolerance"] = tolerance;
            window["align"] = align;
            window["gsw230"] = gsw230;
            return observation_table(source, window, as_numpy);
        },
        py::arg("source"), py::arg("start") = py::none(), py::arg("end") = py::none(),
        py::arg("interval") = py::none(), py::arg("align") = false, py::kw_only(),
        py::arg("tolerance") = py::none(), py::arg("gsw230") = false, py::arg("as_numpy") = false,
        "observations(source, start=None, end=None, interval=None, align=False, *, tolerance=None, "
        "gsw230=False, as_numpy=False)\n\n"
        "The csv kind's observation table as a pandas DataFrame: one row per satellite per "
        "observation epoch (the epochs the rinex kind writes), its columns and values (gps_week, tow, "
        "utc as datetime64, prn, system, pseudorange_m, carrier_phase_cycles, doppler_hz, cn0_dbhz, "
        "lli, lock_time_s, phase_valid, elevation_deg, azimuth_deg, channel), NaN where the csv "
        "cell is empty. start and end are GPS times (naive datetime or text), interval and "
        "tolerance seconds, align moves the epochs to the whole second, as --start, --end, "
        "--interval, --tolerance and --align do; gsw230 is -2. as_numpy gives a numpy structured "
        "array instead (pandas then not needed).");

    module.def(
        "fixes",
        [](py::handle source, py::handle date, py::handle start, py::handle end, bool gsw230, bool as_numpy) {
            py::dict settings;
            settings["date"] = date;
            settings["start"] = start;
            settings["end"] = end;
            settings["gsw230"] = gsw230;
            return fix_table(source, settings, as_numpy);
        },
        py::arg("source"), py::arg("date") = py::none(), py::kw_only(), py::arg("start") = py::none(),
        py::arg("end") = py::none(), py::arg("gsw230") = false, py::arg("as_numpy") = false,
        "fixes(source, date=None, *, start=None, end=None, gsw230=False, as_numpy=False)\n\n"
        "The csv kind's fix table (--fixes) as a pandas DataFrame: one row per second with a fix "
        "from the fix source (MID 67 SID 1, else MID 41, else MID 2): gps_week, tow, utc as "
        "datetime64, latitude_deg, longitude_deg, height_ellipsoid_m, height_msl_m, speed_mps, "
        "course_deg, climb_mps, fix, satellites, hdop, pdop, vdop (NaN when not given), source. "
        "date (a datetime.date or \"YYYY-MM-DD\") is --date, for logs with 10-bit weeks only. "
        "as_numpy gives a numpy structured array instead.");

    module.def(
        "ephemerides",
        [](py::handle source, py::handle date, bool gsw230, bool as_numpy) {
            py::dict settings;
            settings["date"] = date;
            settings["gsw230"] = gsw230;
            return ephemeris_table(source, settings, as_numpy);
        },
        py::arg("source"), py::kw_only(), py::arg("date") = py::none(), py::arg("gsw230") = false,
        py::arg("as_numpy") = false,
        "ephemerides(source, *, date=None, gsw230=False, as_numpy=False)\n\n"
        "The complete broadcast ephemerides the rinex-nav kind writes, one row per record in its "
        "order, as a pandas DataFrame: prn, toc (GPS time as datetime64), then under their RINEX "
        "names in SI units (seconds, metres, radians): af0, af1, af2, iode, crs, delta_n, m0, cuc, "
        "e, cus, sqrt_a, toe, cic, omega0, cis, i0, crc, omega, omega_dot, idot, codes_l2, week "
        "(the full GPS week, resolved as the navigation kinds do), l2p_flag, accuracy (m), health, "
        "tgd, iodc, transmission_time. date is --date. as_numpy gives a numpy structured array.");
}
