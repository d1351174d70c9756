/*
 * Pads, wraps, splits, searches and filters text for the other units. Widths and positions are
 * counted in characters, so the routines that use them go through the helpers of utf8.h to get
 * from characters to bytes and back, while set tests, digit tests and the XOR work on single
 * bytes. Larger routines build on the small ones: justification on padding and counting, tag
 * removal on the tag search.
 */
#include "fiscal/model/util/zorvutil_texto.h"

#include "fiscal/model/util/utf8.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {
using detail::trocarTudo;

using detail::contarCaracteres;
using detail::prefixoCaracteres;

int comprimento(std::string_view s) { return static_cast<int>(contarCaracteres(s)); }

std::string repetir(char c, int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }
}  // namespace

TConjuntoCaracteres ConjuntoDe(std::string_view caracteres) {
    TConjuntoCaracteres c{};
    for (char ch : caracteres) {
        // Unsigned, because a negative char would index outside the array. ';' has code 59 and so
        // sets bit 3 of byte 7.
        const auto b = static_cast<unsigned char>(ch);
        c[b / 8] = static_cast<std::uint8_t>(c[b / 8] | (1u << (b % 8)));
    }
    return c;
}

TConjuntoCaracteres ConjuntoDigitos() { return ConjuntoDe("0123456789"); }

std::string TextoNativo(std::string_view texto) { return std::string(texto); }
std::string TextoParaAnsi(std::string_view texto) { return std::string(texto); }
char ByteParaCaractere(std::uint8_t b) { return static_cast<char>(b); }

bool CaractereNoConjunto(char c, const TConjuntoCaracteres& conjunto) {
    const auto b = static_cast<unsigned char>(c);
    return (conjunto[b / 8] >> (b % 8)) & 1u;
}

bool CaractereDigito(char c) { return c >= '0' && c <= '9'; }

bool TestarBit(std::uint32_t valor, int bit) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (bit < 0 || bit > 31) return false;
    return (valor >> bit) & 1u;
}

std::string InteiroParaBytesLE(std::int64_t valor, int quantidade) {
    std::string r;
    const auto v = static_cast<std::uint64_t>(valor);
    // Works on the unsigned value so that the shift is well defined for negatives. 300 in 2 bytes
    // gives 0x2C 0x01. From the ninth byte on it writes 0, since a shift by 64 would be undefined.
    for (int k = 0; k < quantidade; ++k) r += static_cast<char>(k < 8 ? (v >> (8 * k)) & 0xFF : 0);
    return r;
}

std::string HexParaBinario(std::string_view hex) {
    return *platform::deHex(platform::aparadoControles(hex), platform::RegraHex::Espaco);
}

std::string BinarioParaHex(std::string_view bytes) {
    static constexpr char kDigitos[] = "0123456789ABCDEF";
    std::string r;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        r += kDigitos[b >> 4];
        r += kDigitos[b & 15];
    }
    return r;
}

std::string PreencherDireita(std::string_view texto, int largura, char preenche) {
    const int n = comprimento(texto);
    if (n < largura) return std::string(texto) + repetir(preenche, largura - n);
    // A width of 0 or less gives an empty text. The fill is one byte, so it must be ASCII for the
    // width to hold.
    return std::string(prefixoCaracteres(texto, largura > 0 ? static_cast<std::size_t>(largura) : 0));
}

std::string PreencherEsquerda(std::string_view texto, int largura, char preenche) {
    const int n = comprimento(texto);
    if (n < largura) return repetir(preenche, largura - n) + std::string(texto);
    // Excess is cut at the right end here too: "12345" in width 3 gives "123".
    return std::string(prefixoCaracteres(texto, largura > 0 ? static_cast<std::size_t>(largura) : 0));
}

std::string Centralizar(std::string_view texto, int largura, char preenche) {
    const int n = comprimento(texto);
    if (n >= largura) return std::string(prefixoCaracteres(texto, largura > 0 ? static_cast<std::size_t>(largura) : 0));
    // A slack of 5 splits into 2 on the left and 3 on the right.
    const int esquerda = (largura - n) / 2;
    return repetir(preenche, esquerda) + std::string(texto) + repetir(preenche, largura - n - esquerda);
}

std::string ZerosEsquerda(std::string_view texto, int largura) {
    return PreencherEsquerda(Aparar(texto), largura, '0');
}

std::string InteiroParaTextoZeros(std::int64_t valor, int largura) {
    return ZerosEsquerda(std::to_string(valor), largura);
}

std::string JustificarColunas(std::string_view texto, int largura, std::string_view separador, char preenche) {
    // Cutting to the width first keeps the space left for the separators from going negative.
    std::string t(prefixoCaracteres(texto, largura > 0 ? static_cast<std::size_t>(largura) : 0));
    std::string sep(separador);
    // A separator equal to the fill would be found again inside the runs just inserted, and Aparar
    // could trim it off. Byte 0xFF stands in for it, as it never occurs in valid UTF-8.
    if (sep == std::string(1, preenche)) {
        t = trocarTudo(t, sep, "\xFF");
        sep = "\xFF";
    }
    const int n = ContarOcorrencias(t, sep);
    if (n == 0) return PreencherDireita(t, largura, preenche);
    t = Aparar(t);
    // Takes one character off for each separator, so the sum holds for separators of one
    // character.
    const int semSeparadores = comprimento(t) - n;
    const int base = (largura - semSeparadores) / n;
    // "A|B|C" in width 10 has 3 characters of text and 2 separators: base is 3 and resto is 1. The
    // last resto runs get one extra fill, so the runs are 3 and 4 long.
    const int resto = largura - (semSeparadores + base * n);
    std::size_t p = 0;
    for (int restantes = n; restantes > 0; --restantes) {
        p = t.find(sep, p);
        if (p == std::string::npos) break;
        const std::string run = repetir(preenche, base + (restantes <= resto ? 1 : 0));
        t.replace(p, sep.size(), run);
        // Steps over the inserted run so the next search starts at the text after it.
        p += run.size();
    }
    return t;
}

std::string QuebrarLinhas(std::string_view texto, int colunas, char separador) {
    // With CR LF reduced to LF, a break is one character in the counting below; the return
    // restores CR LF.
    const std::string t = trocarTudo(TextoParaAnsi(texto), "\r\n", "\n");
    if (colunas <= 0) return TextoNativo(trocarTudo(t, "\n", "\r\n"));
    const auto c = detail::caracteres(t);
    const int L = static_cast<int>(c.size());
    // Takes positions from 1 to L, without a bounds check of its own.
    auto e = [&](int pos, char ch) { return c[static_cast<std::size_t>(pos - 1)] == std::string_view(&ch, 1); };
    std::string r;
    int inicio = 1;
    while (inicio <= L) {
        // A line that already ended at a break from the text gets no second one.
        if (inicio > 1 && !e(inicio - 1, '\n')) r += '\n';
        int fim = inicio + colunas - 1;
        if (fim < L) {
            // A separator just past the last column lets the word that fills the line stay on it.
            // Otherwise fim moves back to the nearest separator: "um dois tres" in 6 columns goes
            // back from 6 to 3 and yields "um ", "dois " and "tres".
            if (e(fim + 1, separador)) {
                ++fim;
            } else {
                while (fim > inicio && !e(fim, separador)) --fim;
            }
        }
        // No separator was found in the line, so a long word is cut at the column width.
        if (fim == inicio) fim = inicio + colunas - 1;
        // A break of the text inside the chosen span ends the line earlier.
        for (int p = inicio + 1; p < fim && p <= L; ++p)
            if (e(p, '\n')) {
                fim = p;
                break;
            }
        for (int p = inicio; p <= fim && p <= L; ++p) r += c[static_cast<std::size_t>(p - 1)];
        inicio = fim + 1;
        while (inicio <= L && e(inicio, separador)) ++inicio;
    }
    return TextoNativo(trocarTudo(r, "\n", "\r\n"));
}

std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view novaQuebra) {
    if (Aparar(texto).empty()) return std::string(texto);
    // One pass, so a new break that holds CR or LF is not replaced again.
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            // Skips the LF so that the pair counts as one break.
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            r += novaQuebra;
        } else if (texto[i] == '\n') {
            r += novaQuebra;
        } else {
            r += texto[i];
        }
    }
    return r;
}

void DividirTexto(std::string_view texto, std::vector<std::string>& lista, char aspas, char delimitador) {
    lista.clear();
    std::size_t i = 0;
    const std::size_t n = texto.size();
    while (i < n) {
        std::string campo;
        // Quotes count only as the first character of a field; further in they are plain text.
        if (texto[i] == aspas) {
            ++i;
            while (i < n) {
                if (texto[i] == aspas) {
                    // A doubled quote adds one quote to the field and does not close it.
                    if (i + 1 < n && texto[i + 1] == aspas) {
                        campo += aspas;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                campo += texto[i++];
            }
        } else {
            while (i < n && texto[i] != delimitador) campo += texto[i++];
        }
        lista.push_back(std::move(campo));
        if (i < n && texto[i] == delimitador) {
            // A delimiter as the very last character adds an empty field: "a;" gives "a" and "".
            // After other delimiters blanks are skipped, so "a; b" gives "a" and "b".
            if (i == n - 1) lista.emplace_back();
            ++i;
            while (i < n && texto[i] >= 1 && texto[i] <= 32) ++i;
        }
    }
}

std::string RemoverTexto(std::string_view parte, std::string_view texto) {
    return trocarTudo(std::string(texto), parte, "");
}

int ContarOcorrencias(std::string_view texto, std::string_view parte) {
    if (parte.empty()) return 0;
    int n = 0;
    // Moving on by one byte counts overlapping hits: "aa" occurs twice in "aaa".
    for (std::size_t p = texto.find(parte); p != std::string_view::npos; p = texto.find(parte, p + 1)) ++n;
    return n;
}

int PosicaoUltima(std::string_view parte, std::string_view texto) {
    if (parte.empty()) return 0;
    const std::size_t p = texto.rfind(parte);
    return p == std::string_view::npos ? 0 : detail::posicaoDoByte(texto, p);
}

void LocalizarProximaTag(std::string_view texto, int inicio, std::string& tag, int& posicao) {
    tag.clear();
    posicao = 0;
    const std::size_t lt = texto.find('<', detail::byteDaPosicao(texto, inicio < 1 ? 1 : inicio));
    if (lt == std::string_view::npos) return;
    const std::size_t gt = texto.find('>', lt + 1);
    if (gt == std::string_view::npos) return;
    // Goes back to the '<' nearest to the '>', so a loose '<' earlier in the text is not taken as
    // the start of the tag.
    const std::size_t abre = texto.rfind('<', gt);
    tag = platform::lower(std::string(texto.substr(abre, gt - abre + 1)));
    posicao = detail::posicaoDoByte(texto, abre);
}

std::string RemoverTags(std::string_view texto) {
    std::string t(texto);
    std::string tag;
    int pos = 1;
    for (;;) {
        // pos is both input and output; this works because inicio is passed by value before
        // posicao is cleared.
        LocalizarProximaTag(t, pos, tag, pos);
        if (tag.empty()) break;
        // tag.size() serves as the byte count to erase, so lower-casing must keep the length. The
        // next search resumes where the tag stood, and each pass shortens the text.
        t.erase(detail::byteDaPosicao(t, pos), tag.size());
    }
    return t;
}

bool TextoVazio(std::string_view texto) { return texto.empty(); }
bool TextoPreenchido(std::string_view texto) { return !texto.empty(); }

bool TextoSoDigitos(std::string_view texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (!CaractereDigito(c)) return false;
    return true;
}

std::string SomenteNumeros(std::string_view texto) { return FiltrarCaracteres(texto, ConjuntoDigitos()); }

std::string FiltrarCaracteres(std::string_view texto, const TConjuntoCaracteres& conjunto) {
    std::string r;
    for (char c : texto)
        if (CaractereNoConjunto(c, conjunto)) r += c;
    return r;
}

char32_t RemoverAcentoCaractere(char32_t c) {
    // The ranges are Latin-1 code points, not bytes: 'Ã' is 195 and gives 'A'. Codes outside them,
    // such as 198, pass unchanged.
    if (c >= 192 && c <= 196) return U'A';
    if (c == 199) return U'C';
    if (c >= 200 && c <= 203) return U'E';
    if (c >= 204 && c <= 207) return U'I';
    if (c == 209) return U'N';
    if (c >= 210 && c <= 214) return U'O';
    if (c >= 217 && c <= 220) return U'U';
    if (c >= 224 && c <= 228) return U'a';
    if (c == 231) return U'c';
    if (c >= 232 && c <= 235) return U'e';
    if (c >= 236 && c <= 239) return U'i';
    if (c == 241) return U'n';
    if (c >= 242 && c <= 246) return U'o';
    if (c >= 249 && c <= 252) return U'u';
    return c;
}

std::string RemoverAcentos(std::string_view texto) {
    std::string r;
    for (std::string_view ch : detail::caracteres(texto)) {
        const char32_t c = RemoverAcentoCaractere(detail::codigoCaractere(ch));
        const bool simples = c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126);
        // Each character yields exactly one byte, so column positions survive: 'ç' becomes 'c' and
        // the euro sign a space.
        r += simples ? static_cast<char>(c) : ' ';
    }
    return TextoNativo(r);
}

std::string EmbaralharComChave(std::string_view texto, std::string_view chave) {
    std::string r(texto);
    if (chave.empty()) return r;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const char x = static_cast<char>(r[i] ^ chave[i % chave.size()]);
        // A byte equal to its key byte would turn into 0 and is kept. On the second pass it equals
        // the key byte again and is kept again, so text without zero bytes comes back intact.
        if (x != 0) r[i] = x;
    }
    return r;
}

std::string Aparar(std::string_view texto) { return platform::trimControles(texto); }

}  // namespace zorv::fiscal
