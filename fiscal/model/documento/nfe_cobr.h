#pragma once
// Billing, payments, additional information, export, purchase, sugar-cane and the
// supplementary NFC-e data of the invoice model.
#include <string>

#include "fiscal/model/codigos/enumeracoes_eventos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// The bill.
struct TFat : TPersistentOf<TFat> {
    bool operator==(const TFat&) const = default;
    std::string nFat;
    platform::Currency vOrig;
    platform::Currency vDesc;
    platform::Currency vLiq;
};

// An instalment.
struct TDupCollectionItem : TPersistentOf<TDupCollectionItem> {
    bool operator==(const TDupCollectionItem&) const = default;
    std::string nDup;
    platform::TDateTime dVenc = 0;
    platform::Currency vDup;
};
using TDupCollection = TCollection<TDupCollectionItem>;

// The billing group.
struct TCobr : TPersistentOf<TCobr> {
    bool operator==(const TCobr&) const = default;
    TFat Fat;
    TDupCollection Dup;
};

// One payment (a new one is cash, integration not informed, Visa).
struct TpagCollectionItem : TPersistentOf<TpagCollectionItem> {
    bool operator==(const TpagCollectionItem&) const = default;
    TnfFormaPagamento tPag = fpDinheiro;
    platform::Currency vPag;
    TtpIntegra tpIntegra = tiNaoInformado;
    std::string CNPJ;
    TnfBandeiraCartao tBand = bcVisa;
    std::string cAut;
};
using TpagCollection = TCollection<TpagCollectionItem>;

// Fields of an observation.
template <class Self>
struct TObservacaoNFe : TPersistentOf<Self> {
    bool operator==(const TObservacaoNFe&) const = default;
    std::string xCampo;
    std::string xTexto;
};
// An observation of the taxpayer.
struct TobsContCollectionItem : TObservacaoNFe<TobsContCollectionItem> {};
using TobsContCollection = TCollection<TobsContCollectionItem>;
// An observation of the tax office.
struct TobsFiscoCollectionItem : TObservacaoNFe<TobsFiscoCollectionItem> {};
using TobsFiscoCollection = TCollection<TobsFiscoCollectionItem>;

// A referenced process.
struct TprocRefCollectionItem : TPersistentOf<TprocRefCollectionItem> {
    bool operator==(const TprocRefCollectionItem&) const = default;
    std::string nProc;
    TnfIndicadorProcesso indProc{};
};
using TprocRefCollection = TCollection<TprocRefCollectionItem>;

// Additional information.
struct TInfAdic : TPersistentOf<TInfAdic> {
    bool operator==(const TInfAdic&) const = default;
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

// Export.
struct TExporta : TPersistentOf<TExporta> {
    bool operator==(const TExporta&) const = default;
    std::string UFembarq;
    std::string xLocEmbarq;
    std::string UFSaidaPais;
    std::string xLocExporta;
    std::string xLocDespacho;
};

// Public purchase.
struct TCompra : TPersistentOf<TCompra> {
    bool operator==(const TCompra&) const = default;
    std::string xNEmp;
    std::string xPed;
    std::string xCont;
};

// One day of sugar-cane supply.
struct TForDiaCollectionItem : TPersistentOf<TForDiaCollectionItem> {
    bool operator==(const TForDiaCollectionItem&) const = default;
    int dia = 0;
    platform::Currency qtde;
};
using TForDiaCollection = TCollection<TForDiaCollectionItem>;

// A deduction of the sugar-cane supply.
struct TDeducCollectionItem : TPersistentOf<TDeducCollectionItem> {
    bool operator==(const TDeducCollectionItem&) const = default;
    std::string xDed;
    platform::Currency vDed;
};
using TDeducCollection = TCollection<TDeducCollectionItem>;

// Sugar-cane supply.
struct TCana : TPersistentOf<TCana> {
    bool operator==(const TCana&) const = default;
    std::string safra;
    std::string ref;
    TForDiaCollection fordia;
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    platform::Currency vFor;
    platform::Currency vTotDed;
    platform::Currency vLiqFor;
};

// Supplementary NFC-e data: the complete QR-code text.
struct TinfNFeSupl : TPersistentOf<TinfNFeSupl> {
    bool operator==(const TinfNFeSupl&) const = default;
    std::string qrCode;
};

}  // namespace zorv::fiscal
