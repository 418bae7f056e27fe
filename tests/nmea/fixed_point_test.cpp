#include <gtest/gtest.h>

#include "nmea/standard_sentences.h"

using namespace skytrawl;

TEST(FormatFixedPoint, DigitsFromSinglePrecisionSteps) {
    struct Case {
        float value;
        int32_t integer_digits, fraction_digits;
        const char* text;
    };
    const Case cases[] = {
        {7.038f, 2, 6, "07.038000"},
        {7.038f, 2, 4, "07.0380"},
        {59.999994f, 2, 6, "59.999993"},  // 599999936 after the float product, not 599999940
        {59.99999f, 2, 4, "59.9999"},     // the extra digit is dropped, not rounded
        {0.0f, 2, 6, "00.000000"},
        {123.5f, 2, 4, "23.5000"},  // digits above the a + b lowest are dropped
        {5.25f, 1, 0, "5."},
        {0.5f, 0, 2, ".50"},
        {-7.25f, 3, 2, "-07.25"},  // the sign takes one integer digit
        {-0.001f, 2, 2, "-0.00"},
        {1e30f, 2, 2, "83.64"},  // beyond 32 bits the product stops at 2147483647
        // Digit counts beyond the table stop at 12 and 11 (and at 0 below), inside the text.
        {2.5f, 40, 30, "000000000000.00214748364"},
        {2.5f, -1, -1, "."},
    };
    for (const Case& c : cases) {
        char text[kFixedPointTextSize];
        format_fixed_point(c.value, c.integer_digits, c.fraction_digits, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    format_fixed_point(1.0f, 2, 2, nullptr);  // writes nothing, does not crash
}
