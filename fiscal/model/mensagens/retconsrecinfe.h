#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// One invoice protocol of a processed batch.
struct TProtNFeCollectionItem {
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string chNFe;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    // The whole protNFe element as received.
    std::string XMLprotNFe;
    bool operator==(const TProtNFeCollectionItem&) const = default;
};
using TProtNFeCollection = TCollection<TProtNFeCollectionItem>;

// Receipt consultation reply retConsReciNFe.
class TRetConsReciNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    int cMsg = 0;
    std::string xMsg;
    TProtNFeCollection ProtNFe;
    // Reads Leitor.Arquivo (protocols only for cStat 104, added to ProtNFe); false when
    // the root is absent. Throws zorv::EConvertError for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
