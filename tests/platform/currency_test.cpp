#include "platform/currency.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

using zorv::Currency;

TEST(CurrencyTest, ParsesAndPrintsFourDecimals) {
    struct Case { const char* in; int dec; const char* out; } cases[] = {
        {"12.34", 2, "12.34"}, {"-0.5", 2, "-0.50"}, {"1.00005", 4, "1.0001"},
        {"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"}, {"7", 0, "7"}, {" 3.1 ", 3, "3.100"},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::parse(c.in).toString(c.dec), c.out) << c.in;
}

TEST(CurrencyTest, RejectsText) {
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-"}) EXPECT_THROW(Currency::parse(bad), zorv::EConvertError) << bad;
}

TEST(CurrencyTest, ArithmeticRoundsHalfAwayFromZero) {
    EXPECT_EQ((Currency::parse("3") * Currency::parse("0.3333")).toString(4), "0.9999");
    EXPECT_EQ((Currency::parse("2.5") * Currency::parse("1.001")).toString(4), "2.5025");
    EXPECT_EQ(Currency::parse("1.005").rounded(2).toString(2), "1.01");
    EXPECT_EQ(Currency::fromDouble(2.675).toString(4), "2.6750");
    EXPECT_EQ((Currency(10) / Currency(3)).toString(4), "3.3333");
    EXPECT_THROW(Currency(1) / Currency(0), zorv::EConvertError);
    for (double bad : {1e300, -9e18, 9.3e14}) EXPECT_THROW(Currency::fromDouble(bad), zorv::EConvertError) << bad;
    EXPECT_EQ(Currency::fromDouble(-123456789012.3456).toString(4), "-123456789012.3456");
}
