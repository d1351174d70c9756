#pragma once
#include <cstdint>
#include <string>

#include "fiscal/model/mensagens/eventoinf.h"
#include "fiscal/model/mensagens/retinfevento.h"
#include "fiscal/model/xml/leitor.h"

namespace zorv::fiscal {

// Reader of an event reply (retEnvEvento or retEvento), also of a stored procEventoNFe.
class TRetEventoNFe {
public:
    std::int64_t idLote = 0;
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    // Filled when the text holds the event itself (procEventoNFe).
    TInfEvento InfEvento;
    TRetInfEventoCollection retEvento;
    // The text read, set by the caller.
    std::string XML;

    // Reads Leitor.Arquivo; false when neither retEnvEvento nor retEvento is present.
    // Throws zorv::EConvertError for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
