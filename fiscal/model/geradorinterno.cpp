#include "fiscal/model/geradorinterno.h"

#include <cstdint>
#include <cstdlib>

namespace zorv::fiscal::detail::xmlprim {

namespace {

bool blankOrControl(unsigned char c) { return c <= ' '; }

// Plain letter of an accented Latin-1 letter (U+00C0 to U+00FF); 0 when none.
char plainLetter(unsigned cp) {
    static const char* const table =
        "AAAAAAACEEEEIIII"   // C0-CF
        "DNOOOOO*OUUUUY*s"   // D0-DF
        "aaaaaaaceeeeiiii"   // E0-EF
        "dnooooo/ouuuuy*y";  // F0-FF
    if (cp < 0xC0 || cp > 0xFF) return 0;
    char c = table[cp - 0xC0];
    return (c == '*' || c == '/') ? 0 : c;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string removerAcentos(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c == 0xC3 || c == 0xC2) && i + 1 < s.size()) {
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            if (char p = plainLetter(cp)) {
                out += p;
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::string aparar(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && blankOrControl(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && blankOrControl(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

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

int comprimento(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string substituirTodos(std::string_view s, std::string_view de, std::string_view para) {
    if (de.empty()) return std::string(s);
    std::string r;
    std::size_t pos = 0;
    while (true) {
        auto p = s.find(de, pos);
        if (p == std::string_view::npos) break;
        r.append(s.substr(pos, p - pos));
        r.append(para);
        pos = p + de.size();
    }
    r.append(s.substr(pos));
    return r;
}

std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos) {
    if (needle.empty()) return pos <= hay.size() ? pos : std::string_view::npos;
    const std::string h = maiusculas(hay), n = maiusculas(needle);
    return h.find(n, pos);
}

bool tagNaLista(std::string_view tag, std::string_view lista) {
    std::size_t pos = 0;
    while (pos <= lista.size()) {
        auto bar = lista.find('|', pos);
        std::string_view name = lista.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
        if (!name.empty() && tag.substr(0, name.size()) == name) return true;
        if (bar == std::string_view::npos) break;
        pos = bar + 1;
    }
    return false;
}

std::string codificarEntidades(std::string_view s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&#39;"; break;
        default: r += c;
        }
    }
    return r;
}

std::string filtrarTextoXML(std::string_view s, bool retirarAcentos, bool retirarEspacos) {
    std::string t = retirarAcentos ? removerAcentos(s) : std::string(s);
    t = codificarEntidades(t);
    if (retirarEspacos) {
        std::string r;
        for (char c : t) {
            if (c == ' ' && !r.empty() && r.back() == ' ') continue;
            r += c;
        }
        t = r;
    }
    t = substituirTodos(t, "\r\n", ";");
    t = substituirTodos(t, "\r", ";");
    t = substituirTodos(t, "\n", ";");
    return aparar(t);
}

std::string decodificarTextoXML(std::string_view s) {
    static const struct { const char* name; unsigned cp; } named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
        {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Atilde", 0xC3}, {"Auml", 0xC4},
        {"Ccedil", 0xC7}, {"Egrave", 0xC8}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Iacute", 0xCD},
        {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Uacute", 0xDA},
        {"Uuml", 0xDC}, {"agrave", 0xE0}, {"aacute", 0xE1}, {"acirc", 0xE2}, {"atilde", 0xE3},
        {"auml", 0xE4}, {"ccedil", 0xE7}, {"egrave", 0xE8}, {"eacute", 0xE9}, {"ecirc", 0xEA},
        {"iacute", 0xED}, {"oacute", 0xF3}, {"ocirc", 0xF4}, {"otilde", 0xF5}, {"ouml", 0xF6},
        {"uacute", 0xFA}, {"uuml", 0xFC}, {"ordm", 0xBA}, {"ordf", 0xAA}, {"deg", 0xB0},
    };
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            r += s[i];
            continue;
        }
        auto semi = s.find(';', i + 1);
        if (semi == std::string_view::npos || semi - i > 10) {
            r += s[i];
            continue;
        }
        std::string_view ent = s.substr(i + 1, semi - i - 1);
        bool done = false;
        if (!ent.empty() && ent[0] == '#') {
            std::string num(ent.substr(1));
            char* end = nullptr;
            long cp = (!num.empty() && (num[0] == 'x' || num[0] == 'X')) ? std::strtol(num.c_str() + 1, &end, 16)
                                                                       : std::strtol(num.c_str(), &end, 10);
            if (end && *end == '\0' && num.size() > 0 && cp > 0 && cp < 0x110000) {
                appendUtf8(r, static_cast<unsigned>(cp));
                done = true;
            }
        } else {
            for (const auto& n : named)
                if (ent == n.name) {
                    appendUtf8(r, n.cp);
                    done = true;
                    break;
                }
        }
        if (done) i = semi;
        else r += s[i];
    }
    return r;
}

bool cpfValido(std::string_view d) {
    if (d.size() != 11 || d.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (d.find_first_not_of(d[0]) == std::string_view::npos) return false;
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += (d[i] - '0') * (k + 1 - i);
        int dv = (sum * 10) % 11;
        if (dv == 10) dv = 0;
        if (dv != d[k] - '0') return false;
    }
    return true;
}

bool cnpjValido(std::string_view d) {
    if (d.size() != 14 || d.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (d.find_first_not_of(d[0]) == std::string_view::npos) return false;
    for (int k = 12; k <= 13; ++k) {
        int sum = 0, w = 2;
        for (int i = k - 1; i >= 0; --i) {
            sum += (d[i] - '0') * w;
            w = w == 9 ? 2 : w + 1;
        }
        int dv = sum % 11 < 2 ? 0 : 11 - sum % 11;
        if (dv != d[k] - '0') return false;
    }
    return true;
}

}  // namespace zorv::fiscal::detail::xmlprim
