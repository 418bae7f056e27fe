// skytrawl.Error and skytrawl.NothingWritten: the program's message text and exit status.
#pragma once
#include <pybind11/pybind11.h>

#include <string>

namespace skytrawl {

// Defines both classes in `module`.
void define_errors(pybind11::module_& module);

// Raises Error (or NothingWritten for exit status 3) with `text`, its last line end cut.
[[noreturn]] void raise_program_error(const std::string& text, int status);

}  // namespace skytrawl
