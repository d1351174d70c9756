#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Receipt of an asynchronous batch.
struct TInfREC {
    std::string nRec;
    platform::TDateTime dhRecbto = 0;
    int tMed = 0;
};

// Batch reception reply retEnviNFe (the protocol of a synchronous reply is read by TRetConsSitNFe).
class TretEnvNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfREC infRec;
    // Reads Leitor.Arquivo; false when the root is absent. Throws zorv::EConvertError
    // for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
