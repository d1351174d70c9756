#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Consultation of the invoices issued to a recipient (consNFeDest).
class TConsNFeDest {
public:
    TGerador Gerador;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    TnfIndicadorNFe indNFe = inTodas;
    TnfIndicadorEmissor indEmi = ieTodos;
    // Empty is written as "0".
    std::string ultNSU;
    std::string Versao;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
