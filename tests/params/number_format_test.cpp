// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/number_format.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// A value, its P significant digits and D decimals, and the text expected with "," as the
// separator.
struct Case {
    double value;
    int precision;
    int decimals;
    const char* text;
};

TEST(NumberFormat, RoundsToSignificantDigitsAndDecimals) {
    for (const Case& c : {
             // P wins when it is stricter: 31.875 at four digits is 31.88, and D only pads it to
             // three decimals.
             Case{31.875, 4, 3, "31,880"},   // P limits even where D allows more
             Case{12.5, 4, 3, "12,500"},
             Case{239.6, 3, 1, "240,0"},
             Case{255 * 0.47 - 30, 3, 1, "89,9"},   // exact decimal half, just below in binary
             Case{(44 - 39) * 0.47 - 20, 3, 1, "-17,7"},
             Case{255 / 2.0, 3, 1, "128,0"},
             Case{0.5, 3, 0, "1"},
             Case{-0.5, 3, 0, "-1"},
             Case{0.25, 3, 1, "0,3"},
             Case{0.045, 3, 2, "0,05"},
             Case{6375, 4, 0, "6375"},
             Case{166.1325, 3, 1, "166,0"},
             Case{5.0, 3, 2, "5,00"},
             Case{0.0, 3, 1, "0,0"},
             Case{-0.04, 3, 1, "0,0"},   // rounds to zero: no sign
             Case{-20.0, 3, 2, "-20,00"},
             Case{975.0, 3, 1, "975,0"},
         })
        EXPECT_EQ(FormatPD(c.value, c.precision, c.decimals, ","), c.text) << c.value << " at " << c.precision << "/" << c.decimals;
}

TEST(NumberFormat, ScientificWhenTheIntegerPartOutgrowsPrecision) {
    for (const Case& c : {
             // Once the integer part needs more than P digits the text switches to mantissa and
             // exponent. For example, −123456 at 4/0 rounds to 1235 with exponent 5.
             Case{1234.5, 3, 1, "1,23E3"},
             Case{5000, 3, 1, "5E3"},
             Case{999.96, 3, 1, "1E3"},   // the carry makes a fourth integer digit
             Case{-123456, 4, 0, "-1,235E5"},
             Case{1e20, 4, 2, "1E20"},
         })
        EXPECT_EQ(FormatPD(c.value, c.precision, c.decimals, ","), c.text) << c.value;
}

TEST(NumberFormat, ExactHalvesRoundAwayFromZero) {
    struct ExactCase {
        ExactNumber value;
        int precision, decimals;
        const char* text;
    };
    for (const ExactCase& c : {
             // ExactNumber keeps a fraction of integers, so 0.55 is an exact half at one decimal
             // and rounds up to 0.6. A double holding this value is just below the half.
             ExactCase{ExactNumber(65 * 47 - 3000, 100), 3, 1, "0,6"},   // 30.549999999999997 - 30 in binary
             ExactCase{ExactNumber(-55, 100), 3, 1, "-0,6"},
             ExactCase{ExactNumber::Decimal(8985, 2), 3, 1, "89,9"},
             ExactCase{ExactNumber(1, 3), 3, 2, "0,33"},
             ExactCase{ExactNumber(2, 3), 3, 2, "0,67"},
             ExactCase{ExactNumber(-1, 300), 3, 1, "0,0"},
             ExactCase{ExactNumber(99995, 100), 4, 1, "1000,0"},   // the carry adds a digit, still fixed
             ExactCase{ExactNumber(9995, 10), 3, 1, "1E3"},
             ExactCase{ExactNumber(12345, 1), 4, 0, "1,235E4"},
             ExactCase{ExactNumber(ExactInt{1} << 120, 3), 4, 2, "4,431E35"},
         })
        EXPECT_EQ(FormatPD(c.value, c.precision, c.decimals, ","), c.text) << c.text;
    // RoundPD of an exact value returns the number the text shows: 239.6 at 3/1 gives 240.
    EXPECT_DOUBLE_EQ(RoundPD(ExactNumber(23960, 100), 3, 1), 240.0);
    // A negative denominator moves its sign to the numerator and the fraction is reduced, so 6/−4
    // equals −3/2.
    EXPECT_EQ(ExactNumber(6, -4), ExactNumber(-3, 2));
    EXPECT_EQ(ExactNumber::Decimal(47, 2) * ExactNumber(65) - ExactNumber(30), ExactNumber(55, 100));
}

TEST(NumberFormat, UsesTheGivenSeparator) {
    // The separator string replaces the comma in both fixed and scientific texts.
    EXPECT_EQ(FormatPD(31.875, 4, 3, "."), "31.880");
    EXPECT_EQ(FormatPD(1234.5, 3, 1, "."), "1.23E3");
}

TEST(NumberFormat, ReadBackIsTheNumberTheTextShows) {
    // Each result is the number the formatted text would print, e.g. 89.85 at 3/1 gives 89.9 and
    // 0.01 gives 0.
    EXPECT_DOUBLE_EQ(RoundPD(239.6, 3, 1), 240.0);
    EXPECT_DOUBLE_EQ(RoundPD(80.0, 3, 1), 80.0);
    EXPECT_DOUBLE_EQ(RoundPD(-42.04, 3, 1), -42.0);
    EXPECT_DOUBLE_EQ(RoundPD(89.85, 3, 1), 89.9);
    EXPECT_DOUBLE_EQ(RoundPD(0.01, 3, 1), 0.0);
}

}  // namespace
}  // namespace kestrovin
