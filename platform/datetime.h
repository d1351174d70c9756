#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace zorv::platform {

// Days since 1899-12-30 with the time of day as the fraction; 0 means "not given".
using TDateTime = double;

struct DateParts {
    int year = 0, month = 0, day = 0;
};
struct TimeParts {
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Date from its parts; throws EConvertError when the date does not exist.
TDateTime EncodeDate(int year, int month, int day);
// Time fraction from its parts; throws EConvertError when out of range.
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
// Optional forms that do not throw.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int msec = 0);
DateParts DecodeDate(TDateTime d);
TimeParts DecodeTime(TDateTime d);
// Whole-day part and time-of-day part.
TDateTime DateOf(TDateTime d);
TDateTime TimeOf(TDateTime d);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime d);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
TDateTime IncMonth(TDateTime d, int months);

// Local clock now and today (machine time zone).
TDateTime Now();
TDateTime Date();

// Conversions with the system clock (UTC based) and local wall time.
TDateTime FromSysTime(std::chrono::system_clock::time_point tp);
std::chrono::system_clock::time_point ToSysTime(TDateTime d);
// Local wall-clock value of a time point (machine time zone).
TDateTime ToLocal(std::chrono::system_clock::time_point tp);
// The machine's UTC offset in minutes at the given local time.
int LocalUtcOffsetMinutes(TDateTime local);

// Formats with the tokens d dd m mm yy yyyy h hh n nn s ss z zzz ("dd/mm/yyyy hh:nn:ss");
// any other character is copied. Text in quotes is copied without the quotes.
std::string FormatDateTime(const std::string& format, TDateTime d);
// Parses "dd/mm/yyyy" (day and month may have one digit, a two-digit year is 20yy/19yy);
// std::nullopt when it is not a valid date.
std::optional<TDateTime> ParseDateBR(const std::string& text);
// Parses "dd/mm/yyyy hh:nn[:ss]" or the date alone.
std::optional<TDateTime> ParseDateTimeBR(const std::string& text);

}  // namespace zorv::platform
