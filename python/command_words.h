// Keyword arguments as the command line's long options: marker="0759" is --marker 0759,
// gsw230=True is --gsw230, comment=["a", "b"] repeats --comment, a datetime is the GPS
// time text --start reads.
#pragma once
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace skytrawl {

// Appends the options of `options` to `words`. Raises TypeError for a keyword that
// names the input, the output or the kind (given otherwise) and ValueError for a
// datetime with a time zone (the options take GPS time).
void append_option_words(const pybind11::dict& options, std::vector<std::string>* words);

// One keyword's option: nothing for None or False.
void append_option_word(const std::string& keyword, pybind11::handle value, std::vector<std::string>* words);

}  // namespace skytrawl
