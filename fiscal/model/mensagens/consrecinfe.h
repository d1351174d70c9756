#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Receipt consultation request consReciNFe.
class TConsReciNFe {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string nRec;
    std::string Versao;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
