/*
 * Signs an invoice text in one forward scan instead of building a tree. The scan in Leitura writes
 * two results side by side: the text to be sent and the canonical bytes of infNFe.
 * AssinarTextoGerado hashes the canonical bytes with SHA-1, puts that digest into a SignedInfo,
 * signs it with the RSA key and splices the Signature in before the root's end tag. The scan's
 * position, stack of open names and flags are shared by its methods and are not reset, so one
 * object serves one reading. A construct outside the accepted form makes the whole call return
 * nullopt.
 */
#include "fiscal/services/assinaturadireta.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <vector>

#include "fiscal/model/util/dfeutil.h"
#include "fiscal/services/donos.h"

namespace zorv::fiscal::detail {

namespace {

constexpr std::string_view kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// What libxml2 writes for a document that declares no encoding.
constexpr std::string_view kDeclaracaoSemCodificacao = "<?xml version=\"1.0\"?>";
constexpr std::string_view kRaiz = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
constexpr std::string_view kXmlnsNFe = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
constexpr std::string_view kFimRaiz = "</NFe>";
constexpr std::string_view kInicioCDATA = "<![CDATA[";

constexpr std::string_view kDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

bool letraDeNome(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// A byte copied as it is into both forms of a text.
bool textoSimples(unsigned char c) { return (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>') || c == '\t'; }

// A character of an attribute value kept as it is by both forms (the writer's values are plain;
// libxml2 writes ">" of a value as "&gt;", the canonical form leaves it).
bool valorSimples(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"'; }

// Line feed and carriage return are left out although XML allows them, because this form has no
// line breaks. Zero is out too, which frees it to mean failure in entidade and utf8.
bool caractereXml(char32_t c) {
    return c == '\t' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void acrescentarUTF8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One pass over the writer's text: the text as libxml2 serialises it back and the canonical form
// of infNFe. Any construct the writer does not produce makes it give up.
class Leitura {
public:
    explicit Leitura(std::string_view xml) : s_(xml) {}

    // Dispatches on the next character until the stack of open elements is empty. On false, r may
    // be partly filled and has to be thrown away, as CanonizarTextoGerado does.
    bool ler(TextoCanonico& r) {
        const bool utf8 = s_.starts_with(kDeclaracaoUTF8);
        utf8_ = utf8;
        p_ = utf8 ? kDeclaracaoUTF8.size() : 0;
        if (s_.compare(p_, kRaiz.size(), kRaiz) != 0) return false;
        saida_ = &r.serializado;
        canon_ = &r.canonico;
        saida_->reserve(s_.size() + 2048);
        canon_->reserve(s_.size() + 64);
        *saida_ += utf8 ? kDeclaracaoUTF8 : kDeclaracaoSemCodificacao;
        *saida_ += kRaiz;
        p_ += kRaiz.size();
        // The root goes on the stack with pendente_ off, since its ">" is already written. Its end
        // tag is therefore written in full, which AssinarTextoGerado counts on.
        pilha_.push_back("NFe");
        while (!pilha_.empty()) {
            if (p_ >= s_.size()) return false;
            if (s_[p_] != '<') {
                if (!texto()) return false;
            } else if (s_.compare(p_, 2, "</") == 0) {
                if (!fechamento()) return false;
            } else if (s_.compare(p_, kInicioCDATA.size(), kInicioCDATA) == 0) {
                if (!cdata()) return false;
            } else if (!abertura()) {
                return false;
            }
        }
        if (p_ != s_.size() || !infFechado_) return false;
        r.id = std::string(id_);
        return true;
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;
    bool utf8_ = false;
    std::string* saida_ = nullptr;
    std::string* canon_ = nullptr;
    // Names of the open elements, root first. A size of 1 means that just the root is open, the
    // test abertura and fechouElemento use to recognise infNFe.
    std::vector<std::string_view> pilha_;
    // A start tag whose ">" waits: an element closed right after is written "<a/>".
    bool pendente_ = false;
    // Inside infNFe, whose canonical form is being written.
    bool noInf_ = false;
    bool infAberto_ = false, infFechado_ = false;
    std::string_view id_;
    std::vector<std::pair<std::string_view, std::string_view>> atributos_;

    void liberar() {
        if (pendente_) *saida_ += '>';
        pendente_ = false;
    }

    std::string_view nome() {
        const std::size_t ini = p_;
        if (p_ >= s_.size() || !letraDeNome(s_[p_]) || (s_[p_] >= '0' && s_[p_] <= '9') || s_[p_] == '-' ||
            s_[p_] == '.')
            return {};
        while (p_ < s_.size() && letraDeNome(s_[p_])) ++p_;
        return s_.substr(ini, p_ - ini);
    }

    // Reads the whole tag before writing it, so both forms are made from the same attribute list.
    // Comments and processing instructions also arrive here and fail, as "!" and "?" begin no
    // name.
    bool abertura() {
        liberar();
        ++p_;
        const std::string_view n = nome();
        if (n.empty() || n == "Signature") return false;
        // With just the root open and infNFe not yet seen, another name is refused; an infNFe
        // deeper down or a second one is refused too. Once infNFe has closed, other children of
        // the root pass.
        const bool inf = n == "infNFe";
        // infNFe is the first element of the root, the only one of its name.
        if (inf != (pilha_.size() == 1 && !infAberto_)) return false;
        atributos_.clear();
        bool vazio = false;
        for (;;) {
            // Detects a missing space: after a="1" an attribute b="2" must be preceded by at least
            // one blank, or the position has not moved and the tag is refused. Extra blanks are
            // accepted and go into neither form.
            const std::size_t antes = p_;
            while (p_ < s_.size() && s_[p_] == ' ') ++p_;
            if (p_ >= s_.size()) return false;
            if (s_[p_] == '>') {
                ++p_;
                break;
            }
            if (s_.compare(p_, 2, "/>") == 0) {
                p_ += 2;
                vazio = true;
                break;
            }
            if (p_ == antes) return false;
            const std::string_view an = nome();
            // Refusing names that begin with "xml" keeps namespace declarations and xml:
            // attributes out of inner elements, so the canonical form has no other namespace to
            // track.
            if (an.empty() || an.starts_with("xml") || an.starts_with("XML") || p_ + 1 >= s_.size() || s_[p_] != '=' ||
                s_[p_ + 1] != '"')
                return false;
            p_ += 2;
            const std::size_t ini = p_;
            while (p_ < s_.size() && valorSimples(static_cast<unsigned char>(s_[p_]))) ++p_;
            if (p_ >= s_.size() || s_[p_] != '"') return false;
            const std::string_view valor = s_.substr(ini, p_ - ini);
            ++p_;
            for (const auto& a : atributos_)
                if (a.first == an) return false;
            atributos_.emplace_back(an, valor);
        }
        // Written in the order of the text and therefore ahead of the sort below, which reorders
        // the same list for the canonical form.
        std::string& o = *saida_;
        o += '<';
        o += n;
        for (const auto& [an, valor] : atributos_) {
            o += ' ';
            o += an;
            o += "=\"";
            o += valor;
            o += '"';
        }
        if (inf) {
            infAberto_ = true;
            noInf_ = true;
            for (const auto& a : atributos_)
                if (a.first == "Id") id_ = a.second;
            // The Id is later placed unescaped in the Reference's URI, so it must be made of plain
            // name characters; a missing or empty one is refused.
            if (id_.empty() || !std::all_of(id_.begin(), id_.end(), letraDeNome)) return false;
        }
        if (noInf_) {
            // Attributes in the order of their names; the namespace inherited from the root first.
            std::sort(atributos_.begin(), atributos_.end());
            std::string& c = *canon_;
            c += '<';
            c += n;
            // Children do not repeat the declaration: canonical XML omits a namespace already
            // written on an ancestor.
            if (inf) c += kXmlnsNFe;
            for (const auto& [an, valor] : atributos_) {
                c += ' ';
                c += an;
                c += "=\"";
                c += valor;
                c += '"';
            }
            c += '>';
        }
        if (vazio) {
            o += "/>";
            fechouElemento(n);
        } else {
            pilha_.push_back(n);
            pendente_ = true;
        }
        return true;
    }

    // Expects the element to be off the stack already. Closing a direct child of infNFe leaves NFe
    // and infNFe there, size 2; closing infNFe leaves size 1, which ends the canonical form.
    void fechouElemento(std::string_view n) {
        if (!noInf_) return;
        *canon_ += "</";
        *canon_ += n;
        *canon_ += '>';
        if (pilha_.size() == 1) {
            noInf_ = false;
            infFechado_ = true;
        }
    }

    bool fechamento() {
        p_ += 2;
        const std::string_view n = nome();
        if (n.empty() || p_ >= s_.size() || s_[p_] != '>' || n != pilha_.back()) return false;
        ++p_;
        // If ">" is still waiting, the element had no content: it is shortened in saida_, while
        // fechouElemento writes a separate end tag to the canonical form.
        if (pendente_) {
            *saida_ += "/>";
            pendente_ = false;
        } else {
            *saida_ += "</";
            *saida_ += n;
            *saida_ += '>';
        }
        pilha_.pop_back();
        fechouElemento(n);
        return true;
    }

    // Plain printable ASCII only: both forms of it are known without doubt.
    bool cdata() {
        liberar();
        const std::size_t ini = p_ + kInicioCDATA.size();
        const std::size_t fim = s_.find("]]>", ini);
        if (fim == std::string_view::npos || fim == ini) return false;
        const std::string_view conteudo = s_.substr(ini, fim - ini);
        for (char ch : conteudo)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) return false;
        // The section is kept whole in the serialised text but becomes ordinary text in the
        // canonical form: content "a&b" stays so in the first and turns into "a&amp;b" in the
        // second.
        saida_->append(s_.substr(p_, fim + 3 - p_));
        if (noInf_)
            for (char ch : conteudo) escaparCanonico(ch);
        p_ = fim + 3;
        return true;
    }

    void escaparCanonico(char32_t c) {
        std::string& o = *canon_;
        switch (c) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            default:
                acrescentarUTF8(o, c);
        }
    }

    void caractere(char32_t c) {
        std::string& o = *saida_;
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c < 0x80 || utf8_)
            acrescentarUTF8(o, c);
        else {
            static constexpr char hex[] = "0123456789ABCDEF";
            char buf[8];
            int n = 0;
            for (char32_t v = c; v; v >>= 4) buf[n++] = hex[v & 0xF];
            o += "&#x";
            while (n) o += buf[--n];
            o += ';';
        }
        if (noInf_) escaparCanonico(c);
    }

    // A character reference or one of the five predefined entities; 0 for anything else.
    char32_t entidade() {
        const std::size_t fim = s_.find(';', p_);
        // The longest plain reference, "&#x10FFFF;", has its ";" 9 places after the "&", so the
        // limit of 10 lets it through and stops a search that ran into later text.
        if (fim == std::string_view::npos || fim - p_ > 10) return 0;
        const std::string_view e = s_.substr(p_ + 1, fim - p_ - 1);
        p_ = fim + 1;
        if (e == "amp") return '&';
        if (e == "lt") return '<';
        if (e == "gt") return '>';
        if (e == "quot") return '"';
        if (e == "apos") return '\'';
        if (e.size() < 2 || e[0] != '#') return 0;
        const bool hexa = e[1] == 'x';
        const std::string_view digitos = e.substr(hexa ? 2 : 1);
        if (digitos.empty()) return 0;
        char32_t v = 0;
        for (char d : digitos) {
            int x = -1;
            if (d >= '0' && d <= '9')
                x = d - '0';
            else if (hexa && d >= 'a' && d <= 'f')
                x = d - 'a' + 10;
            else if (hexa && d >= 'A' && d <= 'F')
                x = d - 'A' + 10;
            // Testing v before multiplying keeps the product inside 32 bits however many digits
            // follow; the exact range is checked by caractereXml. "&#231;" goes through 2, 23 and
            // 231.
            if (x < 0 || v > 0x10FFFF) return 0;
            v = v * (hexa ? 16 : 10) + static_cast<char32_t>(x);
        }
        return caractereXml(v) ? v : 0;
    }

    // A UTF-8 sequence that is an XML character; 0 otherwise.
    char32_t utf8() {
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s_[p_ + i]); };
        const unsigned char c0 = b(0);
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences begin at
        // 0xC2; a continuation byte in first place gives 0 as well.
        const std::size_t n = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC2 ? 2 : 0;
        if (n == 0 || c0 > 0xF4 || p_ + n > s_.size()) return 0;
        // The mask drops the length bits: with n = 2 it is 0x1F, so C3 A7 starts as 3 and ends as
        // 3 << 6 | 0x27 = 0xE7.
        char32_t v = c0 & (0x7F >> n);
        for (std::size_t i = 1; i < n; ++i) {
            if ((b(i) & 0xC0) != 0x80) return 0;
            v = (v << 6) | (b(i) & 0x3F);
        }
        const char32_t minimo = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (v < minimo || !caractereXml(v)) return 0;
        p_ += n;
        return v;
    }

    bool texto() {
        liberar();
        while (p_ < s_.size() && s_[p_] != '<') {
            std::size_t fim = p_;
            while (fim < s_.size() && textoSimples(static_cast<unsigned char>(s_[fim]))) ++fim;
            if (fim > p_) {
                const std::string_view trecho = s_.substr(p_, fim - p_);
                saida_->append(trecho);
                if (noInf_) canon_->append(trecho);
                p_ = fim;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(s_[p_]);
            char32_t v = 0;
            if (c == '&') {
                v = entidade();
            } else if (c == '>') {
                // "]]>" may not stand in a text.
                if (p_ >= 2 && s_[p_ - 1] == ']' && s_[p_ - 2] == ']') return false;
                v = '>';
                ++p_;
            } else if (c >= 0x80) {
                v = utf8();
            }
            if (v == 0) return false;
            caractere(v);
        }
        return true;
    }
};

std::string base64(const unsigned char* dados, std::size_t n) {
    // Twenty digest bytes give 4 * (22 / 3) = 28 characters. EVP_EncodeBlock also writes a zero
    // after them, which falls on the string's own terminator.
    std::string r(4 * ((n + 2) / 3), '\0');
    const int escrito = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()), dados, static_cast<int>(n));
    r.resize(static_cast<std::size_t>(std::max(escrito, 0)));
    return r;
}

// SignedInfo in canonical form (empty elements opened and closed, the namespace on it), or as
// libxml2 writes it inside the Signature.
std::string signedInfo(std::string_view id, std::string_view digest, bool canonico) {
    const auto vazio = [canonico](std::string_view tag, std::string_view alg1, std::string_view alg2 = {}) {
        std::string r = "<";
        r += tag;
        r += " Algorithm=\"";
        r += alg1;
        r += alg2;
        r += canonico ? std::string("\"></") + std::string(tag) + ">" : std::string("\"/>");
        return r;
    };
    // The embedded form inherits the namespace from Signature; the canonical form starts at
    // SignedInfo and has to state it itself. This and the empty elements are the two differences
    // between the forms; another one would make verification fail.
    std::string r = canonico ? "<SignedInfo xmlns=\"" + std::string(kDSig) + "\">" : std::string("<SignedInfo>");
    r += vazio("CanonicalizationMethod", kC14N);
    r += vazio("SignatureMethod", kDSig, "rsa-sha1");
    r += "<Reference URI=\"#";
    r += id;
    r += "\"><Transforms>";
    r += vazio("Transform", kDSig, "enveloped-signature");
    r += vazio("Transform", kC14N);
    r += "</Transforms>";
    r += vazio("DigestMethod", kDSig, "sha1");
    r += "<DigestValue>";
    r += digest;
    r += "</DigestValue></Reference></SignedInfo>";
    return r;
}

}  // namespace

std::optional<TextoCanonico> CanonizarTextoGerado(std::string_view xml) {
    TextoCanonico r;
    if (!Leitura(xml).ler(r)) return std::nullopt;
    return r;
}

std::optional<std::string> AssinarTextoGerado(const std::string& xml, evp_pkey_st* chave,
                                              const std::string& certificadoBase64) {
    // The SignatureMethod written is fixed as rsa-sha1, so a key of another kind is refused before
    // the text is read.
    if (!chave || certificadoBase64.empty() || EVP_PKEY_get_base_id(chave) != EVP_PKEY_RSA) return std::nullopt;
    auto texto = CanonizarTextoGerado(xml);
    // The template's reference is the first Id of the text: it must be infNFe's.
    if (!texto || ExtrairURI(xml) != texto->id) return std::nullopt;
    // The digest covers the canonical bytes of infNFe. The Signature is put beside infNFe, not in
    // it, so the enveloped-signature transform takes nothing away from them.
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(texto->canonico.data()), texto->canonico.size(), digest.data());
    const std::string digestValue = base64(digest.data(), digest.size());
    const std::string info = signedInfo(texto->id, digestValue, true);

    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    // The first EVP_DigestSign, without an output buffer, gives the largest signature size; the
    // second one sets tamanho to the real length, used below for the Base64.
    std::size_t tamanho = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, chave) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &tamanho, nullptr, 0) != 1)
        return std::nullopt;
    std::string assinatura(tamanho, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(info.data()), info.size()) != 1)
        return std::nullopt;

    std::string& r = texto->serializado;
    // Cuts the final "</NFe>", which is certain to be there: ler succeeds just when the root's end
    // tag is the last thing read.
    r.resize(r.size() - kFimRaiz.size());
    r += "<Signature xmlns=\"";
    r += kDSig;
    r += "\">";
    r += signedInfo(texto->id, digestValue, false);
    r += "<SignatureValue>";
    r += base64(reinterpret_cast<const unsigned char*>(assinatura.data()), tamanho);
    r += "</SignatureValue><KeyInfo><X509Data><X509Certificate>";
    r += certificadoBase64;
    r += "</X509Certificate></X509Data></KeyInfo></Signature>";
    r += kFimRaiz;
    return std::move(r);
}

}  // namespace zorv::fiscal::detail
