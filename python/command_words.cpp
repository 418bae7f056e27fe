#include "command_words.h"

#include <pybind11/stl.h>

#include "driver/option_rows.h"

namespace py = pybind11;

namespace skytrawl {

namespace {

std::string option_value_text(py::handle value) {
    py::module_ datetime = py::module_::import("datetime");
    if (py::isinstance(value, datetime.attr("datetime"))) {
        if (!value.attr("tzinfo").is_none())
            throw py::value_error("times are GPS time: give a naive datetime, not one with a time zone");
        return py::str(value.attr("isoformat")(" "));
    }
    if (py::isinstance(value, datetime.attr("date"))) return py::str(value.attr("isoformat")());
    if (py::isinstance(value, datetime.attr("timedelta"))) return py::str(value.attr("total_seconds")());
    return py::str(value);
}

}  // namespace

void append_option_word(const std::string& keyword, py::handle value, std::vector<std::string>* words) {
    std::string name = keyword;
    for (char& c : name)
        if (c == '_') c = '-';
    if (name == "infile" || name == "outfile" || name == "outtype")
        throw py::type_error("'" + keyword +
                             "': the log, the output and the kind are convert's own arguments");
    const int32_t row = option_row_named(name.c_str());
    if (row < 0) throw py::type_error("'" + keyword + "' is no option of skytrawl");
    if (value.is_none() || (py::isinstance<py::bool_>(value) && !value.cast<bool>())) return;
    const bool takes_value = kOptionRows[row].argument != nullptr;
    if (!takes_value) {
        if (!py::isinstance<py::bool_>(value))
            throw py::type_error("'" + keyword + "' is a switch: give True or False");
        words->push_back("--" + name);
        return;
    }
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        for (py::handle item : value) {
            words->push_back("--" + name);
            words->push_back(option_value_text(item));
        }
        return;
    }
    words->push_back("--" + name);
    words->push_back(option_value_text(value));
}

void append_option_words(const py::dict& options, std::vector<std::string>* words) {
    for (auto item : options) append_option_word(py::str(item.first), item.second, words);
}

}  // namespace skytrawl
