#pragma once
#include <string>

#include "fiscal/model/xml/gerador.h"

namespace zorv::fiscal {

// Taxpayer registry consultation request ConsCad (one identification: IE, else CNPJ, else CPF).
class TConsCad {
public:
    TGerador Gerador;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string Versao;
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert was recorded.
    bool GerarXML();
};

}  // namespace zorv::fiscal
