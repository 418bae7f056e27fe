#include "columns.h"

#include <pybind11/numpy.h>

#include <cstdlib>
#include <cstring>

namespace py = pybind11;

namespace skytrawl {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t year, uint32_t month, uint32_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const uint32_t year_of_era = static_cast<uint32_t>(year - era * 400);
    const uint32_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const uint32_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<int64_t>(day_of_era) - 719468;
}

bool read_digits(const char*& p, int digits, int64_t* value) {
    *value = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        *value = *value * 10 + (*p - '0');
    }
    return true;
}

bool expect(const char*& p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

// A numpy array over the vector's memory, which the array then owns.
template <class T>
py::array handed_over(std::vector<T>& values) {
    auto* held = new std::vector<T>(std::move(values));
    py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(held->size(), held->data(), owner);
}

py::list text_list(const Column& column) {
    py::list texts;
    for (const std::string& text : column.texts) texts.append(py::str(text));
    return texts;
}

py::object column_array(Column& column) {
    switch (column.type) {
    case ColumnType::Real: return handed_over(column.reals);
    case ColumnType::Integer: return handed_over(column.integers);
    case ColumnType::Flag: return handed_over(column.integers).attr("astype")("bool");
    case ColumnType::Time: return handed_over(column.integers).attr("view")("M8[ns]");
    case ColumnType::Text:
        return py::module_::import("numpy").attr("array")(text_list(column),
                                                          "U")[handed_over(column.integers)];
    }
    return py::none();
}

}  // namespace

Columns::Columns(std::initializer_list<std::pair<const char*, ColumnType>> columns) {
    for (const auto& [name, type] : columns) columns_.push_back(Column{name, type, {}, {}, {}});
}

size_t Columns::rows() const {
    if (columns_.empty()) return 0;
    const Column& c = columns_.front();
    return c.type == ColumnType::Real ? c.reals.size() : c.integers.size();
}

void Column::add_text(std::string_view text) {
    size_t index = 0;
    while (index < texts.size() && texts[index] != text) ++index;
    if (index == texts.size()) texts.emplace_back(text);
    integers.push_back(static_cast<int64_t>(index));
}

void Columns::reserve(size_t rows) {
    for (Column& column : columns_) {
        if (column.type == ColumnType::Real)
            column.reals.reserve(rows);
        else
            column.integers.reserve(rows);
    }
}

py::object Columns::to_python(bool as_numpy) {
    const size_t count = rows();
    if (!as_numpy) {
        py::module_ pandas = py::module_::import("pandas");
        py::dict columns;
        for (Column& column : columns_) {
            if (column.type != ColumnType::Text) {
                columns[column.name] = column_array(column);
                continue;
            }
            columns[column.name] = pandas.attr("Categorical")
                                       .attr("from_codes")(handed_over(column.integers), text_list(column));
        }
        // The columns are new arrays of their own: no copy needed.
        return pandas.attr("DataFrame")(columns, py::arg("copy") = false);
    }
    py::dict arrays;
    for (Column& column : columns_) arrays[column.name] = column_array(column);
    py::module_ numpy = py::module_::import("numpy");
    py::list fields;
    for (const Column& column : columns_)
        fields.append(py::make_tuple(column.name, arrays[column.name].attr("dtype")));
    py::object table = numpy.attr("empty")(count, fields);
    for (const Column& column : columns_) table[py::str(column.name)] = arrays[column.name];
    return table;
}

int64_t calendar_nanoseconds(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                             int64_t nanoseconds_of_minute) {
    const int64_t minutes = days_from_civil(year, month, day) * 1440 + hour * 60 + minute;
    return minutes * 60000000000LL + nanoseconds_of_minute;
}

int64_t utc_text_nanoseconds(const char* text) {
    const char* p = text;
    int64_t year, month, day, hour, minute, second;
    if (!read_digits(p, 4, &year) || !expect(p, '-') || !read_digits(p, 2, &month) || !expect(p, '-') ||
        !read_digits(p, 2, &day) || !expect(p, 'T') || !read_digits(p, 2, &hour) || !expect(p, ':') ||
        !read_digits(p, 2, &minute) || !expect(p, ':') || !read_digits(p, 2, &second))
        return kNoTime;
    int64_t fraction = 0;  // ns
    if (*p == '.') {
        ++p;
        int64_t scale = 100000000;
        for (; *p >= '0' && *p <= '9'; ++p, scale /= 10) fraction += (*p - '0') * scale;
    }
    if (*p != 'Z' || month < 1 || month > 12 || day < 1 || day > 31) return kNoTime;
    return calendar_nanoseconds(static_cast<int32_t>(year), static_cast<uint32_t>(month),
                                static_cast<uint32_t>(day), static_cast<uint32_t>(hour),
                                static_cast<uint32_t>(minute), second * 1000000000LL + fraction);
}

}  // namespace skytrawl
