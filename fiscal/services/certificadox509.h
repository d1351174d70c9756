#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/datetime.h"

struct evp_pkey_st;

namespace zorv::fiscal::detail {

// A certificate and its private key read from PKCS#12 bytes, with what the back-ends show of it.
struct CertificadoPKCS12 {
    std::string numeroSerie;   // upper-case hexadecimal
    std::string subject;       // "C=BR, ST=SP, ..., CN=..."
    std::string cnpjExtensao;  // the ICP-Brasil 2.16.76.1.3.3 extension's CNPJ, "" without it
    std::string base64Der;     // the certificate's DER encoding in Base64
    platform::TDateTime dataValidade = 0;
    std::shared_ptr<evp_pkey_st> chave;
    // The bytes and password it came from, for the HTTPS client certificate.
    std::string pkcs12, senha;
};

// std::nullopt when the bytes are no PKCS#12 or the password does not open them.
std::optional<CertificadoPKCS12> LerPKCS12(const std::string& pkcs12, const std::string& senha);

}  // namespace zorv::fiscal::detail
