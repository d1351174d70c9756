#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/mensagens/procnfe.h"
#include "fiscal/model/mensagens/reteventonfe.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Cancellation group of a protocol consultation.
struct TRetCancNFe {
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chNFE;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
};

// One registered event of a protocol consultation.
struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TCollection<TRetEventoNFeCollectionItem>;

// Protocol consultation reply retConsSitNFe (also the synchronous batch reply, root renamed).
class TRetConsSitNFe {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    platform::TDateTime dhRecbto = 0;
    std::string chNfe;
    // Protocol fields only.
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;
    std::string nRec;
    std::string XMLprotNFe;
    // Reads Leitor.Arquivo; false when the root is absent. Throws zorv::EConvertError
    // for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
