/*
 * Builds the complete text of an e-mail message in memory, with nothing sent from here.
 * ComporMensagemMime writes the header lines, turns the HTML, the attachments and the plain text
 * into finished parts, and joins them with multipart, whose boundary line goes back to the caller
 * separately from the body. Header values pass through the encoded-word helpers, text bodies
 * through quotedPrintable and attachments through base64Linhas. The charset is only used as a
 * label there, so callers must have run their texts through ConverterParaCharset first.
 */
#include "fiscal/services/mensagemmime.h"

#include <openssl/rand.h>

#include <atomic>
#include <cctype>
#include <ctime>

#include "fiscal/model/util/zorvutil_codificacao.h"
#include "platform/protecao.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

const char* const kCRLF = "\r\n";

// Control characters other than tab count as not plain, so a subject or file name holding a line
// break is base64 encoded instead of ending its header line early.
bool soAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80 || (c < 0x20 && c != '\t')) return false;
    return true;
}

// RFC 2047 encoded words (base64), each at most 75 characters, split between characters.
std::string palavraCodificada(std::string_view texto, TMimeChar c) {
    const std::string prefixo = "=?" + NomeCharsetMime(c) + "?B?";
    std::string r;
    std::size_t i = 0;
    while (i < texto.size()) {
        // 45 bytes become exactly 60 base64 characters without padding. With the UTF-8 prefix of
        // 10 characters and the closing 2, a word is 72 long.
        std::size_t n = std::min<std::size_t>(45, texto.size() - i);
        // Backs off while the first byte left out is a UTF-8 continuation byte. If a two-byte
        // letter sits at offsets 44 and 45, n drops from 45 to 44 and the whole letter starts the
        // next word. Single-byte charsets need no such step.
        if (c == UTF_8)
            while (i + n < texto.size() && (static_cast<unsigned char>(texto[i + n]) & 0xC0) == 0x80) --n;
        // The line break plus a space folds the header. Readers drop the white space between two
        // adjacent encoded words, so the text joins up again unchanged.
        if (!r.empty()) r += "\r\n ";
        r += prefixo + platform::Base64Encode(std::string(texto.substr(i, n))) + "?=";
        i += n;
    }
    return r;
}

std::string textoCabecalho(std::string_view texto, TMimeChar c) {
    return soAscii(texto) ? std::string(texto) : palavraCodificada(texto, c);
}

// "\"Name\" <addr>" with the name encoded when it is not plain ASCII.
std::string enderecoCabecalho(std::string_view entrada, TMimeChar c) {
    std::string e = platform::trim(entrada);
    // The last bracket is used, so one inside the display name does not cut the name short.
    auto menor = e.rfind('<');
    // Nothing is encoded when there is no name before the address or when the whole entry is plain
    // ASCII; the entry then keeps its quotes as given.
    if (menor == std::string::npos || menor == 0 || soAscii(e)) return e;
    std::string nome = platform::trim(std::string_view(e).substr(0, menor));
    // The quotes are only header syntax. They are removed before encoding, or they would show up
    // as part of the decoded name.
    if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"') nome = nome.substr(1, nome.size() - 2);
    return palavraCodificada(nome, c) + " " + e.substr(menor);
}

std::string listaEnderecos(const std::vector<std::string>& lista, TMimeChar c) {
    std::string r;
    for (const auto& e : lista) {
        // Each address after the first goes on its own folded line; the leading space marks it as
        // a continuation of the same header.
        if (!r.empty()) r += ",\r\n ";
        r += enderecoCabecalho(e, c);
    }
    return r;
}

std::string dataRFC5322() {
    std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    // The standard requires English day and month names, so they come from fixed tables and not
    // from locale-dependent formatting.
    static const char* const dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Offset from UTC in minutes. For UTC-3, tm_gmtoff is -10800, which gives -180; the sign is
    // kept apart and 180 prints as 03 and 00, so the zone reads -0300. Without the split, both the
    // division and the remainder could carry their own minus.
    long off = local.tm_gmtoff / 60;
    char sinal = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", dias[local.tm_wday], local.tm_mday,
                  meses[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, sinal, off / 60,
                  off % 60);
    return buf;
}

// Returns a new boundary on each call: 16 hexadecimal digits from random bytes plus a process-wide
// counter, so a nested multipart never shares the boundary of its parent. The "=_" at the start
// cannot occur in the encoded bodies, because quotedPrintable writes "=" only before two hex
// digits or a line break and base64 has no underscore.
std::string novoLimite() {
    static std::atomic<unsigned> contador{0};
    unsigned char r[8] = {};
    RAND_bytes(r, sizeof r);
    return "=_ZorvMail_" + platform::hex(std::string_view(reinterpret_cast<const char*>(r), sizeof r), false) + "_" +
           std::to_string(++contador);
}

// Quoted-printable (RFC 2045) of a text whose line breaks become CRLF; lines of at most 76.
std::string quotedPrintable(std::string_view texto) {
    static const char* const hexa = "0123456789ABCDEF";
    std::string r;
    std::string linha;
    // Ends the current output line. A soft break adds "=" before the CRLF, which the reader
    // removes, while a hard break is a real line end of the text.
    auto flush = [&](bool quebraSuave) {
        r += linha;
        r += quebraSuave ? "=\r\n" : "\r\n";
        linha.clear();
    };
    for (std::size_t i = 0; i < texto.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(texto[i]);
        // The CR of a CRLF pair is skipped and the LF makes the break, so CRLF, a lone LF and a
        // lone CR each give exactly one line end.
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            // A blank at the end of a line must be encoded.
            if (!linha.empty() && (linha.back() == ' ' || linha.back() == '\t')) {
                char b = linha.back();
                linha.pop_back();
                linha += '=';
                linha += hexa[static_cast<unsigned char>(b) >> 4];
                linha += hexa[static_cast<unsigned char>(b) & 15];
            }
            flush(false);
            continue;
        }
        std::string pedaco;
        // Printable ASCII, space and tab stay as they are. Other bytes, and "=" itself, become "="
        // plus two hex digits: "=" gives =3D, and a UTF-8 "é" gives =C3=A9.
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
            pedaco = static_cast<char>(c);
        else
            pedaco = {'=', hexa[c >> 4], hexa[c & 15]};
        // A dot first on a line is encoded so that the text survives dot-stuffing mistakes.
        if (linha.empty() && c == '.') pedaco = "=2E";
        // Keeps one column free for the "=" of a soft break: 75 characters plus that sign make 76.
        // The piece is added whole after the break, so an =XX group is never split over two lines.
        if (linha.size() + pedaco.size() > 75) flush(true);
        linha += pedaco;
    }
    // Closes a last line that had no line break of its own. A text that already ended in one
    // leaves linha empty here, so "a" and "a" plus a line feed give the same output.
    if (!linha.empty()) {
        if (linha.back() == ' ' || linha.back() == '\t') {
            char b = linha.back();
            linha.pop_back();
            linha += '=';
            linha += hexa[static_cast<unsigned char>(b) >> 4];
            linha += hexa[static_cast<unsigned char>(b) & 15];
        }
        r += linha;
        r += kCRLF;
    }
    return r;
}

std::string base64Linhas(const std::string& dados) {
    const std::string b = platform::Base64Encode(dados);
    std::string r;
    // 76 characters carry 57 bytes. An attachment of 100 bytes encodes to 136 characters, written
    // as lines of 76 and 60; empty content writes no line.
    for (std::size_t i = 0; i < b.size(); i += 76) r += b.substr(i, 76) + kCRLF;
    return r;
}

std::string parteTexto(const std::string& subtipo, const std::string& descricao, const std::string& texto,
                       TMimeChar c) {
    return "Content-Type: text/" + subtipo + "; charset=" + NomeCharsetMime(c) +
           "\r\nContent-Transfer-Encoding: quoted-printable\r\nContent-Disposition: inline\r\n"
           "Content-Description: " +
           descricao + "\r\n\r\n" + quotedPrintable(texto);
}

// A quoted header parameter, encoded when it is not plain ASCII.
std::string parametro(const std::string& valor, TMimeChar c) {
    if (!soAscii(valor)) return "\"" + palavraCodificada(valor, c) + "\"";
    std::string r = "\"";
    for (char ch : valor) {
        // Quotes and backslashes get a backslash in front, otherwise a quote in a file name would
        // end the parameter early.
        if (ch == '"' || ch == '\\') r += '\\';
        r += ch;
    }
    return r + "\"";
}

std::string parteAnexo(const ParteAnexo& a, TMimeChar c) {
    const std::string nome = parametro(a.descricao, c);
    std::string r =
        "Content-Type: " + TipoMimeDe(a.descricao) + "; name=" + nome + "\r\nContent-Transfer-Encoding: base64\r\n";
    // An inline part also gets a Content-ID equal to its description. HTML that shows the image
    // must refer to that exact name, such as cid:logo.png for a part described as logo.png.
    if (a.emLinha)
        r += "Content-Disposition: inline; filename=" + nome + "\r\nContent-ID: <" + a.descricao + ">\r\n";
    else
        r += "Content-Disposition: attachment; filename=" + nome + "\r\n";
    r += "Content-Description: " + textoCabecalho(a.descricao, c) + "\r\n\r\n";
    return r + base64Linhas(a.conteudo);
}

// Returns the body and hands the Content-Type line back through cabecalho, because the root's line
// belongs in the message header while a nested one must open its own part. Each entry of partes
// must already hold its headers, an empty line and its encoded body.
std::string multipart(const std::string& subtipo, const std::vector<std::string>& partes, std::string& cabecalho) {
    const std::string limite = novoLimite();
    cabecalho = "Content-Type: multipart/" + subtipo + "; boundary=\"" + limite + "\"\r\n";
    std::string r = "This is a multi-part message in MIME format.\r\n";
    // The CRLF before the dashes belongs to the delimiter and not to the part above it. The
    // closing delimiter has two more dashes after the boundary.
    for (const auto& p : partes) r += "\r\n--" + limite + "\r\n" + p;
    return r + "\r\n--" + limite + "--\r\n";
}

}  // namespace

std::string NomeCharsetMime(TMimeChar c) {
    switch (c) {
        case UTF_8:
            return "utf-8";
        case CP1252:
            return "windows-1252";
        case ISO_8859_1:
            return "iso-8859-1";
        case CP437:
            return "IBM437";
        case CP850:
            return "IBM850";
        case CP852:
            return "IBM852";
        case CP860:
            return "IBM860";
    }
    // Reached only with a value outside the enumeration.
    return "utf-8";
}

std::string ConverterParaCharset(std::string_view utf8, TMimeChar c) {
    switch (c) {
        case UTF_8:
            return std::string(utf8);
        case CP1252:
            return ConverterPaginaCodigo(utf8, 1252);
        case ISO_8859_1: {
            // Latin-1 is Windows-1252 without the printable characters of 0x80..0x9F.
            std::string r = ConverterPaginaCodigo(utf8, 1252);
            // In Windows-1252 the euro sign is byte 0x80, which Latin-1 has as a control code, so
            // it becomes "?". The letter "é" is 0xE9 in both and stays.
            for (char& b : r)
                if (static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F) b = '?';
            return r;
        }
        case CP437:
            return ConverterPaginaCodigo(utf8, 437);
        case CP850:
            return ConverterPaginaCodigo(utf8, 850);
        case CP852:
            return ConverterPaginaCodigo(utf8, 852);
        case CP860:
            return ConverterPaginaCodigo(utf8, 860);
    }
    return std::string(utf8);
}

std::string EnderecoDe(std::string_view entrada) {
    std::string e = platform::trim(entrada);
    auto menor = e.rfind('<');
    if (menor != std::string::npos) {
        auto maior = e.find('>', menor);
        // Takes what lies between the last opening bracket and the next closing one. Without such
        // a pair the whole trimmed entry is returned.
        if (maior != std::string::npos) return platform::trim(std::string_view(e).substr(menor + 1, maior - menor - 1));
    }
    return e;
}

std::string TipoMimeDe(std::string_view nome) {
    auto ponto = nome.rfind('.');
    std::string ext;
    // Only the text after the last dot counts, in lower case: "NOTA.XML" is looked up as "xml". A
    // name without a dot leaves ext empty, matches no row and gets the general binary type.
    if (ponto != std::string_view::npos)
        for (char ch : nome.substr(ponto + 1)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const char* const tipos[][2] = {
        {"xml", "text/xml"},    {"pdf", "application/pdf"}, {"png", "image/png"},  {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"}, {"gif", "image/gif"},       {"txt", "text/plain"}, {"htm", "text/html"},
        {"html", "text/html"},  {"zip", "application/zip"}, {"bmp", "image/bmp"},  {"csv", "text/csv"},
    };
    for (const auto& t : tipos)
        if (ext == t[0]) return t[1];
    return "application/octet-stream";
}

std::string ComporMensagemMime(const MensagemMime& m) {
    const TMimeChar c = m.charset;
    std::string cab;
    if (!m.confirmacaoLeitura.empty()) cab += "Disposition-Notification-To: " + m.confirmacaoLeitura + kCRLF;
    cab += "From: " + enderecoCabecalho(m.de, c) + kCRLF;
    if (!m.para.empty()) cab += "To: " + listaEnderecos(m.para, c) + kCRLF;
    if (!m.cc.empty()) cab += "CC: " + listaEnderecos(m.cc, c) + kCRLF;
    cab += "Subject: " + textoCabecalho(m.assunto, c) + kCRLF;
    cab += "Date: " + dataRFC5322() + kCRLF;
    if (!m.responderPara.empty()) cab += "Reply-To: " + listaEnderecos(m.responderPara, c) + kCRLF;
    cab += "X-Mailer: " + m.mailer + kCRLF;
    switch (m.prioridade) {
        case MP_low:
            cab += "X-Priority: 5 (Lowest)\r\n";
            break;
        case MP_normal:
            cab += "X-Priority: 3 (Normal)\r\n";
            break;
        case MP_high:
            cab += "X-Priority: 1 (Highest)\r\n";
            break;
        case MP_unknown:
            break;
    }
    cab += "MIME-Version: 1.0\r\n";

    // The HTML comes before the attachments, and this order is kept in both layouts below.
    std::vector<std::string> filhas;
    if (m.temHtml) filhas.push_back(parteTexto("html", "HTML text", m.html, c));
    for (const auto& a : m.anexos) filhas.push_back(parteAnexo(a, c));

    std::vector<std::string> raiz;
    if (m.temTexto) raiz.push_back(parteTexto("plain", "Message text", m.texto, c));
    std::string corpo;
    std::string tipoRaiz;
    // Mail readers show the last alternative they can display, so the plain text goes first and
    // the related part, with the HTML and its images, follows it.
    if (m.alternativa) {
        std::string tipoRelacionada;
        std::string relacionada = multipart("related", filhas, tipoRelacionada);
        // The nested multipart needs its own Content-Type line and an empty line before its body,
        // just as the root gets in the return below.
        raiz.push_back(tipoRelacionada + kCRLF + relacionada);
        corpo = multipart("alternative", raiz, tipoRaiz);
    } else {
        for (auto& f : filhas) raiz.push_back(std::move(f));
        corpo = multipart("mixed", raiz, tipoRaiz);
    }
    return cab + tipoRaiz + kCRLF + corpo;
}

}  // namespace zorv::fiscal
