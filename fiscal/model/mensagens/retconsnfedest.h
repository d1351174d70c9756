#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Summary of an invoice (resNFe) or of a cancelled one (resCanc) in a recipient's list.
struct TresNFe {
    std::string NSU;
    std::string chNFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    platform::TDateTime dEmi = 0;
    TnfTipoNFe tpNF = tnEntrada;
    platform::Currency vNF;
    std::string digVal;
    platform::TDateTime dhRecbto = 0;
    TnfSituacaoNFe cSitNFe{};
    TnfSituacaoConfirmacao cSitConf{};
    bool operator==(const TresNFe&) const = default;
};
using TresCanc = TresNFe;

// Summary of a correction letter in a recipient's list.
struct TresCCe {
    std::string NSU;
    std::string chNFe;
    platform::TDateTime dhEvento = 0;
    TnfTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    std::string descEvento;
    std::string xCorrecao;
    TnfTipoNFe tpNF = tnEntrada;
    platform::TDateTime dhRecbto = 0;
    bool operator==(const TresCCe&) const = default;
};

struct TRetCollectionItem {
    TresNFe resNFe;
    TresCanc resCanc;
    TresCCe resCCe;
    bool operator==(const TRetCollectionItem&) const = default;
};
using TRetCollection = TCollection<TRetCollectionItem>;

// Reply of the recipient consultation (retConsNFeDest).
class TRetConsNFeDest {
public:
    std::string versao;
    TLeitor Leitor;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    platform::TDateTime dhResp = 0;
    TnfIndicadorContinuacao indCont = icNaoPossuiMaisDocumentos;
    std::string ultNSU;
    // At least one item after a successful read.
    TRetCollection ret;
    // The whole text read.
    std::string XML;

    // Reads Leitor.Arquivo; false when retConsNFeDest is absent. Throws zorv::EConvertError
    // for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
