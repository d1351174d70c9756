/*
 * Stores the invoice-level sums in three records joined by TTotal: goods, services and withheld
 * taxes. The records do not refer to each other or to the items, so a changed item leaves them
 * stale until they are filled again. Names such as vBC, vPIS, vCOFINS and vOutro occur in both the
 * goods and the service record and are separate values.
 */
#pragma once
// Totals of the invoice model; the model computes none, whoever fills it sets them.
#include "fiscal/model/codigos/enumeracoes_impostos.h"
#include "fiscal/model/documento/nfe_colecao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// ICMS totals and the invoice's value.
struct TICMSTot : TPersistentOf<TICMSTot> {
    bool operator==(const TICMSTot&) const = default;
    platform::Currency vBC;
    platform::Currency vICMS;
    platform::Currency vICMSDeson;
    platform::Currency vFCPUFDest;
    platform::Currency vICMSUFDest;
    platform::Currency vICMSUFRemet;
    platform::Currency vBCST;
    // The substitution tax itself, matching vICMSST of the items; its base is vBCST.
    platform::Currency vST;
    platform::Currency vProd;
    platform::Currency vFrete;
    platform::Currency vSeg;
    platform::Currency vDesc;
    platform::Currency vII;
    platform::Currency vIPI;
    platform::Currency vPIS;
    platform::Currency vCOFINS;
    platform::Currency vOutro;
    // Not adjusted when its parts change: after setting vProd to 100, vDesc to 10 and vFrete to 5
    // it still holds its earlier value.
    platform::Currency vNF;
    platform::Currency vTotTrib;
};

// Service (ISSQN) totals.
struct TISSQNtot : TPersistentOf<TISSQNtot> {
    bool operator==(const TISSQNtot&) const = default;
    platform::Currency vServ;
    platform::Currency vBC;
    platform::Currency vISS;
    platform::Currency vPIS;
    platform::Currency vCOFINS;
    platform::TDateTime dCompet = 0;
    platform::Currency vDeducao;
    platform::Currency vOutro;
    platform::Currency vDescIncond;
    platform::Currency vDescCond;
    platform::Currency vISSRet;
    // Starts as RTISSMicroempresaMunicipal, ordinal 0. RTISSNenhum is ordinal 6 and must be
    // assigned when no special regime applies.
    TnfRegTribISSQN cRegTrib{};
};

// Withheld taxes.
struct TretTrib : TPersistentOf<TretTrib> {
    bool operator==(const TretTrib&) const = default;
    platform::Currency vRetPIS;
    platform::Currency vRetCOFINS;
    platform::Currency vRetCSLL;
    platform::Currency vBCIRRF;
    platform::Currency vIRRF;
    platform::Currency vBCRetPrev;
    platform::Currency vRetPrev;
};

// The totals group.
struct TTotal : TPersistentOf<TTotal> {
    bool operator==(const TTotal&) const = default;
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

}  // namespace zorv::fiscal
