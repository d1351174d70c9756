#pragma once
// Owners of the C libraries' handles, for the fiscal services' own .cpp files (never from a header
// of the library's interface).
#include <curl/curl.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>

#include <memory>
#include <string>

namespace zorv::fiscal::detail {

template <typename T, void (*Liberar)(T*)>
struct Liberador {
    void operator()(T* p) const noexcept {
        if (p) Liberar(p);
    }
};

namespace liberar {
inline void xmlChar_(xmlChar* p) { xmlFree(p); }
inline void x509Pilha(STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); }
inline void opensslBytes(unsigned char* p) { OPENSSL_free(p); }
inline void curlTexto(char* p) { curl_free(p); }
}  // namespace liberar

// libxml2
using XmlDocPtr = std::unique_ptr<xmlDoc, Liberador<xmlDoc, xmlFreeDoc>>;
using XmlCharPtr = std::unique_ptr<xmlChar, Liberador<xmlChar, liberar::xmlChar_>>;
using XmlSchemaPtr = std::unique_ptr<xmlSchema, Liberador<xmlSchema, xmlSchemaFree>>;
using XmlSchemaParserCtxtPtr =
    std::unique_ptr<xmlSchemaParserCtxt, Liberador<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt>>;
using XmlSchemaValidCtxtPtr =
    std::unique_ptr<xmlSchemaValidCtxt, Liberador<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt>>;

// xmlsec
using XmlSecDSigCtxPtr = std::unique_ptr<xmlSecDSigCtx, Liberador<xmlSecDSigCtx, xmlSecDSigCtxDestroy>>;
using XmlSecKeysMngrPtr = std::unique_ptr<xmlSecKeysMngr, Liberador<xmlSecKeysMngr, xmlSecKeysMngrDestroy>>;
using XmlSecKeyPtr = std::unique_ptr<xmlSecKey, Liberador<xmlSecKey, xmlSecKeyDestroy>>;
using XmlSecKeyDataPtr = std::unique_ptr<xmlSecKeyData, Liberador<xmlSecKeyData, xmlSecKeyDataDestroy>>;

// OpenSSL
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY, EVP_PKEY_free>>;
using EvpMdPtr = std::unique_ptr<EVP_MD, Liberador<EVP_MD, EVP_MD_free>>;
using EvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, Liberador<EVP_MD_CTX, EVP_MD_CTX_free>>;
using BioPtr = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Liberador<PKCS12, PKCS12_free>>;
using X509Ptr = std::unique_ptr<X509, Liberador<X509, X509_free>>;
using X509PilhaPtr = std::unique_ptr<STACK_OF(X509), Liberador<STACK_OF(X509), liberar::x509Pilha>>;
using OpensslBytesPtr = std::unique_ptr<unsigned char, Liberador<unsigned char, liberar::opensslBytes>>;

// libcurl
using CurlPtr = std::unique_ptr<CURL, Liberador<CURL, curl_easy_cleanup>>;
using CurlSlistPtr = std::unique_ptr<curl_slist, Liberador<curl_slist, curl_slist_free_all>>;
using CurlUrlPtr = std::unique_ptr<CURLU, Liberador<CURLU, curl_url_cleanup>>;
using CurlTextoPtr = std::unique_ptr<char, Liberador<char, liberar::curlTexto>>;

// The OpenSSL error queue of this thread as text (one report per line), emptied; "" when empty.
std::string ErrosOpenSSL();
// The last libxml2 structured error and the xmlsec reports of this thread as text, forgotten; "" when none.
std::string UltimoErroXml();
// Both of the above: what the libraries said about the last failure.
std::string RelatorioBiblioteca();
// Forgets what the libraries reported so far on this thread, so a report names only the next failure.
inline void EsquecerRelatorioBiblioteca() { RelatorioBiblioteca(); }
// Keeps an xmlsec error report (its error callback's fields) for UltimoErroXml.
void GuardarErroXmlsec(const char* funcao, const char* objeto, const char* sujeito, int motivo, const char* msg);

}  // namespace zorv::fiscal::detail
