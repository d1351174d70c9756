/*
 * Plain value types for the totals of an invoice, gathered in TTotal, which holds its three parts
 * by value, so each part exists even when the invoice has nothing to put in it.
 */
#pragma once
// Totals of the invoice model; the model computes none, whoever fills it sets them.
#include "fiscal/model/enumeracoes_impostos.h"
#include "fiscal/model/nfe_colecao.h"
#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// ICMS totals and the invoice's value.
struct TICMSTot : TPersistentOf<TICMSTot> {
    // Being defaulted, it compares the base and then each field in declaration order; a field
    // added later joins the comparison by itself.
    bool operator==(const TICMSTot&) const = default;
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vBCST;
    Currency vST;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

// Service (ISSQN) totals.
struct TISSQNtot : TPersistentOf<TISSQNtot> {
    bool operator==(const TISSQNtot&) const = default;
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    // Stays 0 until whoever fills the model sets a date.
    TDateTime dCompet = 0;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // The braces give the enumeration its zero value; without them a new object would hold an
    // indeterminate one, which operator== would then read.
    TnfRegTribISSQN cRegTrib{};
};

// Withheld taxes.
struct TretTrib : TPersistentOf<TretTrib> {
    bool operator==(const TretTrib&) const = default;
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

// The totals group.
struct TTotal : TPersistentOf<TTotal> {
    // Uses the operator== of each part, so one differing amount makes two totals unequal.
    bool operator==(const TTotal&) const = default;
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

}  // namespace zorv::fiscal
