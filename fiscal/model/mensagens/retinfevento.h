#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// A pending key listed in an event answer.
struct TRetchNFePendCollectionItem {
    std::string ChavePend;
    bool operator==(const TRetchNFePendCollectionItem&) const = default;
};
using TRetchNFePendCollection = TCollection<TRetchNFePendCollectionItem>;

// The authority's answer for one event.
struct TRetInfEvento {
    std::string Id;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chNFe;
    TnfTpEvento tpEvento = teCCe;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    platform::TDateTime dhRegEvento = 0;
    std::string nProt;
    TRetchNFePendCollection chNFePend;
    // The answer's infEvento element as received.
    std::string XML;
    // File name given by the services.
    std::string NomeArquivo;
    bool operator==(const TRetInfEvento&) const = default;
};

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
    bool operator==(const TRetInfEventoCollectionItem&) const = default;
};
using TRetInfEventoCollection = TCollection<TRetInfEventoCollectionItem>;

}  // namespace zorv::fiscal
