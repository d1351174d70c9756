#pragma once
#include <string>

#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Values of the invoice's enveloped XML signature and the writer of its Signature element.
// Copies (and Assign) take the values only, never the generator.
class TSignature : public TPersistentOf<TSignature> {
public:
    TSignature() = default;
    TSignature(const TSignature& o) { copyValues(o); }
    TSignature& operator=(const TSignature& o) {
        copyValues(o);
        return *this;
    }
    // Equal values (the generators are not compared).
    bool operator==(const TSignature& o) const {
        return URI == o.URI && DigestValue == o.DigestValue && SignatureValue == o.SignatureValue &&
               X509Certificate == o.X509Certificate;
    }

    TGerador Gerador;
    // Access key digits; the reference is "#NFe" followed by them.
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    // Writes the Signature element into Gerador.ArquivoFormatoXML (emptied first);
    // true when no alert was recorded.
    bool GerarXML();

private:
    void copyValues(const TSignature& o) {
        URI = o.URI;
        DigestValue = o.DigestValue;
        SignatureValue = o.SignatureValue;
        X509Certificate = o.X509Certificate;
    }
};

}  // namespace zorv::fiscal
