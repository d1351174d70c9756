#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Number-range voiding reply retInutNFe, also read from a stored procInutNFe.
class TRetInutNFe {
public:
    TLeitor Leitor;
    std::string versao;
    // The request's identifier (only in a stored procInutNFe).
    std::string Id;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    // The request's justification (only in a stored procInutNFe).
    std::string xJust;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;

    // Reads Leitor.Arquivo; false when neither retInutNFe nor infInut is present.
    // Throws zorv::EConvertError for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
