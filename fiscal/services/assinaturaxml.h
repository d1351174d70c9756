#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <string>

struct evp_pkey_st;
struct _xmlSecKey;

namespace zorv::fiscal::detail {

// Starts libxml2, xmlsec1 and its OpenSSL engine once (shut down at program end); raises on failure.
void IniciarBibliotecasXML();
// Makes legacy PKCS#12 encryptions (RC2-40, 3DES) readable; once per process.
void CarregarProvedoresOpenSSL();

// Step of a digest or signature over a stream, as handed to its failure handler.
enum class PassoHash { Preparo, Inicio, Dados, Final };
// The digest of the whole stream (read from its start) by OpenSSL's algorithm name, or its
// signature with chave when that is not null. falha gets the step that failed and raises.
std::string HashDoFluxo(std::istream& dados, const char* algoritmo, evp_pkey_st* chave,
                        const std::function<void(PassoHash)>& falha);

// DOCTYPE that declares the signed element's Id attribute as an XML ID.
std::string DTDDoElemento(const std::string& infElement);

struct ChaveXmlSecFree {
    void operator()(_xmlSecKey* k) const noexcept;
};
// Owner of an xmlsec signing key.
using ChaveAssinatura = std::unique_ptr<_xmlSecKey, ChaveXmlSecFree>;

// The signing key over the certificate's private key (which it shares); null when there is none.
ChaveAssinatura ChaveDeAssinatura(evp_pkey_st* chavePrivada);

// Signs the Signature child of the parent of the first-child path element named infElement with the
// key, the Id attributes of the elements named infElement being the XML IDs; the X509Certificate
// elements of the signature get certificadoBase64. Returns the whole serialised document.
// A document with its own DOCTYPE is refused. Raises EZorvDFeException with the signing messages.
std::string AssinarDocumento(const std::string& xml, const std::string& infElement, const ChaveAssinatura& chave,
                             const std::string& certificadoBase64);
// Verifies that signature with the DER certificate's public key; false with the message otherwise.
bool VerificarDocumento(const std::string& xml, const std::string& certificadoDER, const std::string& infElement,
                        std::string& msgErro);

// Outcome of signing or verifying the signature element an XPath expression selects.
enum class ResultadoXPath { Ok, XmlInvalido, SemAssinatura, SemKeyInfo, SemChave, Falhou };

// Signs the element the expression selects (namespaces: "xmlns:ds='uri' ..."), the Id attributes
// of the elements named infElement (of any element when empty) being the XML IDs; a KeyInfo without
// X509Data gets one with the certificate. saida: the signed document without XML declaration.
ResultadoXPath AssinarPorXPath(const std::string& xml, const std::string& infElement, const std::string& expressao,
                               const std::string& namespaces, const ChaveAssinatura& chave,
                               const std::string& certificadoBase64, std::string& saida);
// Verifies the selected signature with the certificate of its KeyInfo/X509Data; detalhe says why
// it failed.
ResultadoXPath VerificarPorXPath(const std::string& xml, const std::string& expressao, const std::string& namespaces,
                                 std::string& detalhe);

}  // namespace zorv::fiscal::detail
