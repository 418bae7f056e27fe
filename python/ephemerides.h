// skytrawl.ephemerides: the rinex-nav kind's records as a table.
#pragma once
#include <pybind11/pybind11.h>

namespace skytrawl {

pybind11::object ephemeris_table(pybind11::handle source, const pybind11::dict& settings, bool as_numpy);

}  // namespace skytrawl
