// skytrawl.convert: any output kind, run as the program runs it.
#include "convert.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "command_words.h"
#include "driver/run.h"
#include "driver/run_end.h"
#include "errors.h"
#include "log_source.h"
#include "program_run.h"

namespace py = pybind11;

namespace skytrawl {

py::object convert(py::handle source, const std::string& kind, py::handle output, const py::dict& options) {
    std::vector<std::string> words{"-o", kind};
    append_option_words(options, &words);
    if (!output.is_none()) {
        words.emplace_back("-F");
        words.emplace_back(py::str(py::module_::import("os").attr("fsdecode")(output)));
    }
    LogSource log(source);
    int32_t input = -1;
    if (log.is_path()) {
        words.emplace_back("-f");
        words.push_back(log.path());
    } else {
        input = log.start_feeding();
        if (input < 0) {
            PyErr_SetFromErrno(PyExc_OSError);
            throw py::error_already_set();
        }
    }
    ProgramRun run;
    {
        py::gil_scoped_release unlocked;
        run = run_program(words, input);
    }
    log.close_reading_end();
    if (input >= 0) ::close(input);
    // A stop signal the run took (its handler was the run's) is the interpreter's again:
    // Ctrl-C ends the run as it ends the program, then raises KeyboardInterrupt.
    if (run.status > kExitBySignal) PyErr_SetInterruptEx(run.status - kExitBySignal);
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    log.raise_feeding_error();
    if (run.status != kExitSuccess) raise_program_error(run.diagnostics, run.status);
    // Notes of a run that succeeded go where the program's would: standard error.
    if (!run.diagnostics.empty()) py::module_::import("sys").attr("stderr").attr("write")(run.diagnostics);
    if (!output.is_none()) return py::none();
    return py::bytes(run.output);
}

}  // namespace skytrawl
