/*
 * Folds and compares ASCII letters byte by byte, so the bytes of accented UTF-8 letters pass
 * unchanged and É and é remain different.
 */
#include "fiscal/model/geradorinterno.h"

#include <algorithm>

namespace zorv::fiscal::detail::xmlprim {

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string maiusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos) {
    // Keeps the start iterator within hay; pos equal to the size is still allowed.
    if (pos > hay.size()) return std::string_view::npos;
    const auto igual = [](char a, char b) { return upper(a) == upper(b); };
    const auto it =
        std::search(hay.begin() + static_cast<std::ptrdiff_t>(pos), hay.end(), needle.begin(), needle.end(), igual);
    // An empty needle is found at pos itself, even at the end of hay.
    return it == hay.end() && !needle.empty() ? std::string_view::npos : static_cast<std::size_t>(it - hay.begin());
}

}  // namespace zorv::fiscal::detail::xmlprim
