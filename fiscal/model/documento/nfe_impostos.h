/*
 * Holds the tax figures of one invoice item as plain value records that are filled and read from
 * outside. TImposto gathers the groups as direct members, so copying or comparing it takes in the
 * whole tree and no group can be null. A group nobody filled is recognisable only by its starting
 * values, and enum members start at ordinal 0, which in several enums is a real code. Nothing here
 * ties a rate, a base and an amount together, so whoever changes one must update the others.
 */
#pragma once
// Taxes of an invoice item: ICMS, IPI, import tax, PIS, COFINS (and their ST), ISSQN
// and the interstate ICMS sharing.
#include <string>

#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// ICMS of every situation (CST for the normal regime, CSOSN for the simplified one).
struct TICMS : TPersistentOf<TICMS> {
    // Defaulted, so it compares the base and then the members in declaration order; a field added
    // to the struct joins the comparison without further edits.
    bool operator==(const TICMS&) const = default;
    TnfOrigemMercadoria orig{};
    // Starts as cst00, a real situation, while CSOSN starts as csosnVazio. An untouched CST
    // therefore looks like a chosen one, and "none" has to be assigned as cstVazio.
    TnfCSTIcms CST{};
    TnfCSOSNIcms CSOSN{};
    TnfDeterminacaoBaseIcms modBC{};
    platform::Currency pRedBC;
    platform::Currency vBC;
    platform::Currency pICMS;
    platform::Currency vICMS;
    TnfDeterminacaoBaseIcmsST modBCST{};
    platform::Currency pMVAST;
    platform::Currency pRedBCST;
    platform::Currency vBCST;
    platform::Currency pICMSST;
    platform::Currency vICMSST;
    std::string UFST;
    platform::Currency pBCOp;
    platform::Currency vBCSTRet;
    platform::Currency vICMSSTRet;
    TnfMotivoDesoneracaoICMS motDesICMS{};
    platform::Currency pCredSN;
    platform::Currency vCredICMSSN;
    platform::Currency vBCSTDest;
    platform::Currency vICMSSTDest;
    platform::Currency vICMSDeson;
    platform::Currency vICMSOp;
    platform::Currency pDif;
    platform::Currency vICMSDif;
};

// IPI.
struct TIPI : TPersistentOf<TIPI> {
    bool operator==(const TIPI&) const = default;
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    int qSelo = 0;
    std::string cEnq;
    // Ordinals do not follow the code numbers: ipi99 is 3 and ipi01 is 4. Compare against the
    // named values or convert with CstIpiToStr, not by arithmetic on the ordinal.
    TnfCstIpi CST{};
    platform::Currency vBC;
    // Quantity-based alternative to vBC and pIPI: 50 units at 0.40 give 20, as does a base of 200
    // at 10 percent. Both pairs can be filled at once, since nothing here excludes it.
    platform::Currency qUnid;
    platform::Currency vUnid;
    platform::Currency pIPI;
    platform::Currency vIPI;
};

// Import tax.
struct TII : TPersistentOf<TII> {
    bool operator==(const TII&) const = default;
    platform::Currency vBc;
    platform::Currency vDespAdu;
    platform::Currency vII;
    platform::Currency vIOF;
};

// PIS.
struct TPIS : TPersistentOf<TPIS> {
    bool operator==(const TPIS&) const = default;
    TnfCstPis CST{};
    platform::Currency vBC;
    platform::Currency pPIS;
    platform::Currency vPIS;
    platform::Currency qBCProd;
    platform::Currency vAliqProd;
};

// PIS by tax substitution.
struct TPISST : TPersistentOf<TPISST> {
    bool operator==(const TPISST&) const = default;
    platform::Currency vBc;
    platform::Currency pPis;
    platform::Currency qBCProd;
    platform::Currency vAliqProd;
    platform::Currency vPIS;
};

// COFINS.
struct TCOFINS : TPersistentOf<TCOFINS> {
    bool operator==(const TCOFINS&) const = default;
    TnfCstCofins CST{};
    platform::Currency vBC;
    platform::Currency pCOFINS;
    platform::Currency vCOFINS;
    platform::Currency vBCProd;
    platform::Currency vAliqProd;
    platform::Currency qBCProd;
};

// COFINS by tax substitution.
struct TCOFINSST : TPersistentOf<TCOFINSST> {
    bool operator==(const TCOFINSST&) const = default;
    platform::Currency vBC;
    platform::Currency pCOFINS;
    platform::Currency qBCProd;
    platform::Currency vAliqProd;
    platform::Currency vCOFINS;
};

// Municipal service tax.
struct TISSQN : TPersistentOf<TISSQN> {
    bool operator==(const TISSQN&) const = default;
    platform::Currency vBC;
    platform::Currency vAliq;
    platform::Currency vISSQN;
    int cMunFG = 0;
    std::string cListServ;
    TnfISSQNcSitTrib cSitTrib{};
    platform::Currency vDeducao;
    platform::Currency vOutro;
    platform::Currency vDescIncond;
    platform::Currency vDescCond;
    // Starts as iirSim, ordinal 0, so "not withheld" must be set explicitly.
    TnfindISSRet indISSRet{};
    platform::Currency vISSRet;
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
    platform::Currency vBCUFDest;
    platform::Currency pFCPUFDest;
    platform::Currency pICMSUFDest;
    platform::Currency pICMSInter;
    // Percentage of the rate difference that goes to the destination state. With a base of 1000,
    // rates of 18 and 12 and a share of 60, the difference is 60: 36 for vICMSUFDest and 24 for
    // vICMSUFRemet.
    platform::Currency pICMSInterPart;
    platform::Currency vFCPUFDest;
    platform::Currency vICMSUFDest;
    platform::Currency vICMSUFRemet;
};

// The taxes of an item; every group exists, the writer chooses which to write.
struct TImposto : TPersistentOf<TImposto> {
    bool operator==(const TImposto&) const = default;
    // Independent of the groups below: changing ICMS.vICMS leaves it as it was.
    platform::Currency vTotTrib;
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
