/*
 * Converts between day-count dates, calendar parts, the system clock and text. Decoding starts in
 * split, which rounds to a whole millisecond and carries into the day, so the date and time
 * functions agree around midnight; civilFromDays then turns the day number into a calendar date.
 * Encoding goes back through range checks and daysFromCivil, with the Try forms returning
 * std::nullopt where the others throw. Parsing builds on the Try forms, formatting on the two
 * decoders.
 */
#include "platform/datetime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::platform {

namespace {
constexpr int kDeltaDays = 25569;  // 1899-12-30 to 1970-01-01

// Days since 1970-01-01 in the Gregorian calendar. The year is counted from March, which puts the
// leap day last and lets one formula give the month lengths: for 1970-01-01 y becomes 1969, the
// day of the year 306 and the sum 719468, so the result is 0.
long daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + static_cast<long>(doe) - 719468L;
}

// Reverses daysFromCivil by cutting off 400-year eras of 146097 days, then years, then months from
// March. January and February (mp 10 and 11) belong to the next calendar year, hence the added 1.
DateParts civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Milliseconds of the day, rounded, and the day number, for a TDateTime.
void split(TDateTime d, long& day, long& ms) {
    double whole = std::floor(d);
    // Negative dates keep the fraction as a positive time of day, as Delphi does.
    if (d < 0) whole = std::ceil(d);
    double frac = std::fabs(d - whole);
    ms = std::lround(frac * 86400000.0);
    day = static_cast<long>(whole);
    // Rounding can fill the whole day: 1.999999999 gives 86400000 ms, which becomes day 2 at 0 ms.
    // Below zero the carry moves away from zero, since the fraction counts there as a magnitude.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += (d < 0 ? -1 : 1);
    }
}

std::string pad(int v, int w) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < w) s = "0" + s;
    return s;
}
}  // namespace

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

std::optional<TDateTime> TryEncodeDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    return static_cast<TDateTime>(daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDeltaDays);
}

TDateTime EncodeDate(int y, int m, int d) {
    if (auto v = TryEncodeDate(y, m, d)) return *v;
    throw EConvertError("Data inválida");
}

std::optional<TDateTime> TryEncodeTime(int h, int n, int s, int ms) {
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return std::nullopt;
    return (((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
}

TDateTime EncodeTime(int h, int n, int s, int ms) {
    if (auto v = TryEncodeTime(h, n, s, ms)) return *v;
    throw EConvertError("Hora inválida");
}

DateParts DecodeDate(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    return civilFromDays(day - kDeltaDays);
}

TimeParts DecodeTime(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    TimeParts t;
    t.msec = static_cast<int>(ms % 1000);
    long s = ms / 1000;
    t.second = static_cast<int>(s % 60);
    t.minute = static_cast<int>((s / 60) % 60);
    t.hour = static_cast<int>(s / 3600);
    return t;
}

TDateTime DateOf(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    return static_cast<TDateTime>(day);
}

TDateTime TimeOf(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    return ms / 86400000.0;
}

int DayOfWeek(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    // 1899-12-30 was a Saturday.
    long w = (day - 1) % 7;
    // The remainder takes the sign of the dividend: day 0 gives -1, lifted to 6 and returned as 7,
    // Saturday.
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

// Counts months from year 0 and cuts the day to the length of the target month: 31/01/2024 plus 1
// gives total 24289, so year 2024, month 2 and day 29. Throws EConvertError when the result leaves
// the years 1 to 9999.
TDateTime IncMonth(TDateTime d, int months) {
    DateParts p = DecodeDate(d);
    int total = p.year * 12 + (p.month - 1) + months;
    int y = total / 12, m = total % 12 + 1;
    int day = std::min(p.day, DaysInMonth(y, m));
    return EncodeDate(y, m, day) + TimeOf(d);
}

TDateTime FromSysTime(std::chrono::system_clock::time_point tp) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
    // No time zone is applied: the value is UTC, and 1970-01-01 00:00 gives 25569.
    return kDeltaDays + static_cast<double>(ms) / 86400000.0;
}

std::chrono::system_clock::time_point ToSysTime(TDateTime d) {
    long day, ms;
    split(d, day, ms);
    long long total = (static_cast<long long>(day) - kDeltaDays) * 86400000LL + ms;
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(total));
}

TDateTime ToLocal(std::chrono::system_clock::time_point tp) {
    std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    // tm_sec can be 60 in a leap second, which EncodeTime would refuse.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), static_cast<int>(ms));
}

int LocalUtcOffsetMinutes(TDateTime local) {
    DateParts p = DecodeDate(local);
    TimeParts t = DecodeTime(local);
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Lets mktime work out whether daylight saving applies at that time; the offset is then read
    // back from the resulting instant, -180 for three hours behind UTC.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    std::tm back{};
    localtime_r(&tt, &back);
    return static_cast<int>(back.tm_gmtoff / 60);
}

TDateTime Now() { return ToLocal(std::chrono::system_clock::now()); }
TDateTime Date() { return DateOf(Now()); }

std::string FormatDateTime(const std::string& f, TDateTime d) {
    DateParts p = DecodeDate(d);
    TimeParts t = DecodeTime(d);
    std::string out;
    std::size_t i = 0;
    // Counts the letters of one token in either case and moves i past them, so the cases below
    // must not advance i themselves.
    auto run = [&](char c) {
        std::size_t j = i;
        while (j < f.size() && (f[j] == c || f[j] == c - 32 || f[j] == c + 32)) ++j;
        std::size_t n = j - i;
        i = j;
        return n;
    };
    while (i < f.size()) {
        char c = f[i];
        char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        if (c == '"' || c == '\'') {
            std::size_t j = f.find(c, i + 1);
            // An unclosed quote takes in the rest of the format.
            if (j == std::string::npos) j = f.size();
            out += f.substr(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        switch (lc) {
            case 'd': {
                auto n = run('d');
                out += n >= 2 ? pad(p.day, 2) : std::to_string(p.day);
                break;
            }
            case 'm': {
                auto n = run('m');
                out += n >= 2 ? pad(p.month, 2) : std::to_string(p.month);
                break;
            }
            case 'y': {
                auto n = run('y');
                // One or two letters give the year's last two digits, three or more give four:
                // 2007 is "07" or "2007".
                out += n <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
                break;
            }
            case 'h': {
                auto n = run('h');
                out += n >= 2 ? pad(t.hour, 2) : std::to_string(t.hour);
                break;
            }
            // Minutes have their own letter n; m stands for the month even after hours.
            case 'n': {
                auto n = run('n');
                out += n >= 2 ? pad(t.minute, 2) : std::to_string(t.minute);
                break;
            }
            case 's': {
                auto n = run('s');
                out += n >= 2 ? pad(t.second, 2) : std::to_string(t.second);
                break;
            }
            case 'z': {
                auto n = run('z');
                out += n >= 3 ? pad(t.msec, 3) : std::to_string(t.msec);
                break;
            }
            default:
                out += c;
                ++i;
        }
    }
    return out;
}

namespace {
// Reads at most maxDigits digits from i and leaves i on the first unread character. Extra digits
// stay behind and fail the caller's next test: in "123/01/2024" the day reads 12 and the separator
// test meets 3.
bool readInt(const std::string& s, std::size_t& i, int maxDigits, int& v) {
    std::size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < static_cast<std::size_t>(maxDigits)) {
        v = v * 10 + (s[i] - '0');
        ++i;
    }
    return i > start;
}
}  // namespace

std::optional<TDateTime> ParseDateBR(const std::string& text) {
    const std::string s = trimSoEspacos(text);
    std::size_t i = 0;
    int d, m, y;
    if (!readInt(s, i, 2, d) || i >= s.size() || s[i++] != '/') return std::nullopt;
    if (!readInt(s, i, 2, m) || i >= s.size() || s[i++] != '/') return std::nullopt;
    std::size_t ys = i;
    if (!readInt(s, i, 4, y) || i != s.size()) return std::nullopt;
    // The number of digits decides, not the value: "49" is 2049, "50" is 1950, and "0049" stays
    // the year 49.
    if (i - ys <= 2) y += y < 50 ? 2000 : 1900;
    return TryEncodeDate(y, m, d);
}

std::optional<TDateTime> ParseDateTimeBR(const std::string& text) {
    std::string s = text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // Trailing blanks are gone by now, so a space means that a time must follow.
    auto sp = s.find(' ');
    if (sp == std::string::npos) return ParseDateBR(s);
    auto date = ParseDateBR(s.substr(0, sp));
    if (!date) return std::nullopt;
    std::string t = s.substr(sp + 1);
    std::size_t i = 0;
    int h = 0, n = 0, sec = 0;
    if (!readInt(t, i, 2, h) || i >= t.size() || t[i++] != ':' || !readInt(t, i, 2, n)) return std::nullopt;
    // Seconds may be missing, but whatever follows the minutes must be exactly a colon and
    // seconds.
    if (i < t.size()) {
        if (t[i++] != ':' || !readInt(t, i, 2, sec) || i != t.size()) return std::nullopt;
    }
    auto tm = TryEncodeTime(h, n, sec);
    if (!tm) return std::nullopt;
    return *date + *tm;
}

}  // namespace zorv::platform
