/*
 * Checks dates held as a number of days with the time as the fraction, so a date and a time are
 * joined by adding them. Encoding, decoding, formatting and parsing are checked against each other
 * and against fixed values.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

using namespace zorv;

TEST(DateTimeTest, EpochAndRoundTrip) {
    // Day 0 is 30 December 1899, and 5 January 2026 is day 46027.
    EXPECT_EQ(platform::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(platform::EncodeDate(2026, 1, 5), 46027.0);
    platform::DateParts p = platform::DecodeDate(platform::EncodeDate(2024, 2, 29) + platform::EncodeTime(13, 45, 10));
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 29);
    platform::TimeParts t =
        platform::DecodeTime(platform::EncodeDate(2024, 2, 29) + platform::EncodeTime(13, 45, 10, 250));
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 45);
    EXPECT_EQ(t.second, 10);
    EXPECT_EQ(t.msec, 250);
    // Sunday counts as 1.
    EXPECT_EQ(platform::DayOfWeek(platform::EncodeDate(2026, 1, 5)), 2);  // Monday
}

TEST(DateTimeTest, FormatsAndParsesBrazilianDates) {
    platform::TDateTime d = platform::EncodeDate(2026, 3, 7) + platform::EncodeTime(8, 5, 9);
    // Minutes are nn, because mm is the month.
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", d), "07/03/2026 08:05:09");
    EXPECT_EQ(platform::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", d), "2026-03-07T08:05:09");
    EXPECT_EQ(platform::FormatDateTime("yymmddhhnnss", d), "260307080509");
    EXPECT_EQ(platform::ParseDateBR("01/02/2026"), platform::EncodeDate(2026, 2, 1));
    EXPECT_FALSE(platform::ParseDateBR("31/02/2026"));
    // An input mask left blank reads as no date.
    EXPECT_FALSE(platform::ParseDateBR("  /  /    "));
    EXPECT_EQ(platform::ParseDateTimeBR("01/02/2026 10:20"),
              platform::EncodeDate(2026, 2, 1) + platform::EncodeTime(10, 20, 0));
}
