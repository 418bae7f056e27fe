// The man page and the README against the tables they describe: the man page names
// every kind and every option row (in its SYNOPSIS, and an OPTIONS entry saying which
// kinds the option applies to), the README's kind table every kind. A row added
// without its documentation fails here.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/option_rows.h"
#include "driver/output_kinds.h"
#include "support/binary.h"
#include "support/external_tools.h"

using namespace skytrawl;

namespace {

std::string source_file(const char* relative) {
    return read_file(source_path(relative));
}

// The man page's section from ".SH NAME" to the next ".SH".
std::string section(const std::string& page, const std::string& name) {
    const size_t start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Text as roff writes it: every '-' escaped.
std::string roff(const std::string& text) {
    std::string escaped;
    for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// Whether `text` holds `word` not followed by more of a name ("\-\-marker" is not in
// "\-\-marker\-type").
bool holds_word(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t after = at + word.size();
        const bool longer = after < text.size() && (std::isalnum(static_cast<unsigned char>(text[after])) ||
                                                    text.compare(after, 2, "\\-") == 0);
        if (!longer) return true;
    }
    return false;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The OPTIONS entry whose tag line names --name: its lines up to the next entry or
// section; empty when there is none.
std::string option_entry(const std::string& options, const std::string& name) {
    const std::vector<std::string> lines = lines_of(options);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".B", 0) != 0 || i == 0 || lines[i - 1] != ".TP") continue;
        if (!holds_word(lines[i], "\\-\\-" + roff(name))) continue;
        std::string entry = lines[i] + "\n";
        for (size_t j = i + 1; j < lines.size() && lines[j] != ".TP" && lines[j].rfind(".SS", 0) != 0 &&
                               lines[j].rfind(".PP", 0) != 0;
             ++j)
            entry += lines[j] + "\n";
        return entry;
    }
    return "";
}

// "Applies to \fBrinex\fR, \fBrinex3\fR and \fBrtcm\fR"
std::string applies_to(const OptionRow& row) {
    std::vector<std::string> kinds;
    size_t word = 0;
    for (const char* p = row.kinds; next_kind_name(&p, &word); p += word)
        kinds.push_back("\\fB" + roff(std::string(p, word)) + "\\fR");
    std::string text = "Applies to ";
    for (size_t i = 0; i < kinds.size(); ++i)
        text += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
    return text;
}

TEST(Documentation, TheManPageNamesEveryOptionRowWithItsKinds) {
    const std::string page = source_file("man/skytrawl.1");
    const std::string synopsis = section(page, "SYNOPSIS");
    const std::string options = section(page, "OPTIONS");
    ASSERT_FALSE(synopsis.empty());
    ASSERT_FALSE(options.empty());
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        const OptionRow& row = kOptionRows[i];
        const std::string name = row.name;
        if (row.short_name != 0) {
            const std::string letter(1, row.short_name);
            EXPECT_TRUE(holds_word(synopsis, "\\fB\\-" + letter + "\\fR"))
                << "SYNOPSIS lacks -" << row.short_name;
        } else {
            EXPECT_TRUE(holds_word(synopsis, "\\fB\\-\\-" + roff(name) + "\\fR"))
                << "SYNOPSIS lacks --" << name;
        }
        const std::string entry = option_entry(options, name);
        EXPECT_FALSE(entry.empty()) << "OPTIONS has no entry for --" << name;
        if (row.short_name != 0) {
            EXPECT_NE(entry.find(std::string("\\-") + row.short_name), std::string::npos)
                << "the entry of --" << name << " lacks -" << row.short_name;
        }
        if (row.kinds != nullptr) {
            EXPECT_NE(entry.find(applies_to(row)), std::string::npos)
                << "the entry of --" << name << " lacks \"" << applies_to(row) << "\":\n"
                << entry;
        }
    }
}

TEST(Documentation, TheManPageAndTheReadmeNameEveryKind) {
    const std::string kinds = section(source_file("man/skytrawl.1"), "OUTPUT KINDS");
    std::string readme_table;
    for (const std::string& line : lines_of(source_file("README.md")))
        if (line.rfind("| `", 0) == 0) readme_table += line + "\n";
    ASSERT_FALSE(kinds.empty());
    ASSERT_FALSE(readme_table.empty());
    for (uint32_t i = 0; i < output_kind_count(); ++i) {
        const std::string name = output_kind_at(i)->name;
        EXPECT_NE(kinds.find("\n.B " + roff(name) + "\n"), std::string::npos)
            << "OUTPUT KINDS lacks " << name;
        EXPECT_TRUE(holds_word(readme_table, "`" + name + "`")) << "the README's kind table lacks " << name;
    }
}

}  // namespace
