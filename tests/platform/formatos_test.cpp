/*
 * Checks number formatting and reading under the default Formatos: comma for decimals, point for
 * thousands.
 */
#include "platform/formatos.h"

#include <gtest/gtest.h>

using namespace zorv::platform;

// A # place drops an unneeded zero, so 3.1 under #0.## gives 3,1, while 0 places are always
// filled.
TEST(FormatFloatTest, BrazilianPatterns) {
    struct Case {
        const char* pattern;
        double v;
        const char* out;
    } cases[] = {
        {"###,###,##0.00", 1234.5, "1.234,50"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234567.891, "-1.234.567,89"},
        {"0.00", 1.005, "1,01"},
        {"0.000", 2.5, "2,500"},
        {"#0.##", 3.1, "3,1"},
        {"0", 2.5, "3"},
        {"0.00", -0.001, "0,00"},
    };
    const Formatos br;
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.v, br), c.out) << c.pattern << " " << c.v;
}

TEST(FormatFloatTest, ParsesDecimalComma) {
    const Formatos br;
    EXPECT_EQ(StrToFloat("12,5", br), 12.5);
    // Grouping points are refused on reading, although FormatFloat writes them.
    EXPECT_FALSE(StrToFloat("1.234,5", br));
    EXPECT_FALSE(StrToFloat("abc", br));
    EXPECT_EQ(StrToCurr(" 10,25 ", br)->toString(2), "10.25");
    EXPECT_EQ(FloatToStrF(7, 2, br), "7,00");
}
