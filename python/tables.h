// skytrawl.observations and skytrawl.fixes: the csv kind's two tables.
#pragma once
#include <pybind11/pybind11.h>

namespace skytrawl {

// The observation table (one row per satellite per epoch); `window` holds the options
// start, end, interval, tolerance, align and gsw230 as keywords.
pybind11::object observation_table(pybind11::handle source, const pybind11::dict& window, bool as_numpy);

// The fix table (one row per fix second); `settings` holds date, start, end, gsw230.
pybind11::object fix_table(pybind11::handle source, const pybind11::dict& settings, bool as_numpy);

}  // namespace skytrawl
