/*
 * The base class supplies the text work around an XML signature, while its own signing, posting,
 * validation and digest operations just raise. An empty signature template is inserted before
 * signing, and the clean-up of line breaks, certificates and blanks belongs after it, once the
 * values are filled in. The remaining helpers take the company name and CNPJ out of a certificate
 * subject. Apart from the owner reference and the loaded flag, no state is kept between calls.
 */
#include "fiscal/services/dfesslclass.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/excecoes.h"

namespace zorv::fiscal {

namespace {

// These identifiers are written into SignedInfo, which is itself signed, so they must match the
// algorithms really used to compute the digest and signature.
constexpr const char* kDSigNS = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

std::string vazio(const std::string& tag, const std::string& algoritmo) {
    return "<" + tag + " Algorithm=\"" + algoritmo + "\" />";
}

// Last occurrence of the tag, as rfind, jumping between its first characters.
std::size_t ultimaPosicao(const std::string& texto, std::string_view tag) {
    // Without the size test, the unsigned subtraction below would wrap around when the text is
    // shorter than the tag.
    if (tag.empty() || texto.size() < tag.size()) return std::string::npos;
    // Counts the start positions where the tag still fits: a 10-byte text and a 4-byte tag give 7,
    // positions 0 to 6.
    std::size_t candidatos = texto.size() - tag.size() + 1;
    while (candidatos > 0) {
        const auto* p = static_cast<const char*>(memrchr(texto.data(), tag.front(), candidatos));
        if (!p) break;
        const auto pos = static_cast<std::size_t>(p - texto.data());
        if (texto.compare(pos, tag.size(), tag) == 0) return pos;
        // The next search covers only the bytes before the failed position, so the loop always
        // shrinks and ends.
        candidatos = pos;
    }
    return std::string::npos;
}

std::string digitos(const std::string& texto) {
    std::string r;
    for (char c : texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

}  // namespace

TDFeSSLClass::TDFeSSLClass(TDFeSSL& owner) : owner_(owner) {}

// Being noreturn, it lets the non-void methods below end without a return statement. The virtual
// ClassName puts the derived class's name in the message.
void TDFeSSLClass::naoSuportado(const std::string& operacao) const {
    throw EZorvDFeException("\"" + operacao + "\" não suportado em: " + ClassName());
}

std::string TDFeSSLClass::SignatureElement(const std::string& uri, bool addX509Data, const std::string& idSignature) {
    // The attribute text follows the closing quote directly, so it must bring its own leading
    // space, as in ' Id="S1"'.
    std::string r = std::string("<Signature xmlns=\"") + kDSigNS + "\"" + idSignature + ">";
    r += "<SignedInfo>" + vazio("CanonicalizationMethod", kC14N) + vazio("SignatureMethod", kRsaSha1);
    // An empty id gives URI="", which refers to the whole document; "NFe1" gives "#NFe1", the
    // element with that id.
    r += "<Reference URI=\"" + (uri.empty() ? std::string() : "#" + uri) + "\">";
    // The enveloped transform takes the signature itself out of the digested content; without it,
    // filling in the values would change what was digested.
    r += "<Transforms>" + vazio("Transform", kEnveloped) + vazio("Transform", kC14N) + "</Transforms>";
    r += vazio("DigestMethod", kSha1) + "<DigestValue></DigestValue></Reference></SignedInfo>";
    r += "<SignatureValue></SignatureValue><KeyInfo>";
    if (addX509Data) r += "<X509Data><X509Certificate></X509Certificate></X509Data>";
    r += "</KeyInfo></Signature>";
    return r;
}

std::string TDFeSSLClass::Assinar(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&, const std::string&) {
    throw EZorvDFeException(ClassName() + ".Assinar, não implementado");
}

std::string TDFeSSLClass::Enviar(const std::string&, const std::string&, const std::string&, const std::string&) {
    throw EZorvDFeException(ClassName() + ".Enviar não implementado");
}

bool TDFeSSLClass::Validar(const std::string&, const std::string&, std::string& msgErro) {
    msgErro.clear();
    naoSuportado("Validar");
}

bool TDFeSSLClass::ValidarAssinatura(const std::string&, std::string&, const std::string&, const std::string&,
                                     const std::string&) {
    naoSuportado("ValidarAssinatura");
}

std::string TDFeSSLClass::CalcHash(std::istream&, TSSLDgst, bool) { naoSuportado("CalcHash"); }

std::string TDFeSSLClass::SelecionarCertificado() { naoSuportado("SelecionarCertificado"); }

std::string TDFeSSLClass::InserirSignatureElement(const std::string& xml, bool addX509Data,
                                                  const std::string& docElement, const std::string& idSignature) {
    const std::string uri = ExtrairURI(xml);
    const std::string fecha = "</" + docElement + ">";
    // The last closing tag is used, making the signature the final child of the document element.
    // The match is literal, so a prefixed tag is not found, and the result ends with this tag.
    const auto p = xml.rfind(fecha);
    if (p == std::string::npos) throw EZorvDFeException("Não encontrei final do elemento: " + fecha);
    return xml.substr(0, p) + SignatureElement(uri, addX509Data, idSignature) + fecha;
}

std::string TDFeSSLClass::AjustarXMLAssinado(const std::string& xml, const std::string& x509Certificado) {
    // One copy of the text, edited in place.
    std::string r = xml;
    r.erase(std::remove_if(r.begin(), r.end(), [](char c) { return c == '\n' || c == '\r'; }), r.end());
    constexpr std::string_view abreValor = "<SignatureValue>";
    constexpr std::string_view abreCert = "<X509Certificate>";
    constexpr std::string_view fechaCert = "</X509Certificate>";
    // Starting from the last signature value leaves the certificates of earlier signatures alone.
    auto pValor = ultimaPosicao(r, abreValor);
    if (pValor != std::string::npos) {
        const auto pCert = r.find(abreCert, pValor);
        if (pCert != std::string::npos) {
            if (x509Certificado.empty()) {
                // Keeps only the last certificate: with openings at 100 and 900, the 800
                // characters from 100 go. With a single one both positions coincide and nothing is
                // erased.
                r.erase(pCert, ultimaPosicao(r, abreCert) - pCert);
            } else {
                const auto pFecha = ultimaPosicao(r, fechaCert);
                const auto conteudo = r.begin() + static_cast<std::ptrdiff_t>(pCert + abreCert.size());
                // Replaces everything from the first opening tag to the last closing tag, so
                // several certificates also collapse into the given one. The order test keeps the
                // iterator range valid.
                if (pFecha != std::string::npos && pFecha > pCert)
                    r.replace(conteudo, r.begin() + static_cast<std::ptrdiff_t>(pFecha), x509Certificado);
            }
        }
    }
    pValor = ultimaPosicao(r, abreValor);
    if (pValor == std::string::npos) return r;
    const auto pFim = r.find("</Signature>", pValor);
    if (pFim == std::string::npos) return r;
    const auto fim = r.begin() + static_cast<std::ptrdiff_t>(pFim);
    // The range starts at the signature value because the tags of SignedInfo need the blanks
    // before their attributes. Tags inside the range must therefore have no attributes.
    r.erase(std::remove(r.begin() + static_cast<std::ptrdiff_t>(pValor), fim, ' '), fim);
    return r;
}

std::string TDFeSSLClass::RazaoSocialDoSubject(const std::string& subject) {
    const auto p = subject.find("CN=");
    if (p == std::string::npos) return {};
    const auto inicio = p + 3;
    auto fim = subject.find(':', inicio);
    // The colon has priority: "CN=EMPRESA LTDA:12345678000195, O=X" gives "EMPRESA LTDA". Without
    // any colon the name ends at the comma, or else at the end of the subject.
    if (fim == std::string::npos) fim = subject.find(',', inicio);
    if (fim == std::string::npos) fim = subject.size();
    return subject.substr(inicio, fim - inicio);
}

std::string TDFeSSLClass::CNPJDoSubject(const std::string& subject) {
    const auto p = subject.find("CN=");
    if (p == std::string::npos) return {};
    const auto q = subject.find(':', p);
    if (q == std::string::npos) return {};
    // Digits are filtered after the cut to 14 characters, so an 11-digit CPF followed by ", O=X"
    // yields just its 11 digits.
    return digitos(subject.substr(q + 1, 14));
}

}  // namespace zorv::fiscal
