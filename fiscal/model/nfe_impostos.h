#pragma once
// Taxes of an invoice item: ICMS, IPI, import tax, PIS, COFINS (and their ST), ISSQN
// and the interstate ICMS sharing.
#include <string>

#include "fiscal/model/enumeracoes_impostos.h"
#include "fiscal/model/nfe_colecao.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// ICMS of every situation (CST for the normal regime, CSOSN for the simplified one).
struct TICMS : TPersistentOf<TICMS> {
    bool operator==(const TICMS&) const = default;
    TnfOrigemMercadoria orig{};
    TnfCSTIcms CST{};
    TnfCSOSNIcms CSOSN{};
    TnfDeterminacaoBaseIcms modBC{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TnfDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    std::string UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TnfMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
};

// IPI.
struct TIPI : TPersistentOf<TIPI> {
    bool operator==(const TIPI&) const = default;
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int qSelo = 0;
    std::string cEnq;
    TnfCstIpi CST{};
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

// Import tax.
struct TII : TPersistentOf<TII> {
    bool operator==(const TII&) const = default;
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

// PIS.
struct TPIS : TPersistentOf<TPIS> {
    bool operator==(const TPIS&) const = default;
    TnfCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

// PIS by tax substitution.
struct TPISST : TPersistentOf<TPISST> {
    bool operator==(const TPISST&) const = default;
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

// COFINS.
struct TCOFINS : TPersistentOf<TCOFINS> {
    bool operator==(const TCOFINS&) const = default;
    TnfCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
};

// COFINS by tax substitution.
struct TCOFINSST : TPersistentOf<TCOFINSST> {
    bool operator==(const TCOFINSST&) const = default;
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

// Municipal service tax.
struct TISSQN : TPersistentOf<TISSQN> {
    bool operator==(const TISSQN&) const = default;
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    std::string cListServ;
    TnfISSQNcSitTrib cSitTrib{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TnfindISSRet indISSRet{};
    Currency vISSRet;
    TnfindISS indISS{};
    std::string cServico;
    int cMun = 0;
    int cPais = 0;
    std::string nProcesso;
    TnfindIncentivo indIncentivo{};
};

// Interstate ICMS sharing to the destination state.
struct TICMSUFDest : TPersistentOf<TICMSUFDest> {
    bool operator==(const TICMSUFDest&) const = default;
    Currency vBCUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

// The taxes of an item; every group exists, the writer chooses which to write.
struct TImposto : TPersistentOf<TImposto> {
    bool operator==(const TImposto&) const = default;
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

}  // namespace zorv::fiscal
