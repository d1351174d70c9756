#pragma once
#include <string>

namespace zorv::app {

// The text without leading and trailing blanks and control characters.
inline std::string Apara(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The text with the ASCII letters in upper case (other characters unchanged).
inline std::string MaiusculasAscii(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

}  // namespace zorv::app
