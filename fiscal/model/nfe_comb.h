#pragma once
// Fuel detail of an invoice item: CIDE, pump meter and the old-layout ICMS groups.
#include <string>

#include "fiscal/model/nfe_colecao.h"
#include "platform/currency.h"

namespace zorv::fiscal {

// CIDE on fuel.
struct TCIDE : TPersistentOf<TCIDE> {
    bool operator==(const TCIDE&) const = default;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

// ICMS on fuel.
struct TICMSComb : TPersistentOf<TICMSComb> {
    bool operator==(const TICMSComb&) const = default;
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

// ICMS-ST to the destination state.
struct TICMSInter : TPersistentOf<TICMSInter> {
    bool operator==(const TICMSInter&) const = default;
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

// ICMS-ST of the consuming state.
struct TICMSCons : TPersistentOf<TICMSCons> {
    bool operator==(const TICMSCons&) const = default;
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    std::string UFcons;
};

// The pump meter reading.
struct Tencerrante : TPersistentOf<Tencerrante> {
    bool operator==(const Tencerrante&) const = default;
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
};

// Fuel.
struct TComb : TPersistentOf<TComb> {
    bool operator==(const TComb&) const = default;
    int cProdANP = 0;
    Currency pMixGN;
    std::string CODIF;
    Currency qTemp;
    std::string UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

}  // namespace zorv::fiscal
