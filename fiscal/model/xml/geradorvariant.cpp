/*
 * Converts a tagged value between text, integer, floating point, fixed-point amount and date-time.
 * Each conversion switches on the kind, and the Try forms report failure as std::nullopt, which
 * the As forms for numbers and dates turn into 0. Text is accepted only when the whole trimmed
 * string parses, so "12abc" is no number. A date-time shares the floating-point slot, which is why
 * TryDateTime falls back on TryFloat.
 */
#include "fiscal/model/xml/geradorvariant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// The shortest digits that read back as the same double, independent of the locale; 0.1 gives
// "0.1".
std::string shortestText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::optional<double> parseDouble(const std::string& text) {
    const std::string t = platform::trimEspacos(text);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* first = t.data();
    // std::from_chars rejects a leading plus sign, so it is skipped by hand.
    if (*first == '+') ++first;
    auto r = std::from_chars(first, t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<int> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// "yyyy-mm-dd[Thh:nn[:ss]]" with anything after the seconds ignored.
std::optional<platform::TDateTime> parseIso(const std::string& t) {
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto y = number(t.substr(0, 4)), m = number(t.substr(5, 2)), d = number(t.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    auto date = platform::TryEncodeDate(*y, *m, *d);
    if (!date) return std::nullopt;
    // Either exactly ten characters, or at least sixteen up to the minutes: "2024-05-01T10:30" is
    // read with seconds 0, and in "2024-05-01T10:30:15-03:00" the offset is dropped without
    // shifting the time.
    if (t.size() == 10) return date;
    if (t.size() < 16 || (t[10] != 'T' && t[10] != ' ') || t[13] != ':') return std::nullopt;
    auto h = number(t.substr(11, 2)), n = number(t.substr(14, 2));
    std::optional<int> s = 0;
    if (t.size() >= 19 && t[16] == ':') s = number(t.substr(17, 2));
    if (!h || !n || !s) return std::nullopt;
    auto time = platform::TryEncodeTime(*h, *n, *s);
    if (!time) return std::nullopt;
    return *date + *time;
}

}  // namespace

std::string Variant::AsString() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return text_;
        case Kind::Integer:
            return std::to_string(int_);
        case Kind::Float:
            return shortestText(float_);
        case Kind::Money: {
            // 12.3400 becomes "12.34" and 100.0000 becomes "100": the point stops the loop, so
            // zeros of the whole part survive.
            std::string s = money_.toString(4);
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        }
        case Kind::Boolean:
            return int_ ? "True" : "False";
    }
    return {};
}

std::optional<std::int64_t> Variant::TryInteger() const {
    switch (kind_) {
        case Kind::Null:
            return std::nullopt;
        case Kind::Integer:
        case Kind::Boolean:
            return int_;
        case Kind::Float:
            // The bound lies just under the largest 64-bit integer, about 9.223e18, because
            // casting a double outside the range is undefined.
            if (!std::isfinite(float_) || std::fabs(float_) > 9.2e18) return std::nullopt;
            // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4.
            return static_cast<std::int64_t>(std::nearbyint(float_));
        case Kind::Money:
            return static_cast<std::int64_t>(std::nearbyint(money_.toDouble()));
        // Text is not rounded as a Float is: "2.5" gives std::nullopt here.
        case Kind::Text: {
            const std::string t = platform::trimEspacos(text_);
            if (t.empty()) return std::nullopt;
            std::int64_t v = 0;
            const char* first = t.data();
            if (*first == '+') ++first;
            auto r = std::from_chars(first, t.data() + t.size(), v);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}

std::optional<double> Variant::TryFloat() const {
    switch (kind_) {
        case Kind::Null:
            return std::nullopt;
        case Kind::Integer:
        case Kind::Boolean:
            return static_cast<double>(int_);
        case Kind::Float:
            return float_;
        case Kind::Money:
            return money_.toDouble();
        case Kind::Text:
            return parseDouble(text_);
    }
    return std::nullopt;
}

std::optional<platform::TDateTime> Variant::TryDateTime() const {
    if (kind_ == Kind::Text) {
        const std::string t = platform::trimEspacos(text_);
        if (auto iso = parseIso(t)) return iso;
        if (auto br = platform::ParseDateTimeBR(t)) return br;
        return std::nullopt;
    }
    // Null ends as std::nullopt through TryFloat, whereas a number of any other kind is taken as
    // the date-time itself.
    if (kind_ == Kind::Boolean) return std::nullopt;
    return TryFloat();
}

platform::Currency Variant::AsCurrency() const {
    if (kind_ == Kind::Money) return money_;
    // Scaling the integer directly keeps it exact; a double would lose units above 2^53.
    if (kind_ == Kind::Integer) return platform::Currency::fromRaw(int_ * platform::Currency::Scale);
    auto f = TryFloat();
    return f ? platform::Currency::fromDouble(*f) : platform::Currency();
}

}  // namespace zorv::fiscal
