#pragma once
// Identification groups of the invoice model: infNFe, ide and the referenced documents.
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_nfe.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// The signed part's Id and layout version.
class TInfNFe : public TPersistentOf<TInfNFe> {
public:
    std::string ID;
    // The stored version when above 0; 2.00 when 0, negative or not a number.
    double Versao() const;
    // Stores the version unchanged.
    void Versao(double v) { versao_ = v; }
    // The attribute text versao="x.xx" of the version read through Versao.
    std::string VersaoStr() const;

    TInfNFe() = default;
    TInfNFe(const TInfNFe& o) : TPersistentOf(o), ID(o.ID), versao_(o.Versao()) {}
    TInfNFe& operator=(const TInfNFe& o) {
        ID = o.ID;
        versao_ = o.Versao();
        return *this;
    }
    bool operator==(const TInfNFe& o) const { return ID == o.ID && Versao() == o.Versao(); }

private:
    double versao_ = 0;
};

// A referenced paper invoice of model 1 or 1A.
struct TRefNF : TPersistentOf<TRefNF> {
    bool operator==(const TRefNF&) const = default;
    int cUF = 0;
    std::string AAMM;
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

// A referenced rural producer's invoice.
struct TRefNFP : TPersistentOf<TRefNFP> {
    bool operator==(const TRefNFP&) const = default;
    int cUF = 0;
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string modelo;
    int serie = 0;
    int nNF = 0;
};

// A referenced fiscal-printer coupon.
struct TRefECF : TPersistentOf<TRefECF> {
    bool operator==(const TRefECF&) const = default;
    TnfECFModRef modelo{};
    std::string nECF;
    std::string nCOO;
};

// One referenced document.
struct TNFrefCollectionItem : TPersistentOf<TNFrefCollectionItem> {
    bool operator==(const TNFrefCollectionItem&) const = default;
    std::string refNFe;
    std::string refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};
using TNFrefCollection = TCollection<TNFrefCollectionItem>;

// The identification group.
struct TIde : TPersistentOf<TIde> {
    bool operator==(const TIde&) const = default;
    int cUF = 0;
    int cNF = 0;
    std::string natOp;
    TnfIndicadorPagamento indPag{};
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    platform::TDateTime dEmi = 0;
    platform::TDateTime dSaiEnt = 0;
    platform::TDateTime hSaiEnt = 0;
    TnfTipoNFe tpNF{};
    TnfDestinoOperacao idDest{};
    int cMunFG = 0;
    TNFrefCollection NFref;
    TnfTipoImpressao tpImp{};
    TnfTipoEmissao tpEmis{};
    int cDV = 0;
    TnfTipoAmbiente tpAmb{};
    TnfFinalidadeNFe finNFe{};
    TnfConsumidorFinal indFinal{};
    TnfPresencaComprador indPres{};
    TnfProcessoEmissao procEmi{};
    std::string verProc;
    platform::TDateTime dhCont = 0;
    std::string xJust;
};

}  // namespace zorv::fiscal
