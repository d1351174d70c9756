/*
 * Turns a text into a QR Code matrix at error-correction level L and answers which modules are
 * black. TEncoder::Codifica does the steps in order: it picks the mode, packs the data bits,
 * chooses a version that holds them, adds Reed-Solomon codewords per block, interleaves the blocks
 * and keeps the mask with the lowest penalty. TVersion supplies the sizes, TMatrixUtil draws the
 * matrix and Penalidade scores it. TTalvicQRCode holds the last result and encodes again when its
 * text, encoding or quiet zone changes, so IsBlack just reads stored modules.
 */
#include "printing/zorvtalvicqrcode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "fiscal/model/util/utf8.h"

namespace zorv::printing {

namespace detail {

namespace {

// A growing string of bits, most significant first.
class TBitArray {
public:
    // The low bits of valor go in from the highest to the lowest: append(5, 4) adds 0, 1, 0, 1.
    // Bits above the width are dropped, and a width of 0 adds nothing.
    void append(std::uint32_t valor, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((valor >> i) & 1u) != 0);
    }
    void append(const TBitArray& outro) { bits_.insert(bits_.end(), outro.bits_.begin(), outro.bits_.end()); }
    int tamanho() const { return static_cast<int>(bits_.size()); }
    std::vector<std::uint8_t> bytes() const {
        // A last group of fewer than eight bits is left out, so the caller pads to a full byte
        // first.
        std::vector<std::uint8_t> out(bits_.size() / 8, 0);
        for (std::size_t i = 0; i < out.size() * 8; ++i)
            if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
        return out;
    }

private:
    std::vector<bool> bits_;
};

// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D), generator 2.
class TGenericGF {
public:
    static const TGenericGF& QRCode() {
        static const TGenericGF gf;
        return gf;
    }
    // The powers of 2 repeat every 255 steps, so the sum of two logarithms, at most 508, is folded
    // back into the table.
    int exp(int i) const { return exp_[static_cast<std::size_t>(i % 255)]; }
    int log(int a) const { return log_[static_cast<std::size_t>(a)]; }
    int multiplica(int a, int b) const { return a == 0 || b == 0 ? 0 : exp(log(a) + log(b)); }

private:
    TGenericGF() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp_[static_cast<std::size_t>(i)] = x;
            log_[static_cast<std::size_t>(x)] = i;
            x <<= 1;
            // Keeps x within eight bits: 2^7 doubled is 0x100, which becomes 0x1D.
            if (x & 0x100) x ^= 0x11D;
        }
    }
    std::array<int, 256> exp_{}, log_{};
};

// A polynomial over GF(256), coefficients from the highest power down.
struct TGenericGFPoly {
    std::vector<int> coef;

    TGenericGFPoly multiplica(const TGenericGFPoly& o) const {
        const auto& gf = TGenericGF::QRCode();
        std::vector<int> r(coef.size() + o.coef.size() - 1, 0);
        for (std::size_t i = 0; i < coef.size(); ++i)
            for (std::size_t j = 0; j < o.coef.size(); ++j) r[i + j] ^= gf.multiplica(coef[i], o.coef[j]);
        return {r};
    }
};

// Reed-Solomon codewords with the generator whose roots are 2^0 .. 2^(n-1).
class TReedSolomonEncoder {
public:
    static std::vector<std::uint8_t> Codifica(const std::vector<std::uint8_t>& dados, int nEc) {
        const auto& gf = TGenericGF::QRCode();
        TGenericGFPoly g{{1}};
        for (int i = 0; i < nEc; ++i) g = g.multiplica(TGenericGFPoly{{1, gf.exp(i)}});
        // Remainder of dados(x) * x^nEc divided by g(x).
        std::vector<int> resto(static_cast<std::size_t>(nEc), 0);
        for (std::uint8_t d : dados) {
            // One step of long division. The leading coefficient of g is 1, so it cancels the top
            // term, which is shifted out, and the loop below starts from g.coef[1]. nEc must be at
            // least 1, as resto[0] is read.
            int fator = d ^ resto[0];
            resto.erase(resto.begin());
            resto.push_back(0);
            for (int i = 0; i < nEc; ++i)
                resto[static_cast<std::size_t>(i)] ^= gf.multiplica(g.coef[static_cast<std::size_t>(i + 1)], fator);
        }
        return {resto.begin(), resto.end()};
    }
};

// Level L only: error-correction codewords per block and block count, versions 1..40.
constexpr std::array<int, 40> kEcPorBloco = {7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30,
                                             22, 24, 28, 30, 28, 28, 28, 28, 30, 30, 26, 28, 30, 30,
                                             30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
// Indexed by version minus one, like the table above: version 10 has 4 blocks with 18 correction
// codewords each.
constexpr std::array<int, 40> kBlocos = {1, 1, 1, 1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
                                         8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25};

enum class TErrorCorrectionLevel { L = 1 };  // format bits 01

struct TECB {
    int quantidade, dados;
};
struct TECBlocks {
    int ecPorBloco;
    std::vector<TECB> grupos;
};

// A version's sizes and block structure at level L.
struct TVersion {
    int numero;

    int tamanho() const { return 17 + 4 * numero; }
    std::vector<int> alinhamentos() const {
        if (numero == 1) return {};
        int n = numero / 7 + 2;
        // Centres are evenly spaced backwards from the far edge, and the first gap, after 6, takes
        // what is left over. Version 7 has n = 3, a step of 35 / 4 * 2 = 16 in integers, and
        // centres 6, 22 and 38. Version 32 is the exception to the formula, which would give 28.
        int passo = numero == 32 ? 26 : (numero * 4 + n * 2 + 1) / (n * 2 - 2) * 2;
        std::vector<int> p(static_cast<std::size_t>(n));
        p[0] = 6;
        for (int i = n - 1, pos = tamanho() - 7; i >= 1; --i, pos -= passo) p[static_cast<std::size_t>(i)] = pos;
        return p;
    }
    int totalCodewords() const {
        int v = numero;
        // Modules left for codewords once finders, timing and format cells are taken out. Version
        // 1 gives 208 modules, or 26 codewords; version 2 gives 384 - 25 = 359, or 44 codewords
        // with 7 modules over.
        int modulos = (16 * v + 128) * v + 64;
        if (v >= 2) {
            int n = v / 7 + 2;
            modulos -= (25 * n - 10) * n - 55;
            if (v >= 7) modulos -= 36;
        }
        return modulos / 8;
    }
    TECBlocks blocos() const {
        int ec = kEcPorBloco[static_cast<std::size_t>(numero - 1)];
        int nb = kBlocos[static_cast<std::size_t>(numero - 1)];
        int total = totalCodewords();
        // When the codewords do not divide evenly, the last total % nb blocks get one data
        // codeword more. Version 10 has 346 codewords in 4 blocks: 346 % 4 = 2, so 2 blocks hold
        // 86 - 18 = 68 and 2 hold 69.
        int curtos = nb - total % nb;
        int curto = total / nb - ec;
        TECBlocks b{ec, {{curtos, curto}}};
        if (curtos < nb) b.grupos.push_back({nb - curtos, curto + 1});
        return b;
    }
    int dadosCodewords() const {
        return totalCodewords() -
               kEcPorBloco[static_cast<std::size_t>(numero - 1)] * kBlocos[static_cast<std::size_t>(numero - 1)];
    }
};

int BitsContagem(TModo modo, int versao) {
    int g = versao <= 9 ? 0 : versao <= 26 ? 1 : 2;
    switch (modo) {
        case TModo::Numerico:
            return std::array{10, 12, 14}[static_cast<std::size_t>(g)];
        case TModo::Alfanumerico:
            return std::array{9, 11, 13}[static_cast<std::size_t>(g)];
        default:
            return std::array{8, 16, 16}[static_cast<std::size_t>(g)];
    }
}

constexpr std::string_view kAlfanumerico = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

int ValorAlfanumerico(char32_t c) {
    // The cast can fold a larger code point onto a listed character (U+0141 becomes 'A'), so the
    // range test on the next line is what rejects it.
    auto p = kAlfanumerico.find(static_cast<char>(c));
    return c < 128 && p != std::string_view::npos ? static_cast<int>(p) : -1;
}

// Module matrix with unset cells (-1), indexed [row][column] here.
class TByteMatrix {
public:
    explicit TByteMatrix(int n) : n_(n), v_(static_cast<std::size_t>(n * n), -1) {}
    int tamanho() const { return n_; }
    int get(int r, int c) const { return v_[static_cast<std::size_t>(r * n_ + c)]; }
    void set(int r, int c, int x) { v_[static_cast<std::size_t>(r * n_ + c)] = static_cast<signed char>(x); }
    bool vazio(int r, int c) const { return get(r, c) < 0; }

private:
    int n_;
    std::vector<signed char> v_;
};

// Appends the remainder of a binary polynomial division to valor. For level L and mask 0 valor is
// 8: shifted left by 10 it leaves the remainder 0x3D6, so the result is 0x23D6, which the XOR in
// formato turns into 0x77C4.
int Bch(int valor, int poli) {
    int grau = 0;
    for (int p = poli; p > 1; p >>= 1) ++grau;
    int v = valor << grau;
    for (int bit = 31; bit >= grau; --bit)
        if (v & (1 << bit)) v ^= poli << (bit - grau);
    return (valor << grau) | v;
}

// Function patterns, format and version information, data placement.
struct TMatrixUtil {
    // Draws the 7 x 7 finder and the light border around it. In a corner the border falls outside
    // the matrix on two sides, and those cells are skipped.
    static void localizador(TByteMatrix& m, int r0, int c0) {
        for (int dr = -1; dr <= 7; ++dr)
            for (int dc = -1; dc <= 7; ++dc) {
                int r = r0 + dr, c = c0 + dc;
                if (r < 0 || c < 0 || r >= m.tamanho() || c >= m.tamanho()) continue;
                bool escuro = dr >= 0 && dr <= 6 && dc >= 0 && dc <= 6 &&
                              (dr == 0 || dr == 6 || dc == 0 || dc == 6 || (dr >= 2 && dr <= 4 && dc >= 2 && dc <= 4));
                m.set(r, c, escuro ? 1 : 0);
            }
    }

    static void formato(TByteMatrix& m, int mascara) {
        int bits = Bch((static_cast<int>(TErrorCorrectionLevel::L) << 3) | mascara, 0x537) ^ 0x5412;
        int n = m.tamanho();
        for (int i = 0; i < 15; ++i) {
            int b = (bits >> i) & 1;  // bit i, 0 the least significant
            // Around the top-left finder: down column 8 (skipping the timing row), then left along row 8.
            if (i < 6)
                m.set(i, 8, b);
            else if (i == 6)
                m.set(7, 8, b);
            else if (i == 7)
                m.set(8, 8, b);
            else if (i == 8)
                m.set(8, 7, b);
            else
                m.set(8, 14 - i, b);
            // The copy beside the other two finders.
            if (i < 8)
                m.set(8, n - 1 - i, b);
            else
                m.set(n - 15 + i, 8, b);
        }
        m.set(n - 8, 8, 1);  // the dark module
    }

    static void versaoInfo(TByteMatrix& m, int versao) {
        if (versao < 7) return;
        int bits = Bch(versao, 0x1F25);
        int n = m.tamanho();
        for (int i = 0; i < 18; ++i) {
            int b = (bits >> i) & 1;
            // Each bit is written twice, the second time with row and column swapped: bit 0 goes
            // to (0, n - 11) and (n - 11, 0).
            int a = i / 3, c = n - 11 + i % 3;
            m.set(a, c, b);
            m.set(c, a, b);
        }
    }

    // Every cell set here is closed to data for the rest of the encoding, so what is drawn must
    // agree with the module count in totalCodewords.
    static TByteMatrix funcoes(int versao) {
        TVersion v{versao};
        TByteMatrix m(v.tamanho());
        int n = m.tamanho();
        localizador(m, 0, 0);
        localizador(m, 0, n - 7);
        localizador(m, n - 7, 0);
        for (int i = 8; i < n - 8; ++i) {
            m.set(6, i, i % 2 == 0 ? 1 : 0);
            m.set(i, 6, i % 2 == 0 ? 1 : 0);
        }
        auto al = v.alinhamentos();
        int ultimo = static_cast<int>(al.size()) - 1;
        for (int i = 0; i <= ultimo; ++i)
            for (int j = 0; j <= ultimo; ++j) {
                if ((i == 0 && j == 0) || (i == 0 && j == ultimo) || (i == ultimo && j == 0)) continue;  // finders
                int r = al[static_cast<std::size_t>(i)], c = al[static_cast<std::size_t>(j)];
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc)
                        m.set(r + dr, c + dc, std::max(std::abs(dr), std::abs(dc)) != 1 ? 1 : 0);
            }
        formato(m, 0);  // reserves the format cells; written again per mask
        versaoInfo(m, versao);
        return m;
    }

    // Places the codewords' bits in the two-column zigzag from the bottom-right corner, masked.
    static void dados(TByteMatrix& m, const TByteMatrix& funcoes, const std::vector<std::uint8_t>& cw, int mascara) {
        int n = m.tamanho();
        std::size_t bit = 0, total = cw.size() * 8;
        bool subindo = true;
        for (int direita = n - 1; direita >= 1; direita -= 2) {
            // Column 6 is the vertical timing line and belongs to no pair: after 8 and 7 come 5
            // and 4.
            if (direita == 6) direita = 5;
            for (int k = 0; k < n; ++k) {
                int r = subindo ? n - 1 - k : k;
                for (int j = 0; j < 2; ++j) {
                    int c = direita - j;
                    // Function cells use up no bit and are never masked.
                    if (!funcoes.vazio(r, c)) continue;
                    bool escuro = false;
                    // Cells beyond the last codeword count as light but still take the mask;
                    // version 2 has 7 of them.
                    if (bit < total) escuro = (cw[bit / 8] >> (7 - bit % 8)) & 1;
                    ++bit;
                    if (TMaskUtil_condicao(mascara, r, c)) escuro = !escuro;
                    m.set(r, c, escuro ? 1 : 0);
                }
            }
            subindo = !subindo;
        }
    }

    static bool TMaskUtil_condicao(int mascara, int i, int j) {
        switch (mascara) {
            case 0:
                return (i + j) % 2 == 0;
            case 1:
                return i % 2 == 0;
            case 2:
                return j % 3 == 0;
            case 3:
                return (i + j) % 3 == 0;
            case 4:
                return (i / 2 + j / 3) % 2 == 0;
            case 5:
                return (i * j) % 2 + (i * j) % 3 == 0;
            case 6:
                return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
            default:
                return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
        }
    }
};

// A block's data codewords and their error-correction codewords.
struct TBlockPair {
    std::vector<std::uint8_t> dados, ec;
};

// The encoding steps: mode, bits, version, codewords, mask, matrix.
class TEncoder {
public:
    static TQRCode Codifica(const std::string& texto, int encoding) {
        TQRCode qr;
        std::vector<char32_t> cps;
        for (auto ch : fiscal::detail::caracteres(texto)) cps.push_back(fiscal::detail::codigoCaractere(ch));
        // 1. Mode.
        TModo modo = TModo::Byte;
        // From encoding 3 on the mode is Byte: 3 writes one byte per code point below 256, 4
        // writes UTF-8 after the bytes EF BB BF, and 5 writes plain UTF-8. Encoding 0 chooses:
        // "123" is numeric, "AB-1" alphanumeric, "ã" takes 3 and "€" takes 4.
        int indice = encoding;
        // False for an empty text, which would otherwise count as numeric; with encoding 0 it ends
        // up as 4 and gives a symbol holding just the three prefix bytes.
        auto todos = [&](auto pred) { return !cps.empty() && std::all_of(cps.begin(), cps.end(), pred); };
        if (encoding == 0) {
            if (todos([](char32_t c) { return c >= U'0' && c <= U'9'; }))
                modo = TModo::Numerico;
            else if (todos([](char32_t c) { return ValorAlfanumerico(c) >= 0; }))
                modo = TModo::Alfanumerico;
            else
                indice =
                    std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c < 256; }) && !cps.empty() ? 3 : 4;
        } else if (encoding == 1) {
            modo = TModo::Numerico;
        } else if (encoding == 2) {
            modo = TModo::Alfanumerico;
        }
        // 2-3. Filtering and data bits.
        TBitArray dados;
        int contagem = 0;
        if (modo == TModo::Numerico) {
            std::string d;
            for (char32_t c : cps)
                if (c >= U'0' && c <= U'9') d += static_cast<char>(c);
            contagem = static_cast<int>(d.size());
            // Three digits need 10 bits, two need 7 and one needs 4: "1234" becomes 123 in 10 bits
            // and 4 in 4 bits, 14 in all. Encoding 1 accepts any text, but its non-digits have
            // been dropped by now and are not in contagem.
            for (std::size_t i = 0; i < d.size(); i += 3) {
                std::string g = d.substr(i, 3);
                dados.append(static_cast<std::uint32_t>(std::stoi(g)), g.size() == 3 ? 10 : g.size() == 2 ? 7 : 4);
            }
        } else if (modo == TModo::Alfanumerico) {
            std::vector<int> v;
            for (char32_t c : cps)
                if (int x = ValorAlfanumerico(c); x >= 0) v.push_back(x);
            contagem = static_cast<int>(v.size());
            // A pair fits in 11 bits, as 44 * 45 + 44 is 2024: "AB" gives 10 * 45 + 11 = 461. An
            // odd last character takes 6.
            for (std::size_t i = 0; i < v.size(); i += 2)
                if (i + 1 < v.size())
                    dados.append(static_cast<std::uint32_t>(v[i] * 45 + v[i + 1]), 11);
                else
                    dados.append(static_cast<std::uint32_t>(v[i]), 6);
        } else {
            if (indice == 3) {
                for (char32_t c : cps)
                    if (c < 256) qr.bytes.push_back(static_cast<std::uint8_t>(c));
            } else {
                if (indice == 4) qr.bytes = {0xEF, 0xBB, 0xBF};
                for (char32_t c : cps)
                    for (char b : fiscal::detail::codificarUTF8(c)) qr.bytes.push_back(static_cast<std::uint8_t>(b));
            }
            contagem = static_cast<int>(qr.bytes.size());
            for (auto b : qr.bytes) dados.append(b, 8);
        }
        qr.modo = modo;
        qr.contagem = contagem;
        // 5. Version: with the count width of version 1, then with that of the first choice.
        auto escolhe = [&](int larguraDe) {
            // The count field's width depends on the version being looked for, so the caller
            // passes the version whose width to assume. 272 bytes need 274 codewords with the
            // 8-bit field, which is version 10, but 275 with that version's 16 bits, so the second
            // call gives 11.
            int bits = 4 + BitsContagem(modo, larguraDe) + dados.tamanho();
            int bytes = (bits + 7) / 8;
            for (int v = 1; v <= 40; ++v)
                if (TVersion{v}.dadosCodewords() >= bytes) return v;
            return 0;
        };
        int primeira = escolhe(1);
        int versao = primeira ? escolhe(primeira) : 0;
        // A count field wider in the chosen version than in the first may still overflow it: go up.
        while (versao && versao <= 40 &&
               (4 + BitsContagem(modo, versao) + dados.tamanho() + 7) / 8 > TVersion{versao}.dadosCodewords())
            versao = versao < 40 ? versao + 1 : 0;
        // The result still carries its mode, count and bytes, but no version, mask or modules.
        if (!versao) return qr;  // fits no version at level L
        if (contagem >= (1 << BitsContagem(modo, versao))) qr.erro = true;
        qr.versao = versao;
        TVersion v{versao};
        // 6. Bits, terminator, padding, blocks, error correction, interleaving.
        TBitArray tudo;
        tudo.append(modo == TModo::Numerico ? 1u : modo == TModo::Alfanumerico ? 2u : 4u, 4);
        tudo.append(static_cast<std::uint32_t>(contagem), BitsContagem(modo, versao));
        tudo.append(dados);
        int capacidade = v.dadosCodewords() * 8;
        // The terminator is up to four zero bits, cut short when less room is left. capacidade is
        // a multiple of 8, so filling up to a full byte cannot exceed it. "1234567" in version 1
        // has 38 bits, then 42, then 48: 6 codewords, and 13 padding ones follow to reach 19.
        tudo.append(0, std::max(0, std::min(4, capacidade - tudo.tamanho())));
        if (tudo.tamanho() % 8) tudo.append(0, 8 - tudo.tamanho() % 8);
        auto cw = tudo.bytes();
        for (bool a = true; static_cast<int>(cw.size()) < v.dadosCodewords(); a = !a) cw.push_back(a ? 0xEC : 0x11);
        TECBlocks eb = v.blocos();
        std::vector<TBlockPair> blocos;
        std::size_t pos = 0;
        for (const auto& g : eb.grupos)
            for (int i = 0; i < g.quantidade; ++i) {
                TBlockPair p;
                // The blocks take consecutive slices of cw, shorter ones first; their sizes add up
                // to dadosCodewords, so cw is used up exactly.
                p.dados.assign(cw.begin() + static_cast<long>(pos), cw.begin() + static_cast<long>(pos) + g.dados);
                pos += static_cast<std::size_t>(g.dados);
                p.ec = TReedSolomonEncoder::Codifica(p.dados, eb.ecPorBloco);
                blocos.push_back(std::move(p));
            }
        std::vector<std::uint8_t> final;
        std::size_t maxDados = 0;
        for (const auto& b : blocos) maxDados = std::max(maxDados, b.dados.size());
        // One codeword from each block in turn. Shorter blocks run out first: in version 10 the
        // last round takes codewords from 2 of the 4 blocks.
        for (std::size_t i = 0; i < maxDados; ++i)
            for (const auto& b : blocos)
                if (i < b.dados.size()) final.push_back(b.dados[i]);
        for (int i = 0; i < eb.ecPorBloco; ++i)
            for (const auto& b : blocos) final.push_back(b.ec[static_cast<std::size_t>(i)]);
        // 7-8. Mask with the lowest penalty (the lower number on ties), final matrix.
        TByteMatrix funcoes = TMatrixUtil::funcoes(versao);
        int melhor = -1, menor = std::numeric_limits<int>::max();
        auto monta = [&](int mascara) {
            // Each try starts from a fresh copy of the template; the format cells are rewritten
            // with the mask's own number, and they count in the penalty.
            TByteMatrix m = funcoes;
            TMatrixUtil::dados(m, funcoes, final, mascara);
            TMatrixUtil::formato(m, mascara);
            return m;
        };
        auto linhas = [](const TByteMatrix& m) {
            std::vector<bool> l(static_cast<std::size_t>(m.tamanho() * m.tamanho()));
            for (int r = 0; r < m.tamanho(); ++r)
                for (int c = 0; c < m.tamanho(); ++c)
                    l[static_cast<std::size_t>(r * m.tamanho() + c)] = m.get(r, c) == 1;
            return l;
        };
        for (int k = 0; k < 8; ++k) {
            int p = Penalidade(linhas(monta(k)), v.tamanho());
            if (p < menor) {
                menor = p;
                melhor = k;
            }
        }
        TByteMatrix m = monta(melhor);
        qr.mascara = melhor;
        qr.tamanho = m.tamanho();
        qr.modulos.assign(static_cast<std::size_t>(qr.tamanho * qr.tamanho), false);
        // Stored column by column, unlike the row-major copy made for the penalty; IsBlack uses
        // the same index.
        for (int r = 0; r < qr.tamanho; ++r)
            for (int c = 0; c < qr.tamanho; ++c)
                qr.modulos[static_cast<std::size_t>(c * qr.tamanho + r)] = m.get(r, c) == 1;
        return qr;
    }
};

}  // namespace

int Penalidade(const std::vector<bool>& m, int n) {
    // Rows of the matrix and of its transpose as bytes, so that each rule walks contiguous lines.
    const auto N = static_cast<std::size_t>(n);
    std::vector<std::uint8_t> lin(N * N), col(N * N);
    for (std::size_t r = 0; r < N; ++r)
        for (std::size_t c = 0; c < N; ++c) lin[r * N + c] = col[c * N + r] = m[r * N + c] ? 1 : 0;
    int total = 0;
    for (const auto* v : {&lin, &col})
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint8_t* x = v->data() + i * N;
            // N1: runs of five or more of one colour.
            int corrida = 1;
            // j runs to N so that a run reaching the end of the line is closed too. A run of 7
            // adds 3 + 7 - 5 = 5.
            for (std::size_t j = 1; j <= N; ++j) {
                if (j < N && x[j] == x[j - 1]) {
                    ++corrida;
                    continue;
                }
                if (corrida >= 5) total += 3 + corrida - 5;
                corrida = 1;
            }
            // N3: 1011101 with four light modules, inside the symbol, before or after it.
            for (std::size_t j = 0; j + 7 <= N; ++j) {
                if (!(x[j] && !x[j + 1] && x[j + 2] && x[j + 3] && x[j + 4] && !x[j + 5] && x[j + 6])) continue;
                bool antes = j >= 4 && !x[j - 4] && !x[j - 3] && !x[j - 2] && !x[j - 1];
                bool depois = j + 11 <= N && !x[j + 7] && !x[j + 8] && !x[j + 9] && !x[j + 10];
                if (antes || depois) total += 40;
            }
        }
    // N2: 2 x 2 blocks of one colour.
    for (std::size_t r = 0; r + 1 < N; ++r)
        for (std::size_t c = 0; c + 1 < N; ++c) {
            // Blocks overlap, so a 3 x 3 area of one colour holds four of them and adds 12.
            std::uint8_t x = lin[r * N + c];
            if (lin[r * N + c + 1] == x && lin[(r + 1) * N + c] == x && lin[(r + 1) * N + c + 1] == x) total += 3;
        }
    // N4: 10 for each full 5% step away from half dark.
    int escuros = 0;
    for (auto x : lin) escuros += x;
    int celulas = n * n;
    // Integer division drops the part step: with 441 cells, 245 dark ones give 49 * 10 / 441 = 1
    // and add 10, while 230 give 19 * 10 / 441 = 0.
    total += std::abs(escuros * 2 - celulas) * 10 / celulas * 10;
    return total;
}

TQRCode Codificar(const std::string& texto, int encoding) { return TEncoder::Codifica(texto, encoding); }

}  // namespace detail

void TTalvicQRCode::SetData(const std::string& valor) {
    if (valor == data_) return;
    data_ = valor;
    Update();
}

void TTalvicQRCode::SetEncoding(int valor) {
    // Values outside 0 to 5 are ignored without notice and the earlier one stays.
    if (valor == encoding_ || valor < 0 || valor > 5) return;
    encoding_ = valor;
    Update();
}

void TTalvicQRCode::SetQuietZone(int valor) {
    if (valor == quietZone_ || valor < 0 || valor > 100) return;
    quietZone_ = valor;
    Update();
}

bool TTalvicQRCode::IsBlack(int row, int column) const {
    // With a quiet zone of 4, row 4 and column 4 are module (0, 0). The border and any position
    // beyond it are light.
    int r = row - quietZone_, c = column - quietZone_;
    if (r < 0 || c < 0 || r >= qr_.tamanho || c >= qr_.tamanho) return false;
    return qr_.modulos[static_cast<std::size_t>(c * qr_.tamanho + r)];
}

void TTalvicQRCode::Update() {
    qr_ = detail::Codificar(data_, encoding_);
    ++codificacoes_;
    // The quiet zone counts on both sides: 21 modules with a zone of 4 give 29 rows.
    rows_ = qr_.tamanho + 2 * quietZone_;
}

}  // namespace zorv::printing
