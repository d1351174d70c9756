#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Distribution of the fiscal documents of interest to a party (distDFeInt), written inside
// the nfeDadosMsg body element.
class TDistDFeInt {
public:
    TGerador Gerador;
    std::string Versao;
    TnfTipoAmbiente tpAmb = taProducao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    // When not empty, asks for this one document (consNSU) instead of those after ultNSU.
    std::string NSU;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
