#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Administration of the NFC-e security code (admCscNFCe).
class TAdmCSCNFCe {
public:
    TGerador Gerador;
    std::string Versao;
    TnfTipoAmbiente tpAmb = taProducao;
    TnfIndOperacao indOP = ioConsultaCSC;
    // First 8 digits of the CNPJ.
    std::string raizCNPJ;
    // The code to revoke (ioRevogaCSC only).
    int idCsc = 0;
    std::string codigoCsc;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
