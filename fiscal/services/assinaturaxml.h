#pragma once
#include <memory>
#include <string>

namespace zorv::fiscal::detail {

// Starts libxml2, xmlsec1 and its OpenSSL engine once (shut down at program end); raises on failure.
void IniciarBibliotecasXML();
// Makes legacy PKCS#12 encryptions (RC2-40, 3DES) readable; once per process.
void CarregarProvedoresOpenSSL();

// DOCTYPE that declares the signed element's Id attribute as an XML ID.
std::string DTDDoElemento(const std::string& infElement);

// The signing key of the PKCS#12 bytes, loaded once and copied into each signature; null when unreadable.
std::shared_ptr<void> CarregarChaveAssinatura(const std::string& pkcs12, const std::string& senha);

// Signs the Signature child of the parent of the first-child path element named infElement with the
// key; returns the whole serialised document. Raises EZorvDFeException with the signing messages.
std::string AssinarDocumento(const std::string& xml, const std::string& infElement, const std::shared_ptr<void>& chave);
// Verifies that signature with the DER certificate's public key; false with the message otherwise.
bool VerificarDocumento(const std::string& xml, const std::string& certificadoDER, const std::string& infElement,
                        std::string& msgErro);

}  // namespace zorv::fiscal::detail
