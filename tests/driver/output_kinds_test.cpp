// The kind table: names and rows.
#include <gtest/gtest.h>

#include "driver/output_kinds.h"

using namespace skytrawl;

namespace {

constexpr const char* kKindNames[] = {"dump", "nmea",   "rinex",  "rinex-nav",
                                      "rtcm", "report", "rinex3", "rinex3-nav"};

TEST(OutputKinds, NamesAreExactAndCaseSensitive) {
    for (const char* name : kKindNames) {
        const OutputKind* kind = find_output_kind(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_STREQ(kind->name, name);
        EXPECT_NE(kind->handle, nullptr) << name;
        // A kind with state can free it; one without has nothing to free.
        EXPECT_EQ(kind->create == nullptr, kind->release == nullptr) << name;
    }
    for (const char* name : {"", "DUMP", "rinex_nav", "rinex-", "rtcm3", "nmea "}) {
        EXPECT_EQ(find_output_kind(name), nullptr) << "'" << name << "'";
    }
    EXPECT_STREQ(default_output_kind()->name, "nmea");
}

TEST(OutputKinds, OnlyDumpAndReportUseEveryKey) {
    for (const char* name : kKindNames) {
        const OutputKind* kind = find_output_kind(name);
        EXPECT_EQ(kind->keys.every, std::string(name) == "dump" || std::string(name) == "report") << name;
        // The navigation library's satellite states (MID 30), a text message (MID 255)
        // and MID 64 are the dump's and the report's alone.
        for (MessageKey key : {message_key(30), message_key(255), message_key(64, 1), message_key(64, 2)})
            EXPECT_EQ(key_set_has(kind->keys, key), kind->keys.every) << name;
    }
    EXPECT_FALSE(key_set_has(find_output_kind("rinex-nav")->keys, message_key(28)));
    EXPECT_TRUE(key_set_has(find_output_kind("rinex")->keys, message_key(28)));
}

}  // namespace
