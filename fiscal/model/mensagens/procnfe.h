#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/gerador.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Authorisation protocol of an invoice and the builder of the processed invoice (nfeProc).
// Copies (and Assign) take every value but the generator.
class TProcNFe : public TPersistentOf<TProcNFe> {
public:
    TProcNFe() = default;
    TProcNFe(const TProcNFe& o) { copyValues(o); }
    TProcNFe& operator=(const TProcNFe& o) {
        copyValues(o);
        return *this;
    }
    // Equal values (the generators are not compared).
    bool operator==(const TProcNFe& o) const;

    TGerador Gerador;
    std::string PathNFe;
    std::string PathRetConsReciNFe;
    std::string PathRetConsSitNFe;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chNFe;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    // Version of the nfeProc and protNFe elements ("3.10").
    std::string Versao;
    // The signed invoice and the protNFe element, as XML texts.
    std::string XML_NFe;
    std::string XML_prot;

    // Builds the nfeProc into Gerador.ArquivoFormatoXML from XML_NFe and XML_prot (or, when both
    // are empty, from the files and the protocol fields); true when no alert was recorded.
    bool GerarXML();

private:
    void copyValues(const TProcNFe& o);
};

}  // namespace zorv::fiscal
