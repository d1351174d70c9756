#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Service status request consStatServ.
class TConsStatServ {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    std::string Versao;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
