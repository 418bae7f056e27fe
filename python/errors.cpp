#include "errors.h"

#include <pybind11/eval.h>

#include "driver/run.h"
#include "driver/run_end.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

constexpr const char kErrorClasses[] = R"(
class Error(Exception):
    """A run of skytrawl that failed: `message` is the program's text on standard
    error, `status` its exit status (1: a failure, 2: a usage error, 3: nothing written,
    128 + n: stopped by signal n)."""

    def __init__(self, message, status):
        super().__init__(message)
        self.message = message
        self.status = status


class NothingWritten(Error):
    """The log was read but held nothing the kind could write (exit status 3); `message`
    says what the kind needs and what the log lacked."""
)";

py::object error_class, nothing_written_class;

}  // namespace

void define_errors(py::module_& module) {
    py::dict names = module.attr("__dict__");
    py::exec(kErrorClasses, names);
    error_class = names["Error"];
    nothing_written_class = names["NothingWritten"];
    // Held until the interpreter ends, as the module is.
    error_class.inc_ref();
    nothing_written_class.inc_ref();
}

void raise_program_error(const std::string& text, int status) {
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    const py::object& type = status == kExitNothingWritten ? nothing_written_class : error_class;
    py::object error = type(message, status);
    PyErr_SetObject(type.ptr(), error.ptr());
    throw py::error_already_set();
}

}  // namespace skytrawl
