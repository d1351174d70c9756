#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/mensagens/retinutnfe.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Number-range voiding request inutNFe; infInut is signed by the caller with ID as reference.
class TinutNFe {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    // Year as written (15 or 2015 both give "15" in the identifier).
    int ano = 0;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    std::string xJust;
    // Set by GerarXML; 43 characters when well formed.
    std::string ID;
    std::string Versao;
    // Filled by the services from the reply.
    TRetInutNFe RetInutNFe;

    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
