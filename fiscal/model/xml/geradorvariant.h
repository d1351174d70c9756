#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Value handed to the XML writer and returned by the XML reader: null, text, integer,
// floating point (also dates), fixed-point amount or Boolean.
class Variant {
public:
    enum class Kind { Null, Text, Integer, Float, Money, Boolean };

    // The null value.
    Variant() = default;
    Variant(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    Variant(std::string_view v) : kind_(Kind::Text), text_(v) {}
    Variant(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Variant(T v)
        : kind_(Kind::Integer), int_(static_cast<std::int64_t>(v)) {}
    Variant(double v) : kind_(Kind::Float), float_(v) {}
    Variant(platform::Currency v) : kind_(Kind::Money), money_(v) {}
    Variant(bool v) : kind_(Kind::Boolean), int_(v ? 1 : 0) {}

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Text form: "" for null, integers in decimal, numbers with "." and no needless zeros.
    std::string AsString() const;
    // The text of a text value without a copy; empty for the other kinds.
    std::string_view text() const { return text_; }
    // Integer; std::nullopt when the value is null or not an integer (a number is rounded).
    std::optional<std::int64_t> TryInteger() const;
    // Floating-point number ("." decimal in texts); std::nullopt when not a number.
    std::optional<double> TryFloat() const;
    // Date-time; std::nullopt when null or not a date ("dd/mm/yyyy[ hh:nn[:ss]]" or
    // "yyyy-mm-dd[Thh:nn:ss]" in texts).
    std::optional<platform::TDateTime> TryDateTime() const;
    // Forms that give 0 (or the no-date value 0) when the conversion fails.
    std::int64_t AsInteger() const { return TryInteger().value_or(0); }
    double AsFloat() const { return TryFloat().value_or(0.0); }
    platform::TDateTime AsDateTime() const { return TryDateTime().value_or(0.0); }
    // Fixed-point amount (a floating-point value rounded to four decimals); 0 when not a number.
    platform::Currency AsCurrency() const;

private:
    Kind kind_ = Kind::Null;
    std::string text_;
    std::int64_t int_ = 0;
    double float_ = 0.0;
    platform::Currency money_;
};

}  // namespace zorv::fiscal
