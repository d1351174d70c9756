#pragma once
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/mensagens/retinfevento.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// The parts of a distributed document (their names clash with the recipient list's).
namespace distdfe {

// Summary of an invoice, or the data of a full processed invoice.
struct TresNFe {
    std::string chNFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    platform::TDateTime dhEmi = 0;
    TnfTipoNFe tpNF = tnEntrada;
    platform::Currency vNF;
    std::string digVal;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
    TnfSituacaoNFe cSitNFe{};
    bool operator==(const TresNFe&) const = default;
};

// Summary of an event.
struct TresEvento {
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chNFe;
    platform::TDateTime dhEvento = 0;
    TnfTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    std::string xEvento;
    platform::TDateTime dhRecbto = 0;
    std::string nProt;
    bool operator==(const TresEvento&) const = default;
};

struct TDetEventoCTe {
    std::string chCTe;
    TnfModal modal{};
    platform::TDateTime dhEmi = 0;
    std::string nProt;
    platform::TDateTime dhRecbto = 0;
    bool operator==(const TDetEventoCTe&) const = default;
};

struct TDetEventoEmit {
    std::string CNPJ;
    std::string IE;
    std::string xNome;
    bool operator==(const TDetEventoEmit&) const = default;
};

struct TprocEvento_DetEvento {
    std::string versao;
    std::string descEvento;
    std::string xCorrecao;
    std::string nProt;
    std::string xJust;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    bool operator==(const TprocEvento_DetEvento&) const = default;
};

// The authority's answer inside a registered event.
using TprocEvento_RetInfEvento = TRetInfEvento;

// A registered event (procEventoNFe).
struct TprocEvento {
    std::string Id;
    int cOrgao = 0;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    std::string chNFe;
    platform::TDateTime dhEvento = 0;
    TnfTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetInfEvento;
    bool operator==(const TprocEvento&) const = default;
};

}  // namespace distdfe

// One distributed document.
struct TdocZipCollectionItem {
    std::string NSU;
    TSchemaNFe schema = schErro;
    // The decompressed document.
    std::string InfZip;
    distdfe::TresNFe resNFe;
    distdfe::TresEvento resEvento;
    distdfe::TprocEvento procEvento;
    // The document with an XML declaration; empty when it is of none of the four kinds.
    std::string XML;
    bool operator==(const TdocZipCollectionItem&) const = default;
};
using TdocZipCollection = TCollection<TdocZipCollectionItem>;

// Reply of the distribution of documents of interest (retDistDFeInt).
class TRetDistDFeInt {
public:
    TLeitor Leitor;
    std::string versao;
    TnfTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    platform::TDateTime dhResp = 0;
    std::string ultNSU;
    std::string maxNSU;
    TdocZipCollection docZip;
    // The whole text read.
    std::string XML;

    // Reads Leitor.Arquivo; false when retDistDFeInt is absent. Throws EZorvDFeException
    // naming the NSU for a docZip that is not Base64 gzip or inflates beyond the reply limit,
    // zorv::EConvertError for a malformed date.
    bool LerXML();
};

}  // namespace zorv::fiscal
