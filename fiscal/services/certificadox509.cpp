/*
 * Opens a PKCS#12 container with OpenSSL and turns its certificate into plain strings, a date and
 * a shared private key. LerPKCS12 drives the work and the helpers each read one property from the
 * parsed certificate. Every raw pointer OpenSSL hands out gets an owner, so the early returns
 * release what was already read.
 */
#include "fiscal/services/certificadox509.h"

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/donos.h"
#include "platform/protecao.h"

namespace zorv::fiscal::detail {

namespace {

// Valid-to date of the certificate (a two-digit UTCTime year takes the current century).
platform::TDateTime dataDoAsn1(const ASN1_TIME* t) {
    std::string texto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(t)),
                      static_cast<std::size_t>(ASN1_STRING_length(t)));
    std::string d = SomenteNumeros(texto);
    // UTCTime has two year digits and GeneralizedTime four, so only the former gets a prefix: in a
    // year 20xx, "301231235959Z" becomes "20301231235959".
    if (ASN1_STRING_type(t) == V_ASN1_UTCTIME)
        d = std::to_string(platform::DecodeDate(platform::Now()).year).substr(0, 2) + d;
    return TextoCompactoParaDataHora(d);
}

// CNPJ of the ICP-Brasil extension 2.16.76.1.3.3 (first extension holding it), empty when none.
std::string cnpjDaExtensao(X509* cert) {
    static const std::string marca("\x01\x03\x03\xA0\x10", 5);
    for (int i = 0; i < X509_get_ext_count(cert); ++i) {
        const ASN1_OCTET_STRING* valor = X509_EXTENSION_get_data(X509_get_ext(cert, i));
        // Built with an explicit length because the DER bytes may contain zeros.
        const std::string bruto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(valor)),
                                static_cast<std::size_t>(ASN1_STRING_length(valor)));
        const auto p = bruto.find(marca);
        if (p == std::string::npos) continue;
        // The 16 bytes after the marker leave room for two non-digit bytes beside the 14 digits
        // kept.
        return SomenteNumeros(bruto.substr(p + marca.size(), 16)).substr(0, 14);
    }
    return {};
}

// Rewrites OpenSSL's one-line form: "/C=BR/ST=SP/CN=X" becomes "C=BR, ST=SP, CN=X". The leading
// slash goes first, or the result would start with a comma.
std::string subjectDe(X509* cert) {
    char nome[4096];
    X509_NAME_oneline(X509_get_subject_name(cert), nome, sizeof nome);
    std::string s = nome;
    if (!s.empty() && s[0] == '/') s.erase(0, 1);
    std::string r;
    for (char c : s) {
        if (c == '/')
            r += ", ";
        else
            r += c;
    }
    return r;
}

}  // namespace

std::optional<CertificadoPKCS12> LerPKCS12(const std::string& pkcs12, const std::string& senha) {
    // Must come before the parse, which could not decrypt containers with legacy encryption
    // otherwise.
    CarregarProvedoresOpenSSL();
    // The BIO reads the caller's bytes in place without copying them, so pkcs12 has to outlive it.
    BioPtr bio(BIO_new_mem_buf(pkcs12.data(), static_cast<int>(pkcs12.size())));
    Pkcs12Ptr p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12) return std::nullopt;
    EVP_PKEY* chave = nullptr;
    X509* certBruto = nullptr;
    STACK_OF(X509)* cadeiaBruta = nullptr;
    if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &certBruto, &cadeiaBruta) != 1) return std::nullopt;
    X509Ptr cert(certBruto);
    // The extra chain certificates are not used; the owner is there to free them.
    X509PilhaPtr cadeia(cadeiaBruta);
    CertificadoPKCS12 r;
    // Takes ownership before the certificate check, so that return frees the key too. A container
    // without a private key leaves this pointer null, and the read still succeeds.
    r.chave = std::shared_ptr<EVP_PKEY>(chave, EVP_PKEY_free);
    if (!cert) return std::nullopt;
    r.dataValidade = dataDoAsn1(X509_get0_notAfter(cert.get()));
    r.subject = subjectDe(cert.get());
    r.cnpjExtensao = cnpjDaExtensao(cert.get());
    const ASN1_INTEGER* serie = X509_get0_serialNumber(cert.get());
    r.numeroSerie = BinarioParaHex(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serie)),
                                                    static_cast<std::size_t>(ASN1_STRING_length(serie))));
    // With a null pointer passed in, i2d_X509 allocates the buffer itself; donoDer owns it before
    // the length is tested.
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert.get(), &der);
    OpensslBytesPtr donoDer(der);
    if (n <= 0) return std::nullopt;
    r.base64Der = platform::Base64Encode(std::string(reinterpret_cast<const char*>(der), static_cast<std::size_t>(n)));
    r.pkcs12 = pkcs12;
    r.senha = senha;
    return r;
}

}  // namespace zorv::fiscal::detail
