// The other side of refusing options that do nothing: each option that a kind admits
// changes what that kind writes. Every kind-bound option row is run on each kind it
// applies to, on a log whose epochs lie 0.3 s after the second (so that --align and
// --tolerance have work), against the same run without it. (--date changes only logs
// of 10-bit weeks: see the date and navigation file tests; -n writes a file beside.)
#include <gtest/gtest.h>

#include "driver/option_rows.h"
#include "driver/output_kinds.h"
#include "support/program_run.h"

using namespace skytrawl;

namespace {

struct Effect {
    const char* name;
    std::vector<std::string> given;  // the option with its value
    std::vector<std::string> base;   // what both runs add, for an option that needs company
    const char* base_kind;           // the kind that needs it; nullptr: every kind
};

const Effect kEffects[] = {
    {"marker", {"--marker", "ROOF"}, {}, nullptr},
    {"marker-number", {"--marker-number", "10001M001"}, {}, nullptr},
    {"observer", {"--observer", "someone"}, {}, nullptr},
    {"agency", {"--agency", "somewhere"}, {}, nullptr},
    {"comment", {"--comment", "text"}, {}, nullptr},
    {"marker-type", {"--marker-type", "GEODETIC"}, {}, nullptr},
    {"receiver", {"--receiver", "1,T,V"}, {"--rtcm", "1002,1033"}, "rtcm"},
    {"antenna", {"--antenna", "2,TRM55971.00"}, {"--rtcm", "1002,1008"}, "rtcm"},
    {"antenna-delta",
     {"--antenna-delta", "1.5,0,0"},
     {"--rtcm", "1002,1006", "--position", "4100000,700000,4800000"},
     "rtcm"},
    {"position", {"--position", "4100000,700000,4800000"}, {"--rtcm", "1002,1005"}, "rtcm"},
    {"align", {"--align"}, {}, nullptr},
    {"rtcm", {"--rtcm", "1074"}, {}, nullptr},
    {"station-id", {"--station-id", "7"}, {}, nullptr},
    {"start", {"--start", "2024-02-08 00:00:10"}, {}, nullptr},
    {"end", {"--end", "2024-02-08 00:00:20"}, {}, nullptr},
    {"interval", {"--interval", "5", "--tolerance", "0.4"}, {}, nullptr},
    {"tolerance", {"--tolerance", "0.4"}, {"--interval", "2"}, nullptr},
    {"fixes", {"--fixes"}, {}, nullptr},
    {"points", {"--points"}, {}, nullptr},
    {"mask", {"--mask", "30"}, {}, nullptr},
};

const Effect* effect_of(const char* name) {
    for (const Effect& e : kEffects)
        if (std::string(e.name) == name) return &e;
    return nullptr;
}

TEST(OptionEffect, EveryAdmittedOptionChangesTheOutput) {
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 30 --measure-offset 0.3");
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        const OptionRow& row = kOptionRows[i];
        const std::string name = row.name;
        // --name and --split move the output into files named from the data (their tests:
        // output_names_test, split_test).
        if (row.kinds == nullptr || name == "date" || name == "nav" || name == "name" || name == "split")
            continue;
        const Effect* effect = effect_of(row.name);
        ASSERT_NE(effect, nullptr) << "no case for --" << name;
        for (uint32_t k = 0; k < output_kind_count(); ++k) {
            const OutputKind* kind = output_kind_at(k);
            if (!option_applies_to(row, kind)) continue;
            std::vector<std::string> without{"-o", kind->name, log};
            if (effect->base_kind == nullptr || effect->base_kind == std::string(kind->name))
                without.insert(without.end(), effect->base.begin(), effect->base.end());
            std::vector<std::string> with = without;
            with.insert(with.end(), effect->given.begin(), effect->given.end());
            const ProgramRun plain = run_program(without), changed = run_program(with);
            // Either may keep nothing (exit 3: the default tolerance on epochs 0.3 s off).
            EXPECT_TRUE(plain.status == 0 || plain.status == 3)
                << name << " " << kind->name << ": " << plain.err;
            EXPECT_TRUE(changed.status == 0 || changed.status == 3)
                << name << " " << kind->name << ": " << changed.err;
            EXPECT_NE(changed.out, plain.out) << "--" << name << " changes nothing for -o " << kind->name;
        }
    }
}

}  // namespace
