// skytrawl.census: the report page's census of a log as a dict.
#pragma once
#include <pybind11/pybind11.h>

namespace skytrawl {

pybind11::dict census(pybind11::handle source, bool gsw230);

}  // namespace skytrawl
