/*
 * Brings text to and from UTF-8 through iconv and inflates compressed bodies through zlib. A code
 * page conversion runs in two legs: the source bytes become UTF-8, then paraPagina writes that
 * UTF-8 in the target page one character at a time. Where iconv lacks a page or a character, the
 * code settles for a plainer result: Windows-1252 repair on the way in, an unaccented letter or
 * '?' on the way out. Inflation is strict instead and throws on damaged or oversized input.
 */
#include "fiscal/model/util/zorvutil_codificacao.h"

#include <iconv.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <optional>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {

// Owns an iconv descriptor.
class Conversor {
public:
    // iconv_open takes the target encoding first and the source second. An unknown name does not
    // throw here; callers test ok() before converting.
    Conversor(const char* para, const char* de) : cd_(::iconv_open(para, de)) {}
    ~Conversor() {
        if (ok()) ::iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The converted bytes, or nullopt when some character has no mapping.
    std::optional<std::string> converter(std::string_view entrada) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Four output bytes per input byte, plus 8, leave room for growth: the single CP1252 byte
        // 0xE7 gets 12 bytes, uses 2 in UTF-8, and the resize below trims the rest.
        std::string saida(entrada.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(entrada.data());
        std::size_t inLeft = entrada.size();
        char* out = saida.data();
        std::size_t outLeft = saida.size();
        // One unmappable or cut-off character rejects the whole input, and what was already
        // converted is dropped.
        if (::iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        saida.resize(saida.size() - outLeft);
        return saida;
    }

private:
    iconv_t cd_;
};

// iconv name of a Windows code page; nullptr for UTF-8.
std::optional<std::string> nomePagina(int pagina) {
    switch (pagina) {
        case 0:
        case 65001:
            return std::nullopt;
        case 437:
            return std::string("IBM437");
        case 850:
            return std::string("IBM850");
        case 852:
            return std::string("IBM852");
        case 860:
            return std::string("IBM860");
        default:
            // 1252 becomes "CP1252". A number iconv does not know still gets a name here and shows
            // up later as a Conversor that is not ok().
            return "CP" + std::to_string(pagina);
    }
}

// Each byte that is not part of valid UTF-8 read as Windows-1252.
std::string repararUTF8(std::string_view texto) {
    Conversor cp1252("UTF-8", "CP1252");
    std::string r;
    for (std::string_view ch : detail::caracteres(texto)) {
        const auto b = static_cast<unsigned char>(ch[0]);
        // Multi-byte pieces and ASCII are already right; what remains is a lone byte of 0x80 or
        // above.
        if (ch.size() > 1 || b < 0x80) {
            r += ch;
            continue;
        }
        // A byte that CP1252 leaves unassigned, such as 0x81, is encoded by its own value as the
        // code point.
        const auto c = cp1252.ok() ? cp1252.converter(ch) : std::nullopt;
        r += c ? *c : detail::codificarUTF8(b);
    }
    return r;
}

// UTF-8 text written in a single-byte code page, character by character.
std::string paraPagina(std::string_view utf8, const std::string& nome) {
    // Converting character by character confines a failed mapping to that character; a single call
    // over the text would lose all of it.
    Conversor c(nome.c_str(), "UTF-8");
    std::string r;
    for (std::string_view ch : detail::caracteres(utf8)) {
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
            r += ch;
            continue;
        }
        std::optional<std::string> b = c.ok() ? c.converter(ch) : std::nullopt;
        if (!b) {
            // Reached for an unmappable character, or for each non-ASCII one when the page did not
            // open. In page 437, 'ã' is missing and becomes 'a'; a character with no plain form,
            // such as the euro sign, becomes '?'.
            const char32_t simples = RemoverAcentoCaractere(detail::codigoCaractere(ch));
            b = simples < 0x80 ? std::string(1, static_cast<char>(simples)) : std::string("?");
        }
        r += *b;
    }
    return r;
}

}  // namespace

bool TextoUTF8Valido(std::string_view texto) {
    for (std::size_t i = 0; i < texto.size();) {
        if (static_cast<unsigned char>(texto[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = detail::tamanhoCaractere(texto, i);
        // A length of 1 on a byte of 0x80 or above marks a byte that starts no valid sequence. An
        // empty text passes as valid.
        if (n == 1 && static_cast<unsigned char>(texto[i]) >= 0x80) return false;
        i += n;
    }
    return true;
}

std::string ConverterParaUTF8(std::string_view texto) {
    return TextoUTF8Valido(texto) ? std::string(texto) : repararUTF8(texto);
}

std::string ConverterDeUTF8(std::string_view texto) { return ConverterParaUTF8(texto); }

std::string ConverterPaginaCodigo(std::string_view texto, int paginaDestino, int paginaOrigem) {
    std::string utf8;
    if (const auto origem = nomePagina(paginaOrigem)) {
        Conversor c("UTF-8", origem->c_str());
        std::optional<std::string> r = c.ok() ? c.converter(texto) : std::nullopt;
        // If the source page is unknown or one byte has no mapping, the whole text is taken as
        // UTF-8 with stray bytes repaired.
        utf8 = r ? *r : ConverterParaUTF8(texto);
    } else {
        utf8 = ConverterParaUTF8(texto);
    }
    const auto destino = nomePagina(paginaDestino);
    if (!destino) return utf8;
    return paraPagina(utf8, *destino);
}

std::string DescompactarGZip(std::string_view dados, std::size_t limite) {
    z_stream z{};
    // 15 selects the largest window and the added 32 makes zlib detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) throw platform::Exception("Erro ao iniciar a descompactação GZip");
    // Frees the inflate state on each way out, including the throws in the loop.
    struct Fim {
        z_stream* z;
        ~Fim() { inflateEnd(z); }
    } fim{&z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    std::string saida;
    std::array<char, 16384> buf;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        const int r = inflate(&z, Z_NO_FLUSH);
        const std::size_t obtidos = buf.size() - z.avail_out;
        // saida never exceeds limite, so this subtraction cannot wrap. With a limit of 20000, a
        // first full block of 16384 passes and the next may bring at most 3616.
        if (obtidos > limite - saida.size())
            throw platform::Exception("Dados GZip descompactados excedem o limite de " + std::to_string(limite) +
                                      " bytes");
        saida.append(buf.data(), obtidos);
        if (r == Z_STREAM_END) {
            // A further gzip member follows: go on with it.
            if (z.avail_in == 0) break;
            // The reset keeps the input position, so the next member is read from the bytes left
            // over and its output is appended to the same result.
            if (inflateReset(&z) != Z_OK) break;
            continue;
        }
        // Input used up with room left in the buffer means the stream was cut short. A full buffer
        // may still have output pending, so the loop goes round again. An empty body also ends
        // here, as inflate can make no progress.
        if (r != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
            throw platform::Exception("Dados GZip inválidos ou incompletos");
    }
    return saida;
}

}  // namespace zorv::fiscal
