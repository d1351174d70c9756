#pragma once
#include <string>
#include <utility>

#include "platform/texto.h"

namespace zorv::app {

// The text without leading and trailing blanks and control characters.
inline std::string Apara(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The text with the ASCII letters in upper case (other characters unchanged).
inline std::string MaiusculasAscii(std::string s) { return platform::upper(std::move(s)); }

}  // namespace zorv::app
