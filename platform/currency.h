#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace zorv::platform {

// Fixed-point amount with four decimals (the value times 10,000 in an int64).
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // From a whole number of units.
    constexpr Currency(int units) : raw_(static_cast<std::int64_t>(units) * Scale) {}
    // From a double, rounded half away from zero to four decimals; throws EConvertError when it is
    // not finite or does not fit.
    static Currency fromDouble(double v);
    // From the raw scaled value.
    static constexpr Currency fromRaw(std::int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // From text with "." as decimal point ("12.34", "-0.5"); throws EConvertError.
    static Currency parse(const std::string& text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Rounded half away from zero to the given number of decimals (0 to 4).
    Currency rounded(int decimals) const;
    // Text with "." as decimal point and exactly the given decimals (0 to 4): "12.30".
    std::string toString(int decimals = 2) const;

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency& operator+=(Currency o) {
        raw_ += o.raw_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o) {
        raw_ -= o.raw_;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product of two amounts, rounded half away from zero to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, double b);
    // Quotient, rounded half away from zero to four decimals; throws EConvertError on zero.
    friend Currency operator/(Currency a, Currency b);
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

private:
    std::int64_t raw_ = 0;
};

}  // namespace zorv::platform
