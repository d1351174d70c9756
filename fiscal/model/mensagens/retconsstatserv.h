#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Service status reply retConsStatServ.
class TRetConsStatServ {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    // Date-times keep the authority's clock time as written (offset ignored).
    platform::TDateTime dhRecbto = 0;
    int tMed = 0;
    platform::TDateTime dhRetorno = 0;
    std::string xObs;
    // Reads Leitor.Arquivo; false when the root is absent. Throws zorv::EConvertError
    // for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
