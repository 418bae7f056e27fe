// The usage text, generated from the option rows and the kind table: the options for
// every kind first, then a group for each set of kinds, in the order the rows give.
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/option_rows.h"
#include "driver/options.h"
#include "driver/output_kinds.h"

namespace skytrawl {

namespace {

constexpr int kHelpColumn = 32;  // where every help text starts
constexpr int kLineWidth = 100;  // the list of kinds wraps before this

// The kinds a row applies to as a set over the kind table: bit i for its row i.
uint32_t kind_set(const OptionRow& row) {
    uint32_t set = 0;
    for (uint32_t i = 0; i < output_kind_count(); ++i) {
        if (option_applies_to(row, output_kind_at(i))) set |= 1u << i;
    }
    return set;
}

void indent(FILE* stream, int column) {
    std::fprintf(stream, "%*s", column, "");
}

// The kinds' names, " / " between them, wrapped at kLineWidth; returns the column after.
int print_kind_list(FILE* stream, int column) {
    for (uint32_t i = 0; i < output_kind_count(); ++i) {
        const char* name = output_kind_at(i)->name;
        const int width = static_cast<int>(std::strlen(name)) + (i == 0 ? 0 : 3);
        if (i > 0 && column + width > kLineWidth) {
            std::fputs(" /\n", stream);
            indent(stream, kHelpColumn);
            column = kHelpColumn;
        } else if (i > 0) {
            std::fputs(" / ", stream);
        }
        std::fputs(name, stream);
        column += static_cast<int>(std::strlen(name)) + (i == 0 ? 0 : 3);
    }
    return column;
}

// The help text with its continuation lines indented and "%k" and "%d" put in.
void print_help(FILE* stream, const char* help) {
    int column = kHelpColumn;
    for (const char* c = help; *c != '\0'; ++c) {
        if (*c == '\n') {
            std::fputc('\n', stream);
            indent(stream, kHelpColumn);
            column = kHelpColumn;
        } else if (c[0] == '%' && c[1] == 'k') {
            column = print_kind_list(stream, column);
            ++c;
        } else if (c[0] == '%' && c[1] == 'd') {
            column += std::fprintf(stream, "%s", default_output_kind()->name);
            ++c;
        } else {
            std::fputc(*c, stream);
            ++column;
        }
    }
    std::fputc('\n', stream);
}

void print_row(FILE* stream, const OptionRow& row) {
    int column = row.short_name != 0 ? std::fprintf(stream, "    -%c, ", row.short_name)
                                     : std::fprintf(stream, "        ");
    column += std::fprintf(stream, "--%s", row.name);
    if (row.argument != nullptr) column += std::fprintf(stream, " %s", row.argument);
    indent(stream, column < kHelpColumn ? kHelpColumn - column : 1);
    print_help(stream, row.help);
}

// "\nOptions for rinex, rinex3:\n" (the kinds as the row names them); for every kind
// "\nOptions:\n".
void print_heading(FILE* stream, const OptionRow& row) {
    if (row.kinds == nullptr) {
        std::fputs("\nOptions:\n", stream);
        return;
    }
    std::fputs("\nOptions for ", stream);
    size_t word = 0;
    const char* separator = "";
    for (const char* p = row.kinds; next_kind_name(&p, &word); p += word) {
        std::fprintf(stream, "%s%.*s", separator, static_cast<int>(word), p);
        separator = ", ";
    }
    std::fputs(":\n", stream);
}

}  // namespace

void print_usage(FILE* stream) {
    std::fprintf(stream, "%s - Sirf binary logger\t\t%s\n", kProgramName, kRevision);
    std::fprintf(stream, "\nUsage:\n    %s [-h] [options] [infile]\n", kProgramName);
    std::fprintf(stream, "    %s [options] [-j N] LOG...  (each log on its own: name outputs by templates)\n",
                 kProgramName);
    bool printed[kMaxOptionRows] = {};
    for (uint32_t first = 0; first < kOptionRowCount; ++first) {
        if (printed[first]) continue;
        const uint32_t group = kind_set(kOptionRows[first]);
        print_heading(stream, kOptionRows[first]);
        for (uint32_t i = first; i < kOptionRowCount; ++i) {
            if (printed[i] || kind_set(kOptionRows[i]) != group) continue;
            print_row(stream, kOptionRows[i]);
            printed[i] = true;
        }
    }
    std::fputs("\n", stream);
}

}  // namespace skytrawl
