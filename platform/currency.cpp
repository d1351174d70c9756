/*
 * Implements the rounding, parsing, multiplying and dividing of the fixed-point amount. Text is
 * read digit by digit and doubles go through a decimal text, so both end as a raw integer scaled
 * by 10,000. Products of two amounts, quotients and rounded() share divRound, which works in 128
 * bits, while toString leaves its rounding to Arredondar. Text or doubles that do not fit raise
 * EConvertError.
 */
#include "platform/currency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/arredondamento.h"
#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::platform {

namespace {
__extension__ typedef __int128 i128;

constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// Moves the sign to the numerator, then steps the truncated quotient away from zero when twice the
// remainder reaches the divisor: 5/2 gives 3. The step follows num, not q, because -1/2 truncates
// to 0 and must still become -1.
std::int64_t divRound(i128 num, i128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0) ? -1 : 1;
    return static_cast<std::int64_t>(q);
}
}  // namespace

Currency Currency::fromDouble(double v) {
    // Beyond about 9.2e14 the scaled value does not fit in 64 bits.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e14)
        throw EConvertError("Valor fora do intervalo: " + std::to_string(v));
    // Go through the shortest decimal text so 0.1 * 3 style noise does not bias the rounding.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    double scaled = std::strtod(buf, nullptr) * Scale;
    return fromRaw(static_cast<std::int64_t>(std::llround(scaled)));
}

Currency Currency::parse(const std::string& text) {
    const std::string t = trim(text);
    std::size_t i = 0;
    const std::size_t n = t.size();
    bool neg = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) {
        neg = t[i] == '-';
        ++i;
    }
    if (i >= n) throw EConvertError("'" + text + "' is not a valid number");
    i128 whole = 0;
    bool digits = false;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
        whole = whole * 10 + (t[i] - '0');
        digits = true;
    }
    i128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && t[i] == '.') {
        ++i;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            digits = true;
            if (fracDigits < 4) {
                frac = frac * 10 + (t[i] - '0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                // The fifth decimal alone decides the rounding; later digits are read but ignored.
                // "0.99995" gives 9999 plus 1, carrying into raw 10000.
                roundUp = t[i] >= '5';
                ++fracDigits;
            }
        }
    }
    if (i != n || !digits) throw EConvertError("'" + text + "' is not a valid number");
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    if (fracDigits > 4) fracDigits = 4;
    i128 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    // raw is still the magnitude here, so the limit is the same for both signs.
    if (raw > INT64_MAX) throw EConvertError("'" + text + "' is out of range");
    return fromRaw(static_cast<std::int64_t>(neg ? -raw : raw));
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    // For two decimals the unit is 100: raw 12350 divides to 124 and returns as 12400.
    const std::int64_t unit = pow10(4 - decimals);
    return fromRaw(divRound(raw_, unit) * unit);
}

std::string Currency::toString(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    return Arredondar(*this, decimals).texto('.');
}

Currency operator*(Currency a, Currency b) {
    return Currency::fromRaw(divRound(static_cast<i128>(a.raw()) * b.raw(), Currency::Scale));
}

Currency operator*(Currency a, double b) { return Currency::fromDouble(a.toDouble() * b); }

Currency operator/(Currency a, Currency b) {
    if (b.raw() == 0) throw EConvertError("Division by zero");
    // Scaling before dividing keeps four decimals: 2/3 is 200000000/30000, rounded to raw 6667.
    return Currency::fromRaw(divRound(static_cast<i128>(a.raw()) * Currency::Scale, b.raw()));
}

}  // namespace zorv::platform
