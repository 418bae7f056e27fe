/*
 * Compares append_text's return value, which can exceed what fits, with the text the buffer really
 * holds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dump/append_text.h"

using namespace skytrawl;

TEST(AppendText, AppendsWithinSizeAndReportsFullLength) {
    char buf[8] = "ab";
    EXPECT_EQ(append_text(buf, "cd", sizeof buf), 4u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(append_text(buf, "efghij", sizeof buf), 10u);  // cut to 7 characters
    EXPECT_STREQ(buf, "abcdefg");
}

TEST(AppendText, UnterminatedDestinationIsTerminatedAtLastByte) {
    char buf[4];
    std::memset(buf, 'x', sizeof buf);
    // With no terminator found, the whole size counts as existing text: 4 + 2 = 6.
    EXPECT_EQ(append_text(buf, "yz", sizeof buf), 6u);
    EXPECT_STREQ(buf, "xxx");
}

TEST(AppendText, NoDestinationOrSizeZeroDoesNothing) {
    // Without a destination the result is the size passed in, not the 3 characters of "abc".
    EXPECT_EQ(append_text(nullptr, "abc", 5), 5u);
    char buf[2] = "q";
    EXPECT_EQ(append_text(buf, "abc", 0), 0u);
    EXPECT_STREQ(buf, "q");
}
