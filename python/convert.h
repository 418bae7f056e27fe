#pragma once
#include <pybind11/pybind11.h>

#include <string>

namespace skytrawl {

// Runs the kind over the log with `options` as its long options; the output's bytes
// when `output` is None, else None after the program wrote the file.
pybind11::object convert(pybind11::handle source, const std::string& kind, pybind11::handle output,
                         const pybind11::dict& options);

}  // namespace skytrawl
