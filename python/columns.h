// Tables handed to Python: a column per name, filled row by row in C++ without the GIL,
// then given as a pandas DataFrame or a numpy structured array.
#pragma once
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skytrawl {

inline constexpr double kMissing = NAN;
inline constexpr int64_t kNoTime = INT64_MIN;  // numpy's NaT

enum class ColumnType { Integer, Real, Flag, Time, Text };

// A column of one type. A text column holds few distinct texts (a system letter, the
// kind of fix): each row is the index of its text, given to pandas as a Categorical.
struct Column {
    const char* name;
    ColumnType type;
    std::vector<int64_t> integers;  // Integer, Flag, Time (ns since 1970 UTC), Text (the index)
    std::vector<double> reals;
    std::vector<std::string> texts;  // the distinct texts of a Text column

    void add_text(std::string_view text);
};

class Columns {
  public:
    // The columns in order; `types` one per name.
    Columns(std::initializer_list<std::pair<const char*, ColumnType>> columns);
    void add(const char* name, ColumnType type) { columns_.push_back(Column{name, type, {}, {}, {}}); }
    Column& operator[](size_t i) { return columns_[i]; }
    size_t rows() const;
    // Room for `rows` rows: address space alone until they come (pages untouched are
    // never made), so that a long log's columns are never moved while they grow.
    void reserve(size_t rows);
    // A pandas DataFrame (pandas imported now), or with `as_numpy` a numpy structured
    // array. The columns' memory is handed over, not copied.
    pybind11::object to_python(bool as_numpy);

  private:
    std::vector<Column> columns_;
};

// Nanoseconds since 1970-01-01 of "YYYY-MM-DDTHH:MM:SS[.fraction]Z", kNoTime for any
// other text.
int64_t utc_text_nanoseconds(const char* text);

// Nanoseconds since 1970-01-01 of a calendar date and time.
int64_t calendar_nanoseconds(int32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                             int64_t nanoseconds_of_minute);

}  // namespace skytrawl
