#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Protocol consultation request consSitNFe.
class TConsSitNFe {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string chNFe;
    std::string Versao;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
