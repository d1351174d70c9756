/*
 * Describes what an invoice item sells, as a tree of value records rooted in TProd. Details that
 * can repeat sit in collections, and import declarations nest a second level for their additions,
 * while vehicle and fuel data are single members present in each product. The records store what
 * they are given; the one operation declared beyond comparison is the fuel text lookup of the
 * vehicle. Equality runs down the whole tree, so one differing addition makes two products differ.
 */
#pragma once
// Product of an invoice item with its optional details: NVE codes, import declarations,
// export details, new vehicle, medicines, weapons and fuel (nfe_comb.h).
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "fiscal/model/documento/nfe_comb.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// An NVE code.
struct TNVECollectionItem : TPersistentOf<TNVECollectionItem> {
    bool operator==(const TNVECollectionItem&) const = default;
    std::string NVE;
};
using TNVECollection = TCollection<TNVECollectionItem>;

// An addition of an import declaration.
struct TAdiCollectionItem : TPersistentOf<TAdiCollectionItem> {
    bool operator==(const TAdiCollectionItem&) const = default;
    int nAdicao = 0;
    int nSeqAdi = 0;
    std::string cFabricante;
    platform::Currency vDescDI;
    std::string nDraw;
};
using TAdiCollection = TCollection<TAdiCollectionItem>;

// An import declaration.
struct TDICollectionItem : TPersistentOf<TDICollectionItem> {
    bool operator==(const TDICollectionItem&) const = default;
    std::string nDi;
    platform::TDateTime dDi = 0;
    std::string xLocDesemb;
    std::string UFDesemb;
    platform::TDateTime dDesemb = 0;
    // Starts as tvMaritima, ordinal 0, so a declaration whose route was not set reads as sea
    // transport.
    TnfTipoViaTransp tpViaTransp{};
    platform::Currency vAFRMM;
    // Starts as tiContaPropria, ordinal 0; the other two forms must be assigned.
    TnfTipoIntermedio tpIntermedio{};
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    // Additions belong to their own declaration, so an addition is reached through its
    // TDICollectionItem and not from the product.
    TAdiCollection adi;
};
using TDICollection = TCollection<TDICollectionItem>;

// An export detail.
struct TdetExportCollectionItem : TPersistentOf<TdetExportCollectionItem> {
    bool operator==(const TdetExportCollectionItem&) const = default;
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    platform::Currency qExport;
};
using TdetExportCollection = TCollection<TdetExportCollectionItem>;

// A new vehicle.
struct TveicProd : TPersistentOf<TveicProd> {
    bool operator==(const TveicProd&) const = default;
    TnfTipoOperacao tpOP{};
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string Cilin;
    // Weights are text here, unlike the Currency weights of a transport volume. Equality therefore
    // compares characters: "10.0" and "10" differ.
    std::string pesoL;
    std::string pesoB;
    std::string nSerie;
    // Kept as text so that a leading zero survives: "02" stays two characters. CombDescricao reads
    // this field, so it must be set before that call.
    std::string tpComb;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int anoMod = 0;
    int anoFab = 0;
    std::string tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    std::string VIN;
    TnfCondicaoVeiculo condVeic{};
    std::string cMod;
    std::string cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
    // The fuel description of tpComb ("02 - GASOLINA"); tpComb itself when the code is unknown.
    std::string CombDescricao() const;
};

// A medicine batch.
struct TmedCollectionItem : TPersistentOf<TmedCollectionItem> {
    bool operator==(const TmedCollectionItem&) const = default;
    std::string nLote;
    platform::Currency qLote;
    platform::TDateTime dFab = 0;
    platform::TDateTime dVal = 0;
    platform::Currency vPMC;
};
using TmedCollection = TCollection<TmedCollectionItem>;

// A weapon.
struct TarmaCollectionItem : TPersistentOf<TarmaCollectionItem> {
    bool operator==(const TarmaCollectionItem&) const = default;
    TnfTipoArma tpArma{};
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
using TarmaCollection = TCollection<TarmaCollectionItem>;

// The product of an item.
struct TProd : TPersistentOf<TProd> {
    // Compares the nested collections, the vehicle and the fuel group as well, so their types must
    // stay comparable or this operator is deleted.
    bool operator==(const TProd&) const = default;
    std::string cProd;
    int nItem = 0;
    std::string cEAN;
    std::string xProd;
    std::string NCM;
    TNVECollection NVE;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    platform::Currency qCom;
    // A double, unlike the Currency amounts around it, and equality on it is exact: a price
    // computed as 0.1 + 0.2 does not equal one entered as 0.3. Changing it or qCom does not update
    // vProd.
    double vUnCom = 0;
    platform::Currency vProd;
    std::string cEANTrib;
    std::string uTrib;
    platform::Currency qTrib;
    double vUnTrib = 0;
    platform::Currency vFrete;
    platform::Currency vSeg;
    platform::Currency vDesc;
    platform::Currency vOutro;
    TnfIndicadorTotal IndTot{};
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    // Exists even when the product is no vehicle, as comb does when it is no fuel. A reader has to
    // judge from the contents whether the group applies, whereas med and arma can simply be empty.
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
    std::string CEST;
};

}  // namespace zorv::fiscal
