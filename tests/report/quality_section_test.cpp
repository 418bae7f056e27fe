// The report's Quality section against -o qc on the same log, and the verdict it leads
// to: phases that slip too often leave code post-processing only.
#include <gtest/gtest.h>

#include <string>

#include "report/page_reading.h"
#include "support/program_run.h"

namespace {

// The field `key=` of the TOTAL line of a qc summary, or "".
std::string total_field(const std::string& summary, const std::string& key) {
    const size_t line = summary.find("\nTOTAL ");
    if (line == std::string::npos) return "";
    const size_t at = summary.find(" " + key + "=", line);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    return summary.substr(start, summary.find_first_of(" \n", start) - start);
}

// The cell `column` (0 first) of the Quality table's "All" row.
std::string all_row_cell(const std::string& page, int column) {
    const size_t table = page.find("id=\"quality-satellites\"");
    size_t at = page.find("<tr class=\"total\">", table);
    if (table == std::string::npos || at == std::string::npos) return "";
    for (int i = 0; i <= column; ++i) at = page.find("<td", at + 1);
    const size_t start = page.find('>', at) + 1;
    return page.substr(start, page.find('<', start) - start);
}

TEST(QualitySection, AgreesWithTheQcKindAndJudgesThePhases) {
    const struct {
        const char* options;
        const char* verdict;
        const char* meaning;
    } cases[] = {
        {"--duration 1200", "<strong>Good for post-processing:",
         "Phases hold and the expected satellites are there: good for RTK"},
        {"--duration 1200 --slips 12",
         "<strong>Good for post-processing:", "RTK will lose its fix often and PPP converge slowly"},
        {"--duration 1200 --slips 60 --unflagged-slips 60",
         "<strong>Good for code post-processing only: phases valid but slipping every ",
         "Phases valid but slipping every "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        const std::string log = simulated_log(dir, c.options);
        const ProgramRun page = run_program({"-o", "report", log}), qc = run_program({"-o", "qc", log});
        ASSERT_EQ(page.status, 0) << page.err;
        ASSERT_EQ(qc.status, 0) << qc.err;
        EXPECT_NE(page.out.find(c.verdict), std::string::npos);
        EXPECT_NE(element_text(page.out, "quality-meaning").find(c.meaning), std::string::npos)
            << element_text(page.out, "quality-meaning");
        EXPECT_EQ(all_row_cell(page.out, 1), total_field(qc.out, "obs"));
        EXPECT_EQ(all_row_cell(page.out, 2), total_field(qc.out, "phase"));
        EXPECT_EQ(all_row_cell(page.out, 3), total_field(qc.out, "expected"));
        EXPECT_EQ(all_row_cell(page.out, 4), total_field(qc.out, "completeness") + " %");
        EXPECT_EQ(all_row_cell(page.out, 6), total_field(qc.out, "slips"));
        EXPECT_EQ(all_row_cell(page.out, 8), total_field(qc.out, "mp_rms"));
        // The same mask for both, given once.
        const ProgramRun masked = run_program({"-o", "report", "--mask", "40", log});
        const ProgramRun masked_qc = run_program({"-o", "qc", "--mask", "40", log});
        EXPECT_EQ(all_row_cell(masked.out, 3), total_field(masked_qc.out, "expected"));
        EXPECT_NE(all_row_cell(masked.out, 3), all_row_cell(page.out, 3));
    }
}

}  // namespace
