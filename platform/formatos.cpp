#include "platform/formatos.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zorv::platform {

namespace detail {
// The value as decimal text rounded half away from zero to `decimals` places, working on its
// 15-significant-digit text so that 1.005 rounds as written.
std::string RoundedDecimal(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15f", v);
    std::string s = buf;  // plain digits, "." and 15 decimals
    // Keep 15 significant digits only.
    int sig = 0;
    bool seen = false;
    for (char& c : s) {
        if (c == '.') continue;
        if (c != '0') seen = true;
        if (seen) {
            if (sig >= 15) c = '0';
            ++sig;
        }
    }
    std::size_t dot = s.find('.');
    std::string ip = s.substr(0, dot), fp = s.substr(dot + 1);
    bool up = static_cast<int>(fp.size()) > decimals && fp[static_cast<std::size_t>(decimals)] >= '5';
    fp.resize(static_cast<std::size_t>(decimals));
    std::string all = ip + fp;
    if (up) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            all = "1" + all;
        else
            ++all[static_cast<std::size_t>(i)];
    }
    std::string outInt = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    std::string outFrac = all.substr(all.size() - static_cast<std::size_t>(decimals));
    while (outInt.size() > 1 && outInt[0] == '0') outInt.erase(0, 1);
    return decimals > 0 ? outInt + "." + outFrac : outInt;
}
}  // namespace detail

Formatos& Formatos::Padrao() {
    static Formatos f;
    return f;
}

std::string FormatFloat(const std::string& pattern, double value, const Formatos& f) {
    // Split the pattern at its decimal point; count the digits wanted on each side.
    std::size_t dot = pattern.find('.');
    std::string intPat = pattern.substr(0, dot);
    std::string fracPat = dot == std::string::npos ? "" : pattern.substr(dot + 1);
    bool thousands = intPat.find(',') != std::string::npos;
    int minInt = 0;
    for (char c : intPat)
        if (c == '0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPat) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#')
            ++maxFrac;
    }
    std::string digits = detail::RoundedDecimal(std::fabs(value), maxFrac);
    std::string ip = digits.substr(0, digits.find('.'));
    std::string fp = digits.find('.') == std::string::npos ? "" : digits.substr(digits.find('.') + 1);
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    if (ip == "0" && minInt == 0) ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip = "0" + ip;
    if (thousands && ip.size() > 3) {
        std::string g;
        int count = 0;
        for (auto it = ip.rbegin(); it != ip.rend(); ++it) {
            if (count && count % 3 == 0) g += f.ThousandSeparator;
            g += *it;
            ++count;
        }
        ip.assign(g.rbegin(), g.rend());
    }
    std::string out = ip;
    if (!fp.empty()) out += f.DecimalSeparator + fp;
    bool zero = true;
    for (char c : out)
        if (c >= '1' && c <= '9') zero = false;
    if (value < 0 && !zero) out = "-" + out;
    return out;
}

std::string FloatToStrF(double value, int decimals, const Formatos& f) {
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return FormatFloat(pattern, value, f);
}

std::string FloatToStr(double value, const Formatos& f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = f.DecimalSeparator;
    return s;
}

std::optional<double> StrToFloat(const std::string& text, const Formatos& f) {
    std::string t;
    for (char c : text) {
        if (c == f.DecimalSeparator)
            t += '.';
        else if (c == '.')
            return std::nullopt;  // a "." that is not the separator
        else
            t += c;
    }
    std::size_t a = 0, b = t.size();
    while (a < b && t[a] == ' ') ++a;
    while (b > a && t[b - 1] == ' ') --b;
    t = t.substr(a, b - a);
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

std::optional<platform::Currency> StrToCurr(const std::string& text, const Formatos& f) {
    std::string t;
    for (char c : text) {
        if (c == f.DecimalSeparator)
            t += '.';
        else if (c == '.')
            return std::nullopt;
        else
            t += c;
    }
    try {
        return platform::Currency::parse(t);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace zorv::platform
