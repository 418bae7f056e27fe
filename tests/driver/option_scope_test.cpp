// Every option against every kind: an option that does nothing for the kinds of the
// run (the chosen kind and its side outputs) is refused with exit status 2, naming
// the kinds it applies to. The table below is the judge, typed from what each kind
// reads; a row of the option table that it lacks fails the test.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/context_lifetime.h"
#include "driver/option_rows.h"
#include "driver/options.h"
#include "driver/output_kinds.h"
#include "driver/run_context.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

struct Scope {
    const char* name;                // the long name
    std::vector<std::string> given;  // the option as given, with a valid value
    std::vector<std::string> kinds;  // the kinds it applies to, in the message's order; empty: every kind
};

const Scope kScopes[] = {
    {"infile", {"-f", "in.sirf"}, {}},
    {"outfile", {"-F", "out"}, {}},
    {"outtype", {"-o", "nmea"}, {}},  // chosen again after the kind: the last one counts
    {"gsw230", {"-2"}, {}},
    {"baud", {"-b", "57600"}, {}},
    {"raw", {"-r", "raw.sirf"}, {}},
    {"setup", {"--setup", "-f", "/dev/ttyUSB0"}, {}},
    {"setup-only", {"--setup-only", "-f", "/dev/ttyUSB0"}, {}},
    {"setup-nmea", {"--setup-nmea", "-f", "/dev/ttyUSB0"}, {}},
    {"report", {"--report", "page.html"}, {}},
    {"dir", {"-d", "."}, {}},
    {"split",
     {"--split", "1h", "-F", "%H"},
     {"dump", "nmea", "rinex", "rinex-nav", "rtcm", "rinex3", "rinex3-nav", "csv", "gpx", "kml", "geojson"}},
    {"jobs", {"-j", "2"}, {}},
    {"help", {"-h"}, {}},
    {"version", {"-v"}, {}},
    {"nav", {"-n", "x.nav"}, {"rinex", "rinex3"}},
    {"marker", {"--marker", "ROOF"}, {"rinex", "rinex3"}},
    {"marker-number", {"--marker-number", "10001M001"}, {"rinex", "rinex3"}},
    {"observer", {"--observer", "someone"}, {"rinex", "rinex3"}},
    {"agency", {"--agency", "somewhere"}, {"rinex", "rinex3"}},
    {"comment", {"--comment", "text"}, {"rinex", "rinex3"}},
    {"marker-type", {"--marker-type", "GEODETIC"}, {"rinex3"}},
    {"name", {"--name", "rinex2"}, {"rinex", "rinex3", "rinex-nav", "rinex3-nav"}},
    {"receiver", {"--receiver", "1,T,V"}, {"rinex", "rinex3", "rtcm"}},
    {"antenna", {"--antenna", "2,TRM55971.00"}, {"rinex", "rinex3", "rtcm"}},
    {"antenna-delta", {"--antenna-delta", "1.5,0,0"}, {"rinex", "rinex3", "rtcm"}},
    {"position", {"--position", "4100000,700000,4800000"}, {"rinex", "rinex3", "rtcm"}},
    {"align", {"--align"}, {"rinex", "rinex3", "rtcm", "csv"}},
    {"rtcm", {"--rtcm", "1074"}, {"rtcm"}},
    {"station-id", {"--station-id", "7"}, {"rtcm"}},
    {"start", {"--start", "2024-02-08"}, {"nmea", "rinex", "rinex3", "rtcm", "csv", "gpx", "kml", "geojson"}},
    {"end", {"--end", "2024-02-09"}, {"nmea", "rinex", "rinex3", "rtcm", "csv", "gpx", "kml", "geojson"}},
    {"interval", {"--interval", "30"}, {"nmea", "rinex", "rinex3", "rtcm", "csv", "gpx", "kml", "geojson"}},
    {"tolerance",
     {"--tolerance", "0.01"},
     {"nmea", "rinex", "rinex3", "rtcm", "csv", "gpx", "kml", "geojson"}},
    {"date",
     {"--date", "2005-06-30"},
     {"nmea", "rinex-nav", "rinex3-nav", "report", "csv", "gpx", "kml", "geojson"}},
    {"fixes", {"--fixes"}, {"csv"}},
    {"points", {"--points"}, {"geojson"}},
    {"mask", {"--mask", "15"}, {"qc", "report"}},
};

struct Parsed {
    OptionsOutcome outcome;
    std::string errors;
};

// Reads `args` (after the program's name) into a fresh context; `in_names` marks the
// row of that name as used by a name template of the outputs.
Parsed parse(const std::vector<std::string>& args, const char* in_names = nullptr) {
    std::vector<std::string> storage{"skytrawl"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    RunContext* context = run_context_create();
    EXPECT_NE(context, nullptr);
    context->options.marker_in_names = in_names != nullptr && std::string(in_names) == "marker";
    CapturedStderr errors;
    const OptionsOutcome outcome = parse_options(context, static_cast<int>(storage.size()), argv.data());
    Parsed parsed{outcome, errors.text()};
    run_context_release(context);
    return parsed;
}

// "-o rinex, rinex3 and rtcm"
std::string kinds_text(const std::vector<std::string>& kinds) {
    std::string text = "-o ";
    for (size_t i = 0; i < kinds.size(); ++i)
        text += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
    return text;
}

TEST(OptionScope, TheTableHoldsEveryOptionRow) {
    std::set<std::string> rows, scopes;
    for (uint32_t i = 0; i < kOptionRowCount; ++i) rows.insert(kOptionRows[i].name);
    for (const Scope& s : kScopes) scopes.insert(s.name);
    EXPECT_EQ(rows, scopes);
}

TEST(OptionScope, EveryOptionAgainstEveryKind) {
    for (const Scope& s : kScopes) {
        for (uint32_t k = 0; k < output_kind_count(); ++k) {
            const std::string kind = output_kind_at(k)->name;
            std::vector<std::string> args{"-o", kind};
            args.insert(args.end(), s.given.begin(), s.given.end());
            const Parsed parsed = parse(args);
            const std::string what = s.name + std::string(" with -o ") + kind;
            bool applies = s.kinds.empty();
            for (const std::string& k2 : s.kinds) applies |= k2 == kind;
            if (applies) {
                EXPECT_NE(parsed.outcome, OptionsOutcome::BadValue) << what << ": " << parsed.errors;
                EXPECT_EQ(parsed.errors, "") << what;
                continue;
            }
            const std::string& shown = s.given[0];  // as the message names it: -n, --rtcm
            EXPECT_EQ(parsed.outcome, OptionsOutcome::BadValue) << what;
            EXPECT_EQ(parsed.errors, "skytrawl: " + shown + " has no effect on -o " + kind +
                                         ": it applies to " + kinds_text(s.kinds) + "\n")
                << what;
        }
    }
}

// A side output's kind admits its own options, never the chosen kind's others; an
// option that a name template of the outputs uses is admitted whatever the kind.
TEST(OptionScope, SideOutputsAndNameTemplates) {
    const struct {
        std::vector<std::string> args;
        const char* in_names;
        std::string errors;  // empty: admitted
    } cases[] = {
        {{"-o", "nmea", "--report", "p.html", "--rtcm", "1074"},
         nullptr,
         "skytrawl: --rtcm has no effect on -o nmea (nor on its side output report): it applies to -o "
         "rtcm\n"},
        {{"--report", "p.html", "-o", "dump", "--report", "q.html", "--align"},
         nullptr,
         "skytrawl: --align has no effect on -o dump (nor on its side outputs report, report): it applies to "
         "-o rinex, rinex3, rtcm and csv\n"},
        {{"-o", "rinex", "-n", "x.nav", "--date", "2005-06-30"}, nullptr, ""},  // the navigation file's
        {{"-o", "rinex3", "-n", "x.nav", "--date", "2005-06-30", "--marker-type", "X"}, nullptr, ""},
        {{"-o", "rinex", "--date", "2005-06-30"},
         nullptr,
         "skytrawl: --date has no effect on -o rinex: it applies to -o nmea, rinex-nav, rinex3-nav, report, "
         "csv, gpx, kml and geojson\n"},
        {{"-o", "rinex-nav", "-n", "x.nav"},
         nullptr,
         "skytrawl: -n has no effect on -o rinex-nav: it applies to -o rinex and rinex3\n"},
        {{"-o", "nmea", "--marker", "ROOF"}, "marker", ""},
        {{"-o", "nmea", "-F", "%r%n.txt", "--marker", "ROOF"}, nullptr, ""},  // the template's taker
        {{"-o", "rinex-nav", "--name", "rinex3", "--marker", "ROOF"}, nullptr, ""},
        {{"-o", "nmea", "-F", "%n.txt", "--marker", "ROOF"},
         nullptr,
         "skytrawl: --marker has no effect on -o nmea: it applies to -o rinex and rinex3\n"},
        {{"-o", "nmea", "--marker", "ROOF", "--observer", "x"},
         "marker",
         "skytrawl: --observer has no effect on -o nmea: it applies to -o rinex and rinex3\n"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args, c.in_names);
        EXPECT_EQ(parsed.errors, c.errors) << c.args[1];
        EXPECT_EQ(parsed.outcome, c.errors.empty() ? OptionsOutcome::Run : OptionsOutcome::BadValue)
            << c.args[1];
    }
}

// The kinds a row names are rows of the kind table, so that a misspelt one does not
// quietly refuse an option everywhere.
TEST(OptionScope, RowsNameKindsOfTheTable) {
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        const char* p = kOptionRows[i].kinds;
        size_t word = 0;
        for (; p != nullptr && next_kind_name(&p, &word); p += word)
            EXPECT_NE(find_output_kind(std::string(p, word).c_str()), nullptr) << kOptionRows[i].name;
    }
}

}  // namespace
