/*
 * Pins down Currency as an exact decimal of four places: text and doubles go in, and results are
 * read back as text, so no binary fraction can hide an error.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

using zorv::platform::Currency;
namespace platform = zorv::platform;

// More than four decimals are rounded on reading: 1.00005 becomes 1.0001.
TEST(CurrencyTest, ParsesAndPrintsFourDecimals) {
    struct Case {
        const char* in;
        int dec;
        const char* out;
    } cases[] = {
        {"12.34", 2, "12.34"},  {"-0.5", 2, "-0.50"}, {"1.00005", 4, "1.0001"}, {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"}, {"7", 0, "7"},        {" 3.1 ", 3, "3.100"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Currency::parse(c.in).toString(c.dec), c.out) << c.in;
}

TEST(CurrencyTest, RejectsText) {
    // The decimal mark is a point whatever the locale, so 1,5 is refused.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-"})
        EXPECT_THROW(platform::Currency::parse(bad), zorv::platform::EConvertError) << bad;
}

TEST(CurrencyTest, ArithmeticRoundsHalfAwayFromZero) {
    EXPECT_EQ((platform::Currency::parse("3") * platform::Currency::parse("0.3333")).toString(4), "0.9999");
    EXPECT_EQ((platform::Currency::parse("2.5") * platform::Currency::parse("1.001")).toString(4), "2.5025");
    EXPECT_EQ(platform::Currency::parse("1.005").rounded(2).toString(2), "1.01");
    EXPECT_EQ(platform::Currency::fromDouble(2.675).toString(4), "2.6750");
    EXPECT_EQ((platform::Currency(10) / platform::Currency(3)).toString(4), "3.3333");
    EXPECT_THROW(platform::Currency(1) / platform::Currency(0), zorv::platform::EConvertError);
    // The largest amount is 922337203685477.5807, so 9.3e14 is just too big. -9e18 would fit 64
    // bits until multiplied by 10000.
    for (double bad : {1e300, -9e18, 9.3e14})
        EXPECT_THROW(platform::Currency::fromDouble(bad), zorv::platform::EConvertError) << bad;
    EXPECT_EQ(platform::Currency::fromDouble(-123456789012.3456).toString(4), "-123456789012.3456");
}
